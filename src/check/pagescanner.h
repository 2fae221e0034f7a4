#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

// Reads a page's tags in one pass over its lines, the way a browser would:
// tags and quoted values may span lines, <!-- --> comments hide what they
// hold, "<" that opens no tag is text. Lines and columns count from 1;
// columns count UTF-16 code units, as the editor does.
struct ScannedAttribute {
    QStringView name;
    QStringView value; // without quotes; lines of a value that spans lines joined by '\n'
    bool hasValue = false;
    int line = 0, column = 0;           // of the name
    int valueLine = 0, valueColumn = 0; // of the value's first character (after a quote)
};

struct ScannedTag {
    QStringView name;
    bool closing = false;    // </name>
    bool selfClosed = false; // <name ... />
    // No '>' ends the tag: the next tag begins inside it ("<td width=10<font>").
    // The tag is taken to end where its '>' is missing.
    bool unended = false;
    int line = 0, column = 0;       // of '<'
    int endLine = 0, endColumn = 0; // of '>', or where it is missing
    QVarLengthArray<ScannedAttribute, 8> attributes;

    const ScannedAttribute *attribute(QLatin1StringView attributeName) const;
};

class PageScanHandler
{
public:
    virtual ~PageScanHandler() = default;
    virtual void tagFound(const ScannedTag &tag) = 0;
    // Text between tags, a piece per line.
    virtual void textFound(int line, int column, QStringView text)
    {
        Q_UNUSED(line);
        Q_UNUSED(column);
        Q_UNUSED(text);
    }
    // The page ended inside a tag ("tag") or a comment ("comment") that began at line, column.
    virtual void pageEndedInside(const char *what, int line, int column)
    {
        Q_UNUSED(what);
        Q_UNUSED(line);
        Q_UNUSED(column);
    }
    // The quote that opens the value of the tag's last attribute is not closed
    // on its line, where it should be: the line holds the tag's '>', or what
    // follows the next quote shows that one to open another value. The next
    // quote is at nextLine, nextColumn (0, 0 when the page has none). The
    // scanner reads the value as ending at the '>' or at the end of its line,
    // as the author meant it, and goes on.
    virtual void quoteNotClosed(const ScannedTag &tag, int nextLine, int nextColumn)
    {
        Q_UNUSED(tag);
        Q_UNUSED(nextLine);
        Q_UNUSED(nextColumn);
    }
};

struct ScanResult {
    // Characters a server counts: the page as its file holds it, line ends
    // included, its <!-- --> comments removed.
    qsizetype countedLength = 0;
    // Where the counted length first reached each asked-for mark (line,
    // column), or 0, 0 when it never did.
    struct Position {
        int line = 0, column = 0;
    };
    QVarLengthArray<Position, 2> marks;
};

// marks: counted lengths whose positions the result should give, ascending.
// breaks: the length of the line end after each line (2 for CR LF, 1 for LF
// or CR, 0 after a last line without one); empty: CR LF after every line.
ScanResult scanPage(const QStringList &lines, PageScanHandler &handler, QList<qsizetype> marks = {},
                    const QList<qint8> &breaks = {});
