#include "pageactions.h"
#include "pagefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Dialect {

using namespace Qt::StringLiterals;

namespace {

// The words an action begins with, as the client reads them. A keyword ends
// at a blank; board pages also run "bypass" and "Write" into their command
// with "_" ("bypass_bbshome").
struct ActionForm {
    QLatin1StringView keyword;
    ActionKind kind;
    bool joinsUnderscore;
};

constexpr ActionForm kActionForms[] = {
    {"bypass"_L1, ActionKind::Bypass, true},
    {"link"_L1, ActionKind::Link, false},
    {"url"_L1, ActionKind::Url, false},
    {"Write"_L1, ActionKind::BoardWrite, true},
};

bool startsWithWord(QStringView text, QLatin1StringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive) &&
           (text.size() == word.size() || text[word.size()].isSpace());
}

bool isPagePath(QStringView path)
{
    return path.endsWith(".htm"_L1, Qt::CaseInsensitive) || path.endsWith(".html"_L1, Qt::CaseInsensitive);
}

// path below the datapack's html folder, which lies somewhere above the
// current page.
ActionTarget linkTarget(const QString &path, const QString &currentFile, const PageFiles &files)
{
    ActionTarget target;
    if (path.isEmpty() || currentFile.isEmpty() || !isPagePath(path))
        return target;
    const QString relative = QDir::fromNativeSeparators(path);
    QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll("."_L1);
    if (QDir::isAbsolutePath(relative) || parts.contains(".."_L1) || parts.isEmpty())
        return target;
    target.wanted = parts.join(u'/');
    target.state = ActionTarget::State::Unknown;
    QString dir = QDir::cleanPath(QFileInfo(currentFile).absolutePath());
    while (true) {
        const QString found = files.findFile(dir, target.wanted);
        if (!found.isEmpty()) {
            target.state = ActionTarget::State::Found;
            target.path = found;
            return target;
        }
        // The folder above that holds the path's first folder is the html folder.
        if (parts.size() > 1 && target.state == ActionTarget::State::Unknown) {
            const QString first = files.findFolder(dir, parts[0]);
            if (!first.isEmpty()) {
                target.state = ActionTarget::State::Missing;
                target.expected = first + u'/' + parts.mid(1).join(u'/');
            }
        }
        const qsizetype slash = dir.lastIndexOf(u'/');
        if (slash < 0 || dir == u"/"_s)
            return target;
        dir = slash == 0 ? u"/"_s : dir.left(slash);
    }
}

// The datapack's html folder: folder or the nearest folder above it named
// html, or the html folder beside one of them; empty when there is none.
QString htmlFolder(const QString &folder, const PageFiles &files)
{
    QString dir = folder;
    while (true) {
        const qsizetype slash = dir.lastIndexOf(u'/');
        if (dir.mid(slash + 1).compare("html"_L1, Qt::CaseInsensitive) == 0)
            return dir;
        const QString inside = files.findFolder(dir, u"html");
        if (!inside.isEmpty())
            return inside;
        if (slash <= 0)
            return {};
        dir = dir.left(slash);
    }
}

