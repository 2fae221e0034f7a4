#pragma once

#include "check/checkconfig.h"
#include "check/findingselection.h"
#include "dialect/pagefiles.h"

#include <QHash>
#include <QString>
#include <memory>

class TextureCatalog;

// Counts a page's findings as the editor's findings panel shows them when the
// page is open: every check, then the nearest .dravikcheck and the page's own
// "dravik-check: ignore" comments. The folders around the pages are listed
// once in the counter's life, so a counter serves one pass over a folder and
// a new one sees the disk afresh. One thread at a time.
class PageFindingCounter
{
public:
    // textures: those the editor checks against; nullptr leaves textures
    // unchecked. encoding: the "Text encoding" setting ("utf-8" or a code page).
    PageFindingCounter(std::shared_ptr<const TextureCatalog> textures, const QString &encoding);

    // The number of findings shown for the page (absolute path); -1 when it
    // cannot be read.
    int count(const QString &page);

private:
    const FindingSelection &selectionFor(const QString &folder);

    std::shared_ptr<const TextureCatalog> m_textures;
    QString m_encoding;
    PageFiles m_files;
    CheckConfigFinder m_configs;
    QHash<QString, FindingSelection> m_selections; // by folder
};
