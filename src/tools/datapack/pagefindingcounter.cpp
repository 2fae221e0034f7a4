/*
 * Checks one page per call and returns how many findings survive its folder's selection, working
 * that selection out once per folder and reusing it for later pages there.
 */
#include "pagefindingcounter.h"

#include "check/pagecheck.h"
#include "dialect/pagelimits.h"
#include "dialect/texturecatalog.h"
#include "text/pagefile.h"

PageFindingCounter::PageFindingCounter(std::shared_ptr<const TextureCatalog> textures,
                                       const QString &encoding)
    : m_textures(std::move(textures)), m_encoding(encoding)
{
}

const FindingSelection &PageFindingCounter::selectionFor(const QString &folder)
{
    auto known = m_selections.find(folder);
    if (known == m_selections.end()) {
        FindingSelection selection;
        if (const auto config = m_configs.configFor(folder))
            selection = config->applyTo(selection);
        known = m_selections.insert(folder, selection);
    }
    // The reference points into m_selections and holds only until the next insert, so it is to be
    // used before another folder is asked for.
    return *known;
}

int PageFindingCounter::count(const QString &page)
{
    const PageFile::ReadResult read = PageFile::read(page, m_encoding);
    if (!read.ok)
        return -1;
    const PageText text = read.content.page();
    // "C:/pack/html/a.htm" gives the folder "C:/pack/html"; the path must use forward slashes.
    const FindingSelection &selection = selectionFor(page.left(page.lastIndexOf(u'/')));
    CheckOptions options;
    options.pageKind = Dialect::pageKindForPath(page);
    options.textures = m_textures.get();
    options.file = page;
    options.files = &m_files;
    return int(checkPageAsSelected(text, options, selection).findings.size());
}
