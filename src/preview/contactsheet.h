#pragma once

#include <QList>
#include <QString>

// The contact sheet of a rendered folder of pages (index.html beside the
// pictures): every page's picture with its file name under it, grouped by
// folder, and the pages that failed with their reason.
namespace ContactSheet {

struct Entry {
    QString page;    // path of the page, relative to the rendered folder, '/'-separated
    QString picture; // path of its picture, relative to the sheet; empty when it failed
    QString error;   // why it failed
};

// The sheet as an HTML document (UTF-8 when written). title names the
// rendered folder.
QString html(const QString &title, QList<Entry> entries);

// The picture's path for a page: the page's relative path with ".png" added
// ("quests/a.htm" gives "quests/a.htm.png"), so that a.htm and a.html do not
// meet.
QString pictureFor(const QString &page);

} // namespace ContactSheet
