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
    bool isButton = false;
};

QList<PageLink> pageLinks(const QStringList &lines);