ActionTarget chatTarget(const QString &command, const QString &currentFile, const PageFiles &files)
{
    static const QRegularExpression chat(u"^npc_%objectId%_Chat\\s+(\\d+)\\s*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    ActionTarget target;
    const QRegularExpressionMatch match = chat.match(command);
    if (!match.hasMatch() || currentFile.isEmpty())
        return target;
    const QFileInfo current(currentFile);
    static const QRegularExpression npcId(u"^(\\d+)"_s);
    const QRegularExpressionMatch id = npcId.match(current.fileName());
    if (!id.hasMatch())
        return target;
    bool numberRead = false;
    const int page = match.captured(1).toInt(&numberRead);
    if (!numberRead)
        return target;
    const QString base = page == 0 ? id.captured(1) : id.captured(1) + u'-' + QString::number(page);
    const QString ownSuffix = current.suffix().isEmpty() ? u"htm"_s : current.suffix();
    const QString folder = QDir::cleanPath(current.absolutePath());
    const QStringList suffixes = {ownSuffix, u"htm"_s, u"html"_s};
    const auto findIn = [&](const QString &in) {
        for (const QString &suffix : suffixes) {
            const QString found = files.findFile(in, QString(base + u'.' + suffix));
            if (!found.isEmpty())
                return found;
        }
        return QString();
    };
    // Beside the page, or where servers keep the pages of an NPC's kind: a
    // folder of the datapack's html folder (a page of an NPC's script asks
    // for html/teleporter/<id>-1.htm).
    QString found = findIn(folder);
    const QString html = htmlFolder(folder, files);
    if (found.isEmpty() && !html.isEmpty()) {
        for (const QString &kind : files.subfolders(html)) {
            found = findIn(html + u'/' + kind);
            if (!found.isEmpty())
                break;
        }
    }
    if (!found.isEmpty()) {
        target.state = ActionTarget::State::Found;
        target.path = found;
        return target;
    }
    bool npcPageHere = false;
    for (const QString &suffix : suffixes)
        npcPageHere =
            npcPageHere || !files.findFile(folder, QString(id.captured(1) + u'.' + suffix)).isEmpty();
    target.state = npcPageHere ? ActionTarget::State::Missing : ActionTarget::State::Unknown;
    target.wanted = base + u'.' + ownSuffix;
    if (npcPageHere)
        target.expected = folder + u'/' + target.wanted;
    return target;
}

} // namespace

PageAction parseAction(QStringView action)
{
    const QStringView text = action.trimmed();
    if (text.isEmpty())
        return {ActionKind::Empty, {}};
    for (const ActionForm &form : kActionForms) {
        if (!text.startsWith(form.keyword, Qt::CaseInsensitive))
            continue;
        QStringView rest = text.mid(form.keyword.size());
        ActionKind kind = form.kind;
        if (form.joinsUnderscore && rest.startsWith(u'_'))
            return {kind, rest.toString()};
        if (!rest.isEmpty() && !rest.front().isSpace())
            continue;
        rest = rest.trimmed();
        if (kind == ActionKind::Bypass && startsWithWord(rest, "-h"_L1)) {
            kind = ActionKind::BypassHidden;
            rest = rest.mid(2).trimmed();
        }
        return {kind, rest.toString(), rest.isEmpty()};
    }
    if (text.startsWith(u'%') || text.startsWith(u"<?") || text.startsWith(u'{'))
        return {ActionKind::Placeholder, text.toString()};
    return {ActionKind::Unknown, text.toString()};
}

QString actionKeyword(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Bypass:
        return u"bypass"_s;
    case ActionKind::BypassHidden:
        return u"bypass -h"_s;
    case ActionKind::Link:
        return u"link"_s;
    case ActionKind::Url:
        return u"url"_s;
    case ActionKind::BoardWrite:
        return u"Write"_s;
    default:
        return {};
    }
}

ActionTarget findActionTarget(const PageAction &action, const QString &currentFile, const PageFiles &files)
{
    switch (action.kind) {
    case ActionKind::Link:
        return linkTarget(action.command, currentFile, files);
    case ActionKind::Bypass:
    case ActionKind::BypassHidden: {
        // Most commands go elsewhere: only npc_%objectId%_Link and _Chat lead to pages.
        static const QLatin1StringView npc("npc_%objectId%_");
        const QStringView command(action.command);
        if (!command.startsWith(npc, Qt::CaseInsensitive))
            return {};
        const QStringView word = command.sliced(npc.size());
        if (!word.startsWith("Link"_L1, Qt::CaseInsensitive) &&
            !word.startsWith("Chat"_L1, Qt::CaseInsensitive))
            return {};
        static const QRegularExpression npcLink(u"^npc_%objectId%_Link\\s+(\\S+)\\s*$"_s,
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch link = npcLink.match(action.command);
        if (link.hasMatch())
            return linkTarget(link.captured(1), currentFile, files);
        return chatTarget(action.command, currentFile, files);
    }
    default:
        return {};
    }
}

QString actionTargetPage(const PageAction &action, const QString &currentFile)
{
    const PageFiles files;
    return findActionTarget(action, currentFile, files).path;
}

} // namespace Dialect
