#include "previewtransform.h"

#include "dialect/actionmarker.h"
#include "dialect/texturepackages.h"

#include <QVarLengthArray>

namespace {

const QString kStyleBlock = QStringLiteral(
    "<style type=\"text/css\"><!-- body,td,th { color: #FFFFFF; font-family: Tahoma;\tfont-size: 9pt; "
    "line-height: 16px; } body {\tbackground-color: #1C1B17; font-family: Tahoma;\tfont-size: 9pt; "
    "margin-top: 3px; margin-right: 3px; margin-bottom: 3px; margin-left: 3px; line-height: 16px; } "
    "a { font-family: Tahoma;\tfont-size: 9pt; text-decoration: underline; line-height: 16px; } "
    "--></style>");

inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Index of pattern (lower-case ASCII) in text from `from`, ignoring the case
// of ASCII letters; -1 when absent.
qsizetype indexOfCI(QStringView text, QLatin1StringView pattern, qsizetype from = 0)
{
    const qsizetype m = pattern.size();
    const qsizetype last = text.size() - m;
    const char16_t *s = text.utf16();
    const char16_t first = char16_t(pattern[0].unicode());
    for (qsizetype i = from; i <= last; ++i) {
        if (asciiLower(s[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < m && asciiLower(s[i + k]) == char16_t(pattern[k].unicode()))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// Replaces every occurrence, left to right and without overlap; the inserted
// text is not searched again. Answers whether anything was replaced.
bool replaceAllCI(QString &line, QLatin1StringView pattern, QStringView replacement)
{
    qsizetype at = indexOfCI(line, pattern);
    if (at < 0)
        return false;
    QString out;
    out.reserve(line.size() + replacement.size() * 2);
    qsizetype copied = 0;
    while (at >= 0) {
        out += QStringView(line).mid(copied, at - copied);
        out += replacement;
        copied = at + pattern.size();
        at = indexOfCI(line, pattern, copied);
    }
    out += QStringView(line).mid(copied);
    line = std::move(out);
    return true;
}

// A texture package as the transform maps it: "package. (lower case, with
// the opening quote) becomes the start of a picture path below the folder.
struct PackagePattern {
    QByteArray pattern; // Latin-1
    QString target;     // after the folder prefix
};

// The packages of the dialect's table that the transform maps, in its order.
const QList<PackagePattern> &packagePatterns()
{
    static const QList<PackagePattern> patterns = [] {
        QList<PackagePattern> list;
        for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
            if (!package.mappedByTransform)
                continue;
            const QString name = QString(package.name).toLower();
            list.append({'"' + name.toLatin1() + '.',
                         QStringLiteral("img/") +
                             (package.folder.isEmpty() ? name + QLatin1Char('.') : QString(package.folder))});
        }
        return list;
    }();
    return patterns;
}

// Every <a action=" becomes <a href="$$disp_info:%%[X]%%" action=" where X is
// the text up to the first "> behind it (empty when the line has none).
void markActionLinks(QString &line)
{
    const QLatin1StringView open("<a action=\"");
    qsizetype at = indexOfCI(line, open);
    if (at < 0)
        return;
    QString out;
    out.reserve(line.size() * 2 + 64);
    qsizetype copied = 0;
    while (at >= 0) {
        const qsizetype valueStart = at + open.size();
        const qsizetype close = line.indexOf(QLatin1String("\">"), valueStart);
        const QStringView x =
            close >= 0 ? QStringView(line).mid(valueStart, close - valueStart) : QStringView();
        out += QStringView(line).mid(copied, at - copied);
        out += QLatin1String("<a href=\"");
        out += QLatin1String(Dialect::kActionMarker);
        out += x;
        out += QLatin1String(Dialect::kActionMarkerEnd);
        out += QLatin1String("\" action=\"");
        copied = valueStart;
        at = indexOfCI(line, open, copied);
    }
    out += QStringView(line).mid(copied);
    line = std::move(out);
}

bool insertAfterFirst(QString &line, QLatin1StringView tag, const QString &text)
{
    const qsizetype at = indexOfCI(line, tag);
    if (at < 0)
        return false;
    line.insert(at + tag.size(), text);
    return true;
}

} // namespace

QString previewStyleBlock()
{
    return kStyleBlock;
}

QString buildPreviewHtml(const QStringList &lines, const QString &folder)
{
    QString prefix = folder;
    prefix.replace(QLatin1Char('\\'), QLatin1Char('/'));

    const QList<PackagePattern> &packages = packagePatterns();
    QVarLengthArray<QString, 8> packageTargets;
    for (const PackagePattern &package : packages)
        packageTargets.append(QLatin1Char('"') + prefix + package.target);

    static const QString kBr2 = QStringLiteral("<p><img src=\"icon.Weapon_Bow02\" width=1 height=3><br>");
    static const QString kBr1 =
        QStringLiteral("<br><!-- img src=\"icon.Weapon_Bow02\" width=1 height=3><br -->");

    QStringList out;
    out.reserve(lines.size());
    bool styled = false;
    for (const QString &source : lines) {
        QString line = source;
        replaceAllCI(line, QLatin1StringView("<br>"), u"<p>");
        replaceAllCI(line, QLatin1StringView(" fixwidth="), u" width=");
        replaceAllCI(line, QLatin1StringView("<br2>"), kBr2);
        replaceAllCI(line, QLatin1StringView("<br1>"), kBr1);
        bool mapped = false;
        if (line.contains(QLatin1Char('"'))) {
            for (qsizetype i = 0; i < packages.size(); ++i)
                mapped |= replaceAllCI(line, QLatin1StringView(packages[i].pattern), packageTargets[i]);
        }
        if (mapped)
            replaceAllCI(line, QLatin1StringView("\" width="), u".png\" width=");
        replaceAllCI(line, QLatin1StringView("color=\"level\""), u"color=\"ffff00\"");
        markActionLinks(line);
        if (!styled)
            styled = insertAfterFirst(line, QLatin1StringView("<head>"), kStyleBlock);
        out.append(std::move(line));
    }
    if (!styled) {
        for (QString &line : out) {
            if (insertAfterFirst(line, QLatin1StringView("<html>"), kStyleBlock))
                break;
        }
    }

    qsizetype total = 0;
    for (const QString &line : out)
        total += line.size() + 2;
    QString result;
    result.reserve(total);
    for (const QString &line : out) {
        result += line;
        result += QLatin1String("\r\n");
    }
    return result;
}
