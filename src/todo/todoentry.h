#pragma once

#include <QString>

// One TODO entry and its side-file line:
//
//   todo={false}[normal];12,"Footer Block"
//
// The head (everything before the first comma) holds the done flag, the
// priority and the line number; the description follows in double quotes,
// with every quote inside it doubled. The head never holds any text of the
// user's, so the markers are looked for in the head only.
namespace TodoPriority {
constexpr int Low = 0;
constexpr int Normal = 1;
constexpr int High = 2;
} // namespace TodoPriority

struct TodoEntry {
    QString desc;
    int line = 0;                        // 1-based document line
    int priority = TodoPriority::Normal; // 0 low, 1 normal, 2 high
    bool done = false;

    friend bool operator==(const TodoEntry &, const TodoEntry &) = default;
};

// Builds the side-file line of an entry. Priorities other than 0, 1 and 2 are
// written as "normal".
QString formatTodoLine(const QString &desc, int line, int priority, bool done);

// Reads a side-file line. The priority keeps the value of entry->priority
// when the head carries no priority marker. Answers false, with *entry left
// as it was, when the line field is not a whole number (a damaged or
// hand-edited line, an empty one included).
bool parseTodoLine(QStringView stored, TodoEntry *entry);

// Reads only the line number of a side-file line, as parseTodoLine would;
// false when the line cannot be read.
bool readTodoLineNumber(QStringView stored, int *line);
