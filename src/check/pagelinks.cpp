#include "pagelinks.h"
#include "check/pagescanner.h"

using namespace Qt::StringLiterals;

namespace {

class LinkCollector : public PageScanHandler
{
public:
    void tagFound(const ScannedTag &tag) override
    {
        const bool isLink = tag.name.compare("a"_L1, Qt::CaseInsensitive) == 0;
        if (isLink && tag.closing) {
            finishLink();
            return;
        }
        const bool isButton = tag.name.compare("button"_L1, Qt::CaseInsensitive) == 0;
        if (tag.closing || (!isLink && !isButton))
            return;
        const ScannedAttribute *action = tag.attribute("action"_L1);
        if (!action)
            return;
        finishLink();
        PageLink link;
        link.action = action->value.toString();
        link.line = tag.line;
        link.column = tag.column;
        link.endLine = tag.endLine;
        link.endColumn = tag.endColumn;
        link.isButton = isButton;
        if (isButton) {
            if (const ScannedAttribute *value = tag.attribute("value"_L1))
                link.text = value->value.toString();
            m_links.append(link);
        } else if (tag.selfClosed) {
            m_links.append(link);
        } else {
            m_open = link;
            m_inLink = true;
        }
    }

    void textFound(int, int, QStringView text) override
    {
        if (!m_inLink)
            return;
        if (!m_open.text.isEmpty() && !m_open.text.endsWith(u' '))
            m_open.text += u' ';
        m_open.text += text.trimmed();
    }

    QList<PageLink> take()
    {
        finishLink();
        return std::move(m_links);
    }

private:
    void finishLink()
    {
        if (!m_inLink)
            return;
        m_open.text = m_open.text.simplified();
        m_links.append(m_open);
        m_inLink = false;
    }

    QList<PageLink> m_links;
    PageLink m_open;
    bool m_inLink = false;
};

} // namespace

QList<PageLink> pageLinks(const QStringList &lines)
{
    LinkCollector collector;
    scanPage(lines, collector);
    return collector.take();
}

qsizetype pageLinkAt(const QList<PageLink> &links, int line, int column)
{
    const auto before = [](int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 <= c2); };
    for (qsizetype i = 0; i < links.size(); ++i) {
        const PageLink &link = links[i];
        if (before(link.line, link.column, line, column) &&
            before(line, column, link.endLine, link.endColumn))
            return i;
    }
    return -1;
}
