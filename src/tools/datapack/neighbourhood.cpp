/*
 * Collects the pages within two links of one page, in both directions, and the links between them.
 * The outward side is filled first, then the inward side, each from its first step to its second,
 * since the second step starts from the pages kept in the first. StepBuilder gives pages their
 * places in a step, and links name their ends by step and place.
 */
#include "neighbourhood.h"

#include "datapack/linkindex.h"

#include <QHash>
#include <QSet>

namespace {

// One step's pages as they are found: each once, up to the limit.
class StepBuilder
{
public:
    StepBuilder(Neighbourhood &map, int step, int limit) : m_map(map), m_step(step), m_limit(limit) {}

    // The place of the page in the step, -1 when it is past the limit.
    int add(const QString &key, Neighbourhood::Page page)
    {
        const auto known = m_places.constFind(key);
        if (known != m_places.cend())
            return *known;
        auto &pages = m_map.steps[size_t(Neighbourhood::stepIndex(m_step))];
        int place = -1;
        if (int(pages.size()) < m_limit) {
            place = int(pages.size());
            pages.push_back(std::move(page));
        } else {
            ++m_map.leftOut[size_t(Neighbourhood::stepIndex(m_step))];
        }
        // Pages past the limit are remembered too, so leftOut counts each once: with a limit of 2,
        // pages A, B, C, C get 0, 1, -1, -1 and leftOut is 1.
        m_places.insert(key, place);
        return place;
    }

private:
    Neighbourhood &m_map;
    int m_step;
    int m_limit;
    QHash<QString, int> m_places; // by page number or missing path
};

QString keyOf(const LinkIndex::Link &link)
{
    // The question mark keeps a missing path such as "12" apart from page number 12.
    return link.to >= 0 ? QString::number(link.to) : u'?' + link.target;
}

} // namespace

Neighbourhood Neighbourhood::around(const LinkIndex &index, int page, int maxPagesPerStep)
{
    Neighbourhood map;
    if (page < 0 || page >= index.pages().size())
        return map;
    map.steps[size_t(stepIndex(0))].push_back({index.pages()[page], page, false});
    QSet<std::pair<int, int>> seenLinks[kSteps];
    const auto link = [&map, &seenLinks](int fromStep, int fromPage, int toStep, int toPage) {
        // Places start at 0 in each step, so pairs are kept apart by the lower of their two steps:
        // 0 to 0 between steps 0 and 1 is another link than 0 to 0 between -1 and 0.
        const int inner = std::min(stepIndex(fromStep), stepIndex(toStep));
        // A negative place is a page past the limit, which has no entry a link could point to.
        if (fromPage < 0 || toPage < 0 || seenLinks[inner].contains({fromPage, toPage}))
            return;
        seenLinks[inner].insert({fromPage, toPage});
        map.links.push_back({fromStep, fromPage, toStep, toPage});
    };
    const auto pageAt = [&index](int number) { return Page{index.pages()[number], number, false}; };

    // Outward: the pages led to. A link back to the page itself, or from the
    // second step back to the first, adds nothing.
    StepBuilder out1(map, 1, maxPagesPerStep), out2(map, 2, maxPagesPerStep);
    QSet<int> firstOut;
    for (const LinkIndex::Link *l : index.linksFrom(page)) {
        if (l->to == page || (l->to < 0 && l->state != LinkIndex::TargetState::Missing))
            continue;
        const bool missing = l->to < 0;
        firstOut.insert(l->to);
        link(0, 0, 1, out1.add(keyOf(*l), missing ? Page{l->target, -1, true} : pageAt(l->to)));
    }
    const std::vector<Page> outward = map.steps[size_t(stepIndex(1))];
    for (int i = 0; i < int(outward.size()); ++i) {
        if (outward[size_t(i)].missing)
            continue;
        for (const LinkIndex::Link *l : index.linksFrom(outward[size_t(i)].number)) {
            // Missing targets put -1 in firstOut, hence the test for 0 or more: without it, one
            // missing page in the first step would hide those in the second. Pages past the first
            // step's limit are in firstOut as well, so they do not turn up here.
            if (l->to == page || (l->to >= 0 && firstOut.contains(l->to)) ||
                (l->to < 0 && l->state != LinkIndex::TargetState::Missing))
                continue;
            const bool missing = l->to < 0;
            link(1, i, 2, out2.add(keyOf(*l), missing ? Page{l->target, -1, true} : pageAt(l->to)));
        }
    }

    // Inward: the pages that lead here.
    StepBuilder in1(map, -1, maxPagesPerStep), in2(map, -2, maxPagesPerStep);
    QSet<int> firstIn;
    for (const LinkIndex::Link *l : index.linksTo(page)) {
        if (l->from == page)
            continue;
        firstIn.insert(l->from);
        link(-1, in1.add(QString::number(l->from), pageAt(l->from)), 0, 0);
    }
    const std::vector<Page> inward = map.steps[size_t(stepIndex(-1))];
    for (int i = 0; i < int(inward.size()); ++i) {
        for (const LinkIndex::Link *l : index.linksTo(inward[size_t(i)].number)) {
            if (l->from == page || firstIn.contains(l->from))
                continue;
            link(-2, in2.add(QString::number(l->from), pageAt(l->from)), -1, i);
        }
    }
    return map;
}
