#include "linkscommand.h"

#include "datapack/linkgraphformat.h"
#include "datapack/linkindex.h"

#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] = "Usage: dravik-devtools --links DIR [--format text|json|dot]\n";

void printError(const QString &text)
{
    const QByteArray bytes = (u"dravik-devtools: "_s + text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usageError(const QString &text)
{
    printError(text);
    std::fputs(kUsage, stderr);
    return 1;
}

} // namespace

QString linksOptionsHelp()
{
    return u"  --format text|json|dot   text (the default): FROM:LINE: TARGET, one link a line;\n"
           "                           json: {folder, pages, links: [{from, line, column,\n"
           "                           action, to, state}]}; dot: a Graphviz graph\n"
           "                           (dot -Tsvg). Links to pages that do not exist are\n"
           "                           marked (missing) or (not found), dashed red in dot\n"_s;
}

int runLinksCommand(const QStringList &arguments)
{
    QString folder;
    QString format = u"text"_s;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == "--format"_L1) {
            if (i + 1 >= arguments.size())
                return usageError(u"--format needs a value"_s);
            format = arguments[++i];
        } else if (argument.startsWith("--format="_L1)) {
            format = argument.mid(9);
        } else if (argument.startsWith(u'-')) {
            return usageError(u"unknown option %1"_s.arg(argument));
        } else if (folder.isEmpty()) {
            folder = argument;
        } else {
            return usageError(u"--links takes one folder"_s);
        }
    }
    if (format != "text"_L1 && format != "json"_L1 && format != "dot"_L1)
        return usageError(u"unknown format %1 (text, json or dot)"_s.arg(format));
    if (folder.isEmpty())
        return usageError(u"--links needs a folder"_s);
    if (!QFileInfo(folder).isDir()) {
        printError(u"cannot read the folder %1"_s.arg(folder));
        return 1;
    }

    const LinkIndex index = LinkIndex::build(folder);
    const QByteArray out = format == "json"_L1  ? linkGraphJson(index)
                           : format == "dot"_L1 ? linkGraphDot(index)
                                                : linkGraphText(index);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);

    for (const LinkIndex::Problem &problem : index.problems())
        printError(u"cannot read %1: %2"_s.arg(problem.page, problem.error));
    int missing = 0;
    for (const LinkIndex::Link &link : index.links())
        missing += link.state != LinkIndex::TargetState::Found;
    const QByteArray summary = u"%1 pages, %2 links, %3 to pages that do not exist\n"_s
                                   .arg(index.pages().size())
                                   .arg(index.links().size())
                                   .arg(missing)
                                   .toLocal8Bit();
    std::fwrite(summary.constData(), 1, size_t(summary.size()), stderr);
    return index.problems().empty() ? 0 : 1;
}
