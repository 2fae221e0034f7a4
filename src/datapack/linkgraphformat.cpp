/*
 * Turns a link index into UTF-8 bytes in one of three forms, without looking at the disk. Text and
 * JSON write every link in the order of links(), while the Graphviz form folds repeated pages and
 * edges into one. The source name comes from pages() by number, but the target is taken from its
 * own text, because a target outside the index has no number.
 */
#include "linkgraphformat.h"

#include "linkindex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QString stateName(LinkIndex::TargetState state)
{
    // Without a default case, compilers can warn here when a state is added.
    switch (state) {
    case LinkIndex::TargetState::Missing:
        return u"missing"_s;
    case LinkIndex::TargetState::Unresolved:
        return u"not-found"_s;
    case LinkIndex::TargetState::Found:
        break;
    }
    return u"found"_s;
}

// A Graphviz ID: always quoted, with quotes and backslashes escaped.
QString dotId(const QString &name)
{
    QString id = name;
    // Backslashes must be doubled first. For a"b the result is a\"b; in the other order the added
    // backslash would be doubled too and the quote would end the ID early.
    id.replace(u'\\', "\\\\"_L1);
    id.replace(u'"', "\\\""_L1);
    return u'"' + id + u'"';
}

} // namespace

QByteArray linkGraphText(const LinkIndex &index)
{
    QString out;
    for (const LinkIndex::Link &link : index.links()) {
        out += index.pages()[link.from] + u':' + QString::number(link.line) + ": "_L1 + link.target;
        if (link.state == LinkIndex::TargetState::Missing)
            out += " (missing)"_L1;
        else if (link.state == LinkIndex::TargetState::Unresolved)
            out += " (not found)"_L1;
        out += u'\n';
    }
    return out.toUtf8();
}

QByteArray linkGraphJson(const LinkIndex &index)
{
    QJsonArray links;
    for (const LinkIndex::Link &link : index.links()) {
        // QJsonObject keeps its keys sorted, so they are printed alphabetically, not in the order
        // written here.
        links.append(QJsonObject{{u"from"_s, index.pages()[link.from]},
                                 {u"line"_s, link.line},
                                 {u"column"_s, link.column},
                                 {u"action"_s, link.action},
                                 {u"to"_s, link.target},
                                 {u"state"_s, stateName(link.state)}});
    }
    const QJsonObject graph{{u"folder"_s, index.folder()},
                            {u"pages"_s, int(index.pages().size())},
                            {u"links"_s, links}};
    return QJsonDocument(graph).toJson(QJsonDocument::Indented);
}

QByteArray linkGraphDot(const LinkIndex &index)
{
    QString nodes, edges;
    QSet<QString> named;
    // Declares a page once. The first call for a name decides how it is drawn; later calls change
    // nothing.
    const auto node = [&](const QString &name, bool exists) {
        if (named.contains(name))
            return;
        named.insert(name);
        nodes += "  "_L1 + dotId(name);
        if (!exists)
            nodes += " [style=dashed, color=red, fontcolor=red, tooltip=\"no such page\"]"_L1;
        nodes += ";\n"_L1;
    };
    QSet<QString> joined;
    for (const LinkIndex::Link &link : index.links()) {
        const QString &from = index.pages()[link.from];
        const bool exists = link.state == LinkIndex::TargetState::Found;
        node(from, true);
        node(link.target, exists);
        // The quoted edge text is also the key for repeats: three links from a.htm to b.htm give
        // one edge, while a link back from b.htm gives another.
        const QString edge = dotId(from) + " -> "_L1 + dotId(link.target);
        if (joined.contains(edge))
            continue;
        joined.insert(edge);
        edges += "  "_L1 + edge + (exists ? QString() : u" [style=dashed, color=red]"_s) + ";\n"_L1;
    }
    // The node defaults stand before the nodes, as Graphviz applies them only to nodes that come
    // after.
    const QString graph = "digraph links {\n"
                          "  rankdir=LR;\n"
                          "  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n"_L1 +
                          nodes + edges + "}\n"_L1;
    return graph.toUtf8();
}
