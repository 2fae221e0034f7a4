#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The links and buttons of a page, in page order: what the actions list of
// the editor shows.
struct PageLink {
    QString text;             // the link's text without tags, or the button's value
    QString action;           // as written
    int line = 0, column = 0; // of the tag's '<'
    int endLine = 0, endColumn = 0; // of the tag's '>' (or where it is missing)
    bool isButton = false;
};

QList<PageLink> pageLinks(const QStringList &lines);

// The link or button whose tag (from '<' to '>', its action included) holds
// the character at line, column (1-based): its index in links, or -1.
qsizetype pageLinkAt(const QList<PageLink> &links, int line, int column);
