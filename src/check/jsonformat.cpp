#include "jsonformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QByteArray jsonFindings(std::span<const PageFindings> pages)
{
    QJsonArray all;
    for (const PageFindings &page : pages) {
        for (const Finding &finding : page.findings) {
            all.append(QJsonObject{
                {u"file"_s, page.file},
                {u"line"_s, finding.line},
                {u"column"_s, finding.column},
                {u"severity"_s, QString(severityName(finding.severity))},
                {u"rule"_s, QString(finding.rule)},
                {u"message"_s, finding.message},
            });
        }
    }
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}
