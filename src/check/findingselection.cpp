#include "findingselection.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView kMarker = "dravik-check:"_L1;

} // namespace

quint32 rulesIgnoredByComment(const QString &line)
{
    if (!line.contains(kMarker))
        return 0;
    static const QRegularExpression comment(u"<!--\\s*dravik-check:\\s*ignore\\b([^>]*?)\\s*-->"_s);
    quint32 rules = 0;
    QRegularExpressionMatchIterator it = comment.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QStringList names =
            match.captured(1).split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts);
        if (names.isEmpty())
            return ~0u;
        for (const QString &name : names) {
            const int index = CheckRule::indexOf(name);
            if (index >= 0)
                rules |= FindingSelection::bit(index);
        }
    }
    return rules;
}

QList<Finding> selectFindings(const QStringList &lines, QList<Finding> findings,
                              const FindingSelection &selection)
{
    if (findings.isEmpty())
        return findings;
    // The comments that hide findings, looked for only on the lines before a
    // finding, each line once.
    int lastLookedAt = 0;
    quint32 hiddenOnLine = 0;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        Finding &finding = findings[i];
        const int rule = CheckRule::indexOf(finding.rule);
        Q_ASSERT(rule >= 0);
        const quint32 bit = FindingSelection::bit(rule);
        if (finding.line != lastLookedAt) {
            lastLookedAt = finding.line;
            const qsizetype before = finding.line - 2; // the line above, 0-based
            hiddenOnLine = before >= 0 && before < lines.size() ? rulesIgnoredByComment(lines[before]) : 0;
        }
        if ((hiddenOnLine & bit) || (selection.ignoredRules & bit) || !(selection.selectedRules & bit))
            continue;
        if (selection.severityOf[rule])
            finding.severity = *selection.severityOf[rule];
        if (int(finding.severity) > int(selection.minimumSeverity))
            continue;
        if (kept != i)
            findings[kept] = std::move(finding);
        ++kept;
    }
    findings.resize(kept);
    return findings;
}
