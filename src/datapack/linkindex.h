#pragma once

#include "pagereader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The links between the pages of a datapack folder: every link or button
// whose action leads to a page ("link path.htm", "bypass -h
// npc_%objectId%_Link path.htm", "bypass -h npc_%objectId%_Chat N"), found as
// the checks and the preview's Ctrl+click find it (Dialect::findActionTarget).
// From it come a page's "Pages that lead here" and the folder's link graph.
class LinkIndex
{
public:
    enum class TargetState {
        Found,      // the page is there
        Missing,    // the datapack lacks the page where the action puts it
        Unresolved, // no page found, and nothing tells where it should be
    };

    struct Link {
        int from = -1;            // page number
        int line = 0, column = 0; // 1-based, of the tag's '<'
        QString action;           // as written
        int to = -1;              // page number when the target is a page of the index
        QString target;           // relative to the folder, '/' between names ("../x.htm" outside it)
        TargetState state = TargetState::Found;
    };

    struct Problem {
        QString page; // relative
        QString error;
    };

    // Called after each page with the number of pages done and their total,
    // from the threads that read them, one call at a time; answering false
    // stops the run (cancelled() tells).
    using Progress = std::function<bool(int done, int total)>;

    LinkIndex() = default;
    // Reads every page below folder, on every core.
    static LinkIndex build(const QString &folder, const PageEncoding &encoding = PageEncoding::current(),
                           const Progress &progress = {});
    // Reads the pages given, relative to folder and in path order (as a
    // listing the caller made already gives them).
    static LinkIndex build(const QString &folder, const QStringList &pages,
                           const PageEncoding &encoding = PageEncoding::current(),
                           const Progress &progress = {});

    QString folder() const { return m_folder; }
    // The pages, relative to the folder and in path order.
    const QStringList &pages() const { return m_pages; }
    // The number of a page given relative or absolute; -1 for none.
    int pageNumber(const QString &path) const;
    QString absolutePath(int page) const;

    // Every link, by page and then in page order.
    const std::vector<Link> &links() const { return m_links; }
    std::vector<const Link *> linksFrom(int page) const;
    // The links that lead to the page: "Pages that lead here".
    std::vector<const Link *> linksTo(int page) const;

    const std::vector<Problem> &problems() const { return m_problems; }
    bool cancelled() const { return m_cancelled; }

    // A page written since the index was built (saved, replaced in, new):
    // its links are read again, and links elsewhere that found no page look
    // again when the page is new.
    void updatePage(const QString &path, const PageEncoding &encoding = PageEncoding::current());

private:
    void buildIncoming();
    QString relativePath(const QString &absolute) const;

    QString m_folder; // absolute, without a trailing '/'
    QStringList m_pages;
    QHash<QString, int> m_pageNumbers; // relative path: number
    std::vector<Link> m_links;
    std::vector<int> m_firstLink;             // per page: index of its first link; one more entry at the end
    std::vector<std::vector<int>> m_incoming; // per page: the links that lead to it
    std::vector<Problem> m_problems;
    bool m_cancelled = false;
};
