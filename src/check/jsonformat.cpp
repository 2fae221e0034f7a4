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
            QJsonObject object{
                {u"file"_s, page.file},
                {u"line"_s, finding.line},
                {u"column"_s, finding.column},
                {u"severity"_s, QString(severityName(finding.severity))},
                {u"rule"_s, QString(finding.rule)},
                {u"message"_s, finding.message},
            };
            // The places that explain the finding, when it has any.
            if (!finding.notes.isEmpty()) {
                QJsonArray notes;
                for (const FindingNote &note : finding.notes)
                    notes.append(QJsonObject{
                        {u"line"_s, note.line}, {u"column"_s, note.column}, {u"message"_s, note.message}});
                object.insert(u"notes"_s, notes);
            }
            all.append(object);
        }
    }
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}
