#include "checkconfig.h"
#include "text/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

FindingSelection CheckConfig::applyTo(FindingSelection selection) const
{
    selection.ignoredRules |= ignoredRules;
    for (int i = 0; i < CheckRule::kCount; ++i) {
        if (severityOf[i])
            selection.severityOf[i] = severityOf[i];
    }
    selection.ownTexturePackages += ownTexturePackages;
    return selection;
}

CheckConfig parseCheckConfig(const QString &text, const QString &path)
{
    CheckConfig config;
    config.path = path;
    static const QRegularExpression separators(u"[\\s,]+"_s);
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        QStringList words = line.split(separators, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const auto problem = [&](const QString &what) {
            config.problems.append(u"%1:%2: %3"_s.arg(path, QString::number(n + 1), what));
        };
        const QString keyword = words.takeFirst();
        if (keyword == "packages"_L1) {
            if (words.isEmpty())
                problem(u"\"packages\" needs the texture packages it adds"_s);
            config.ownTexturePackages += words;
            continue;
        }
        std::optional<Severity> severity;
        if (keyword == "error"_L1)
            severity = Severity::Error;
        else if (keyword == "warning"_L1)
            severity = Severity::Warning;
        else if (keyword == "note"_L1)
            severity = Severity::Note;
        else if (keyword != "ignore"_L1) {
            problem(u"unknown setting \"%1\" (ignore, error, warning, note or packages)"_s.arg(keyword));
            continue;
        }
        if (words.isEmpty())
            problem(u"\"%1\" needs the rules it applies to"_s.arg(keyword));
        for (const QString &name : std::as_const(words)) {
            const int rule = CheckRule::indexOf(name);
            if (rule < 0) {
                problem(u"unknown rule \"%1\""_s.arg(name));
            } else if (severity) {
                config.severityOf[rule] = severity;
            } else {
                config.ignoredRules |= FindingSelection::bit(rule);
            }
        }
    }
    return config;
}

CheckConfig readCheckConfig(const QString &path)
{
    const TextFile::ReadResult read = TextFile::read(path);
    if (!read.ok) {
        CheckConfig config;
        config.path = path;
        config.problems.append(u"%1: %2"_s.arg(path, read.error));
        return config;
    }
    return parseCheckConfig(read.content.lines.join(u'\n'), path);
}

std::shared_ptr<const CheckConfig> CheckConfigFinder::configFor(const QString &folder)
{
    // The folders walked on the way up share the answer of the first folder
    // already known, or of the file found.
    QStringList walked;
    QString current = QDir::cleanPath(folder);
    std::shared_ptr<const CheckConfig> found;
    for (;;) {
        const auto known = m_byFolder.constFind(current);
        if (known != m_byFolder.cend()) {
            found = *known;
            break;
        }
        walked.append(current);
        const QString candidate = QDir(current).filePath(CheckConfig::kFileName);
        if (QFileInfo(candidate).isFile()) {
            found = std::make_shared<const CheckConfig>(readCheckConfig(candidate));
            break;
        }
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &f : std::as_const(walked))
        m_byFolder.insert(f, found);
    return found;
}
