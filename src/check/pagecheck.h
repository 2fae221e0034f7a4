#pragma once

#include "check/finding.h"
#include "dialect/pagelimits.h"

#include <QStringList>

class PageFiles;
class TextureCatalog;

struct CheckOptions {
    Dialect::PageKind pageKind = Dialect::PageKind::NpcChat;
    // The textures that exist; nullptr leaves textures unchecked.
    const TextureCatalog *textures = nullptr;
    // The page's file, absolute: the pages its links lead to are looked for
    // around it. Empty leaves links unchecked.
    QString file;
    // The datapack's files as a check of many pages shares them; nullptr: the
    // check lists the folders it needs itself.
    const PageFiles *files = nullptr;
    // The line end after each line as the page's file has it (PageText::breaks);
    // empty: CR LF after every line.
    QList<qint8> lineBreaks;
    // Texture packages the server's client adds to the client's own.
    QStringList ownTexturePackages;
};

struct PageCheckResult {
    QList<Finding> findings;     // in line and column order
    qsizetype countedLength = 0; // what servers count: the file's line ends, no comments
};

struct FindingSelection;
struct PageText;

// Checks a page against what the client and the servers accept, in one pass
// over its lines. The rules and their names are in checkrules.h.
PageCheckResult checkPage(const QStringList &lines, const CheckOptions &options = {});

// The status bar's length text: "6,912 / 8,192", against the lower limit of
// the page's kind until the page passes it, then against the higher one.
QString pageLengthStatus(qsizetype countedLength, Dialect::PageKind kind);

// 8192 as "8,192".
QString groupedNumber(qsizetype number);

// What a user is shown of a page, the same on the command line, in the
// findings panel and in the folder panel's counts: the page checked with its
// file's own line ends and the selection's texture packages, then the
// findings the selection keeps (its rules, severities and the page's
// "dravik-check: ignore" comments).
PageCheckResult checkPageAsSelected(const PageText &page, CheckOptions options,
                                    const FindingSelection &selection);
