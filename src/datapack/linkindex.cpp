/*
 * Builds the table of links between a folder's pages and keeps it current. build() numbers the
 * pages, reads and resolves them on several threads, each page into a slot of its own, and joins
 * the slots in page order afterwards. A link's from and to are positions in m_pages, so
 * updatePage() must renumber them when a page comes or goes. m_firstLink and m_incoming hold
 * positions in m_links, which must be sorted by page; buildIncoming() has to run after every
 * change to m_links, before linksFrom() or linksTo() is asked.
 */
#include "linkindex.h"

#include "allcores.h"

#include "check/pagelinks.h"
#include "datapack/pagelisting.h"
#include "dialect/pageactions.h"
#include "dialect/pagefiles.h"
#include "text/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <optional>
#include <tuple>

namespace {

QString cleanFolder(const QString &folder)
{
    QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The size test keeps the root folder "/" from becoming empty; relativePath() and
    // absolutePath() allow for its slash.
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

// Whether an action can lead to a page at all: the resolver is asked only
// for these.
bool mayLeadToPage(const Dialect::PageAction &action)
{
    return action.kind == Dialect::ActionKind::Link || action.kind == Dialect::ActionKind::Bypass ||
           action.kind == Dialect::ActionKind::BypassHidden;
}

// What reading one page gave. A page that was never reached has read false and an empty error,
// which sets it apart from one that failed.
struct PageLinks {
    std::vector<LinkIndex::Link> links;
    QString error; // the page could not be read
    bool read = false;
};

// Where a link leads, before the folder's page numbers are known.
struct ResolvedTarget {
    LinkIndex::TargetState state;
    QString absolute; // found or expected page; empty when unresolved
    QString wanted;
};

// Gives no value when the action is no link to a page, so that no Link is made. An action that
// wants a page which cannot be placed still gives a value, with an empty absolute path and only
// the wanted name to show.
std::optional<ResolvedTarget> resolveAction(const QString &action, const QString &pagePath, const PageFiles &files)
{
    const Dialect::PageAction parsed = Dialect::parseAction(action);
    if (!mayLeadToPage(parsed))
        return std::nullopt;
    const Dialect::ActionTarget target = Dialect::findActionTarget(parsed, pagePath, files);
    switch (target.state) {
    case Dialect::ActionTarget::State::NoPage:
        return std::nullopt;
    case Dialect::ActionTarget::State::Found:
        return ResolvedTarget{LinkIndex::TargetState::Found, target.path, target.wanted};
    case Dialect::ActionTarget::State::Missing:
        return ResolvedTarget{LinkIndex::TargetState::Missing, target.expected, target.wanted};
    case Dialect::ActionTarget::State::Unknown:
        break;
    }
    return ResolvedTarget{LinkIndex::TargetState::Unresolved, QString(), target.wanted};
}

} // namespace

QString LinkIndex::relativePath(const QString &absolute) const
{
    // The character after the folder must be a slash: with the folder /data/html,
    // /data/html/a/b.htm gives a/b.htm, but /data/html2/a.htm is not inside and goes to QDir,
    // which gives ../html2/a.htm.
    if (absolute.size() > m_folder.size() && absolute.startsWith(m_folder) &&
        (m_folder.endsWith(u'/') || absolute[m_folder.size()] == u'/'))
        return absolute.mid(m_folder.size() + (m_folder.endsWith(u'/') ? 0 : 1));
    return QDir(m_folder).relativeFilePath(absolute);
}

int LinkIndex::pageNumber(const QString &path) const
{
    // A relative path is taken as relative to the index's folder, not to the working directory.
    // Cleaning makes a/../b.htm find b.htm.
    const QString relative =
        QDir::isAbsolutePath(path) ? relativePath(QDir::cleanPath(path)) : QDir::cleanPath(path);
    return m_pageNumbers.value(relative, -1);
}

QString LinkIndex::absolutePath(int page) const
{
    if (page < 0 || page >= m_pages.size())
        return {};
    return m_folder + (m_folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + m_pages[page];
}

namespace {

// The links of one page, their targets resolved; to stays unset.
template <typename Resolve>
PageLinks readPageLinks(const QString &path, int pageNumber, const PageEncoding &encoding,
                        const Resolve &resolve)
{
    PageLinks result;
    const PageRead read = readPage(path, encoding);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    result.read = true;
    // Pages without an action have no link: most of a folder's time is
    // reading, and the scanner is left out for them.
    if (!read.page.text.contains(QLatin1StringView("action"), Qt::CaseInsensitive))
        return result;
    for (const PageLink &found : pageLinks(TextFile::splitLines(read.page.text))) {
        LinkIndex::Link link;
        // The callback fills state and target, and answers false for an action that leads to no
        // page; such an action leaves no link.
        if (!resolve(found.action, link))
            continue;
        link.from = pageNumber;
        link.line = found.line;
        link.column = found.column;
        link.action = found.action;
        result.links.push_back(std::move(link));
    }
    return result;
}

} // namespace

LinkIndex LinkIndex::build(const QString &folder, const PageEncoding &encoding, const Progress &progress)
{
    // This index only lends its folder to relativePath(); the result comes from the other build().
    LinkIndex listing;
    listing.m_folder = cleanFolder(folder);
    QStringList pages;
    for (const QString &file : listFolderPages(listing.m_folder))
        pages.append(listing.relativePath(file));
    return build(listing.m_folder, pages, encoding, progress);
}

LinkIndex LinkIndex::build(const QString &folder, const QStringList &pages, const PageEncoding &encoding,
                           const Progress &progress)
{
    LinkIndex index;
    index.m_folder = cleanFolder(folder);
    index.m_pages = pages;
    index.m_pageNumbers.reserve(pages.size());
    // Filled before the threads start, since from then on they only read the index.
    for (int i = 0; i < pages.size(); ++i)
        index.m_pageNumbers.insert(pages[i], i);

    // The folders around the pages are listed once for all of them.
    const PageFiles pageFiles;
    // Two steps: the page's path is bound first, then the result is called for each action on that
    // page. The path is captured by value, so the inner function does not depend on the caller's
    // string.
    const auto resolve = [&](const QString &pagePath) {
        return [&index, &pageFiles, pagePath](const QString &action, Link &link) {
            const std::optional<ResolvedTarget> target = resolveAction(action, pagePath, pageFiles);
            if (!target)
                return false;
            link.state = target->state;
            link.target = target->absolute.isEmpty() ? target->wanted : index.relativePath(target->absolute);
            return true;
        };
    };

    const int total = int(pages.size());
    std::vector<PageLinks> perPage(size_t(pages.size()));
    const bool stopped = runOnAllCores(
        total,
        [&] {
            return [&](int i) {
                const QString file = index.absolutePath(i);
                // Each call writes only the slot of its own page, so the slots need no lock.
                perPage[size_t(i)] = readPageLinks(file, i, encoding, resolve(file));
            };
        },
        progress);
    index.m_cancelled = stopped;

    size_t linkCount = 0;
    for (const PageLinks &page : perPage)
        linkCount += page.links.size();
    index.m_links.reserve(linkCount);
    for (size_t i = 0; i < perPage.size(); ++i) {
        PageLinks &page = perPage[i];
        // Pages left unread by a cancelled run have no error and are not listed as problems.
        if (!page.read && !page.error.isEmpty())
            index.m_problems.push_back({index.m_pages[qsizetype(i)], page.error});
        for (Link &link : page.links) {
            // A page that was found but is not in the index, such as ../x.htm, keeps -1.
            if (link.state == TargetState::Found)
                link.to = index.m_pageNumbers.value(link.target, -1);
            index.m_links.push_back(std::move(link));
        }
        // The swap gives the memory back at once, which clear() would not do, so that the links
        // are not held twice for the whole folder.
        std::vector<Link>().swap(page.links);
    }
    index.buildIncoming();
    return index;
}

void LinkIndex::buildIncoming()
{
    // Each page's links are counted one entry further on, then summed up. Pages with 2, 0 and 1
    // links give 0, 2, 0, 1 and then 0, 2, 2, 3: page 0 has links 0 and 1, page 1 has none, page 2
    // has link 2. This holds only while m_links is sorted by from.
    m_firstLink.assign(size_t(m_pages.size()) + 1, 0);
    m_incoming.assign(size_t(m_pages.size()), {});
    for (size_t i = 0; i < m_links.size(); ++i) {
        ++m_firstLink[size_t(m_links[i].from) + 1];
        if (m_links[i].to >= 0)
            m_incoming[size_t(m_links[i].to)].push_back(int(i));
    }
    for (size_t p = 1; p < m_firstLink.size(); ++p)
        m_firstLink[p] += m_firstLink[p - 1];
    for (std::vector<int> &incoming : m_incoming)
        incoming.shrink_to_fit();
}

std::vector<const LinkIndex::Link *> LinkIndex::linksFrom(int page) const
{
    std::vector<const Link *> result;
    if (page < 0 || page >= m_pages.size())
        return result;
    // The extra entry at the end makes page + 1 valid for the last page too. The pointers lead
    // into m_links and hold only until updatePage() changes it.
    for (int i = m_firstLink[size_t(page)]; i < m_firstLink[size_t(page) + 1]; ++i)
        result.push_back(&m_links[size_t(i)]);
    return result;
}

std::vector<const LinkIndex::Link *> LinkIndex::linksTo(int page) const
{
    std::vector<const Link *> result;
    if (page < 0 || page >= m_pages.size())
        return result;
    // A page that links here twice appears twice, once for each link.
    for (int i : m_incoming[size_t(page)])
        result.push_back(&m_links[size_t(i)]);
    return result;
}

void LinkIndex::updatePage(const QString &path, const PageEncoding &encoding)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString relative = relativePath(absolute);
    // relativeFilePath() gives an absolute path when the file is on another drive, hence the
    // second test.
    if (relative.startsWith(QLatin1StringView("../")) || QDir::isAbsolutePath(relative))
        return; // not in the folder
    const bool exists = QFileInfo(absolute).isFile();
    int page = m_pageNumbers.value(relative, -1);
    const bool added = page < 0 && exists;
    const bool removed = page >= 0 && !exists;
    if (page < 0 && !exists)
        return;

    // The page's own links go; they are read again below.
    std::erase_if(m_links, [page](const Link &link) { return page >= 0 && link.from == page; });
    std::erase_if(m_problems, [&relative](const Problem &p) { return p.page == relative; });

    if (added || removed) {
        // Page numbers follow the path order: renumber around the change.
        QStringList pages = m_pages;
        // The list must already be in this string order for the search to work. Adding b.htm to
        // a.htm and c.htm puts it at 1, and c.htm moves from 1 to 2.
        if (added)
            pages.insert(std::lower_bound(pages.begin(), pages.end(), relative), relative);
        else
            pages.removeAt(page);
        QHash<QString, int> numbers;
        for (int i = 0; i < pages.size(); ++i)
            numbers.insert(pages[i], i);
        // The old numbers are turned into names through the old m_pages, so this has to run before
        // the new list is moved in. Links to a removed page get -1.
        for (Link &link : m_links) {
            link.from = numbers.value(m_pages[link.from], -1);
            link.to = link.to >= 0 ? numbers.value(m_pages[link.to], -1) : -1;
        }
        m_pages = std::move(pages);
        m_pageNumbers = std::move(numbers);
        page = m_pageNumbers.value(relative, -1);
    }

    // The disk is looked at afresh.
    const PageFiles pageFiles;
    const auto resolveFor = [&](const QString &pagePath) {
        return [this, &pageFiles, pagePath](const QString &action, Link &link) {
            const std::optional<ResolvedTarget> target = resolveAction(action, pagePath, pageFiles);
            if (!target)
                return false;
            link.state = target->state;
            link.target = target->absolute.isEmpty() ? target->wanted : relativePath(target->absolute);
            // The numbers are already the new ones here, so to can be set at once, while build()
            // sets it after its run.
            link.to = link.state == TargetState::Found ? m_pageNumbers.value(link.target, -1) : -1;
            return true;
        };
    };
    // A page that came or went changes where other pages' links lead.
    if (added || removed) {
        for (Link &link : m_links) {
            // A new page can satisfy any link that found none, so all of those are resolved again;
            // a removed page concerns only the links that had it as target. When the page merely
            // changed, other pages' links stay as they are.
            if ((added && link.state != TargetState::Found) || (removed && link.target == relative)) {
                // A link that no longer counts as one is only marked, because erasing it here
                // would upset the loop; it is erased below.
                if (!resolveFor(absolutePath(link.from))(link.action, link))
                    link.from = -1;
            }
        }
        std::erase_if(m_links, [](const Link &link) { return link.from < 0; });
    }
    if (exists) {
        PageLinks own = readPageLinks(absolute, page, encoding, resolveFor(absolute));
        if (!own.read)
            m_problems.push_back({relative, own.error});
        for (Link &link : own.links)
            m_links.push_back(std::move(link));
    }
    // The links read again stand at the end, whatever their page's number, and buildIncoming()
    // needs them grouped by page. Links at the same position keep their order.
    std::stable_sort(m_links.begin(), m_links.end(), [](const Link &a, const Link &b) {
        return std::tie(a.from, a.line, a.column) < std::tie(b.from, b.line, b.column);
    });
    buildIncoming();
}
