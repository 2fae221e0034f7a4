#include "previewoptions.h"

#include "client/clientfiles.h"
#include "text/textfile.h"

#include <QRegularExpression>

namespace PreviewOptions {

namespace {

struct Options {
    std::shared_ptr<const ClientFiles> client;
    QString texturesFolder;
    QString tableFile;
    QHash<int, QString> strings;
};

Options &options()
{
    static Options o;
    return o;
}

} // namespace

void setClient(std::shared_ptr<const ClientFiles> client)
{
    options().client = std::move(client);
}

std::shared_ptr<const ClientFiles> client()
{
    return options().client;
}

TextureSources textureSources(const QString &programFolder)
{
    return {options().texturesFolder, options().client, programFolder};
}

void setClientTexturesFolder(const QString &folder)
{
    options().texturesFolder = folder;
}

QString clientTexturesFolder()
{
    return options().texturesFolder;
}

bool setSystemStringTable(const QString &file, QString *error)
{
    Options &o = options();
    o.tableFile = file;
    o.strings.clear();
    if (file.isEmpty())
        return true;
    const TextFile::ReadResult read = TextFile::read(file);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    o.strings = parseSystemStrings(read.content.lines);
    return true;
}

QString systemStringTable()
{
    return options().tableFile;
}

QHash<int, QString> parseSystemStrings(const QStringList &lines)
{
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d{1,9})\\s*[\\t =,;]\\s*(.*?)\\s*$"));
    QHash<int, QString> strings;
    for (const QString &text : lines) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        QString value = m.captured(2);
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        strings.insert(m.captured(1).toInt(), value);
    }
    return strings;
}

QHash<int, QString> systemStringsOf(const QString &html)
{
    QHash<int, QString> found;
    const Options &o = options();
    if (o.strings.isEmpty() && !o.client)
        return found;
    static const QRegularExpression reference(QStringLiteral("&\\$(\\d{1,9});"));
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const int number = it.next().captured(1).toInt();
        if (found.contains(number))
            continue;
        const auto s = o.strings.constFind(number);
        if (s != o.strings.constEnd()) {
            found.insert(number, *s);
        } else if (o.client) {
            if (const std::optional<QString> text = o.client->systemString(number))
                found.insert(number, *text);
        }
    }
    return found;
}

} // namespace PreviewOptions
