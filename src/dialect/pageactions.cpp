#include "pageactions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Dialect {

using namespace Qt::StringLiterals;

namespace {

bool startsWithWord(QStringView text, QLatin1StringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive) &&
           (text.size() == word.size() || text[word.size()].isSpace());
}

QString linkTarget(const QString &path, const QString &currentFile)
{
    if (path.isEmpty() || currentFile.isEmpty())
        return {};
    const QString relative = QDir::fromNativeSeparators(path);
    if (QDir::isAbsolutePath(relative) || relative.split(u'/').contains(".."))
        return {};
    QDir dir = QFileInfo(currentFile).absoluteDir();
    while (true) {
        const QFileInfo candidate(dir.filePath(relative));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
        if (!dir.cdUp())
            return {};
    }
}

QString chatTarget(const QString &command, const QString &currentFile)
{
    static const QRegularExpression chat(QStringLiteral("^npc_%objectId%_Chat\\s+(\\d+)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = chat.match(command);
    if (!match.hasMatch() || currentFile.isEmpty())
        return {};
    const QFileInfo current(currentFile);
    static const QRegularExpression npcId(QStringLiteral("^(\\d+)"));
    const QRegularExpressionMatch id = npcId.match(current.fileName());
    if (!id.hasMatch())
        return {};
    const int page = match.captured(1).toInt();
    const QString base = page == 0 ? id.captured(1) : id.captured(1) + u'-' + QString::number(page);
    const QString ownSuffix = current.suffix().isEmpty() ? QStringLiteral("htm") : current.suffix();
    for (const QString &suffix : {ownSuffix, QStringLiteral("htm"), QStringLiteral("html")}) {
        const QFileInfo candidate(current.absoluteDir().filePath(base + u'.' + suffix));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace

PageAction parseAction(QStringView action)
{
    const QStringView text = action.trimmed();
    if (text.isEmpty())
        return {ActionKind::Empty, {}};
    if (startsWithWord(text, "bypass"_L1)) {
        QStringView rest = text.mid(6).trimmed();
        ActionKind kind = ActionKind::Bypass;
        if (startsWithWord(rest, "-h"_L1)) {
            kind = ActionKind::BypassHidden;
            rest = rest.mid(2).trimmed();
        }
        return {rest.isEmpty() ? ActionKind::Empty : kind, rest.toString()};
    }
    if (startsWithWord(text, "link"_L1)) {
        const QStringView rest = text.mid(4).trimmed();
        return {rest.isEmpty() ? ActionKind::Empty : ActionKind::Link, rest.toString()};
    }
    if (text.startsWith(u'%') || text.startsWith(u"<?"))
        return {ActionKind::Placeholder, text.toString()};
    return {ActionKind::Unknown, text.toString()};
}

QString actionKeyword(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Bypass:
        return QStringLiteral("bypass");
    case ActionKind::BypassHidden:
        return QStringLiteral("bypass -h");
    case ActionKind::Link:
        return QStringLiteral("link");
    default:
        return {};
    }
}

QString actionTargetPage(const PageAction &action, const QString &currentFile)
{
    switch (action.kind) {
    case ActionKind::Link:
        return linkTarget(action.command, currentFile);
    case ActionKind::Bypass:
    case ActionKind::BypassHidden:
        return chatTarget(action.command, currentFile);
    default:
        return {};
    }
}

} // namespace Dialect
