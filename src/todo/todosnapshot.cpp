/*
 * Keeps a copy of the document's lines and patches it after edits. A new text can be stored
 * unsplit, and lines() splits it on first use. apply() checks a reported change with fits(), then
 * either replaces just that range through replaceLines() or copies the whole editor again.
 */
#include "todosnapshot.h"

#include "text/textfile.h"

LineChange LineChange::merged(const LineChange &next) const
{
    // Both ranges expressed in the text between the two changes.
    const int start = qMin(firstLine, next.firstLine);
    const int end = qMax(firstLine + newCount, next.firstLine + next.oldCount);
    const int shift = newCount - oldCount; // lines behind *this moved by shift
    return {start, end - shift - start, end + (next.newCount - next.oldCount) - start};
}

void TodoSnapshot::assignText(const QString &text)
{
    text_ = text;
    lines_.clear();
    unsplit_ = true;
}

void TodoSnapshot::setLines(const QStringList &lines)
{
    lines_ = lines;
    text_.clear();
    unsplit_ = false;
}

const QStringList &TodoSnapshot::lines() const
{
    // Runs once per assigned text, even through a const object, and releases the text so that it
    // is not held twice.
    if (unsplit_) {
        lines_ = TextFile::editorLines(text_);
        text_.clear();
        unsplit_ = false;
    }
    return lines_;
}

void TodoSnapshot::assign(const LineSource &editor)
{
    const int n = editor.lineCount();
    QStringList lines;
    lines.reserve(n);
    for (int i = 1; i <= n; ++i)
        lines.append(editor.lineText(i));
    setLines(lines);
}

void TodoSnapshot::replaceLines(int firstLine, int oldCount, const QStringList &newLines)
{
    // The code below edits lines_ directly; with the text still unsplit, a later split would
    // overwrite the edit.
    lines(); // split first
    // May equal the line count, in which case the new lines are appended.
    const int at = qBound(0, firstLine - 1, lineCount());
    oldCount = qBound(0, oldCount, lineCount() - at);
    const int common = qMin(oldCount, int(newLines.size()));
    // Overwrites the shared part in place, so the lines behind it shift only when the counts
    // differ.
    for (int i = 0; i < common; ++i)
        lines_[at + i] = newLines.at(i);
    if (oldCount > common)
        lines_.remove(at + common, oldCount - common);
    else if (newLines.size() > common) {
        lines_.insert(at + common, newLines.size() - common, QString());
        std::copy(newLines.begin() + common, newLines.end(), lines_.begin() + at + common);
    }
}

bool TodoSnapshot::fits(const LineChange &change, int editorLines) const
{
    // The last test compares lengths: with 10 lines, the change {3, 2, 4} fits only an editor of
    // 12.
    return change.firstLine >= 1 && change.oldCount >= 0 && change.newCount >= 0 &&
           change.firstLine - 1 + change.oldCount <= lineCount() &&
           lineCount() - change.oldCount + change.newCount == editorLines;
}

void TodoSnapshot::apply(const LineChange &change, const LineSource &editor)
{
    if (!fits(change, editor.lineCount())) {
        assign(editor);
        return;
    }
    QStringList fresh;
    fresh.reserve(change.newCount);
    for (int i = 0; i < change.newCount; ++i)
        fresh.append(editor.lineText(change.firstLine + i));
    replaceLines(change.firstLine, change.oldCount, fresh);
}
