#include "sarifformat.h"
#include "check/checkrules.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

QString sarifUri(const QString &file)
{
    const QString path = QDir::fromNativeSeparators(file);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString::fromLatin1(QUrl::toPercentEncoding(QDir::cleanPath(path), "/"));
}

QByteArray sarifLog(std::span<const PageFindings> pages, const QString &toolVersion)
{
    QJsonArray rules;
    for (const QLatin1StringView rule : CheckRule::kAll)
        rules.append(QJsonObject{{u"id"_s, QString(rule)}});

    QJsonArray results;
    for (const PageFindings &page : pages) {
        const QString uri = sarifUri(page.file);
        for (const Finding &finding : page.findings) {
            const QJsonObject location{
                {u"physicalLocation"_s,
                 QJsonObject{
                     {u"artifactLocation"_s, QJsonObject{{u"uri"_s, uri}}},
                     {u"region"_s,
                      QJsonObject{{u"startLine"_s, finding.line}, {u"startColumn"_s, finding.column}}},
                 }},
            };
            QJsonObject result{
                {u"ruleId"_s, QString(finding.rule)},
                {u"ruleIndex"_s, CheckRule::indexOf(finding.rule)},
                {u"level"_s, QString(severityName(finding.severity))},
                {u"message"_s, QJsonObject{{u"text"_s, finding.message}}},
                {u"locations"_s, QJsonArray{location}},
            };
            if (!finding.notes.isEmpty()) {
                QJsonArray related;
                for (qsizetype i = 0; i < finding.notes.size(); ++i) {
                    const FindingNote &note = finding.notes[i];
                    related.append(QJsonObject{
                        {u"id"_s, int(i)},
                        {u"physicalLocation"_s,
                         QJsonObject{
                             {u"artifactLocation"_s, QJsonObject{{u"uri"_s, uri}}},
                             {u"region"_s,
                              QJsonObject{{u"startLine"_s, note.line}, {u"startColumn"_s, note.column}}},
                         }},
                        {u"message"_s, QJsonObject{{u"text"_s, note.message}}},
                    });
                }
                result.insert(u"relatedLocations"_s, related);
            }
            results.append(result);
        }
    }

    const QJsonObject driver{
        {u"name"_s, u"dravik-devtools"_s},
        {u"version"_s, toolVersion},
        {u"rules"_s, rules},
    };
    const QJsonObject run{
        {u"tool"_s, QJsonObject{{u"driver"_s, driver}}},
        // Columns count UTF-16 code units, as the editor does.
        {u"columnKind"_s, u"utf16CodeUnits"_s},
        {u"results"_s, results},
    };
    const QJsonObject log{
        {u"$schema"_s, u"https://json.schemastore.org/sarif-2.1.0.json"_s},
        {u"version"_s, u"2.1.0"_s},
        {u"runs"_s, QJsonArray{run}},
    };
    return QJsonDocument(log).toJson(QJsonDocument::Indented);
}
