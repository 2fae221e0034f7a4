#include "previewtransform.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QString kStyleBlock = QStringLiteral(
    "<style type=\"text/css\"><!-- body,td,th { color: #FFFFFF; font-family: Tahoma;\tfont-size: 9pt; "
    "line-height: 16px; } body {\tbackground-color: #1C1B17; font-family: Tahoma;\tfont-size: 9pt; "
    "margin-top: 3px; margin-right: 3px; margin-bottom: 3px; margin-left: 3px; line-height: 16px; } "
    "a { font-family: Tahoma;\tfont-size: 9pt; text-decoration: underline; line-height: 16px; } "
    "--></style>");

// The steps of the transform, in the order they run on each line, and the
// text (lower case) that each looks for. A step whose text does not occur in
// the line as the steps before left it changes nothing, so each line is read
// once for all texts, and again only after a step changed it.
enum Step : int {
    LineBreak,
    FixWidth,
    Break2,
    Break1,
    FirstPackage,
    PngWidth = FirstPackage + 7,
    LevelColour,
    ActionLink,
    Head,
    Html,
    StepCount
};

constexpr QLatin1StringView kPatterns[StepCount] = {
    "<br>"_L1,
    " fixwidth="_L1,
    "<br2>"_L1,
    "<br1>"_L1,
    // Texture packages: the name's opening quote and package.
    "\"br_cashtex."_L1,
    "\"branchsys."_L1,
    "\"l2ui_ch3."_L1,
    "\"icon."_L1,
    "\"l2ui."_L1,
    "\"l2ui_ct1."_L1,
    "\"crest."_L1,
    "\" width="_L1,
    "color=\"level\""_L1,
    "<a action=\""_L1,
    "<head>"_L1,
    "<html>"_L1,
};

// Where each package's textures lie, after the folder prefix.
constexpr QLatin1StringView kPackageTargets[PngWidth - FirstPackage] = {
    "img/br_cashtex."_L1, "img/branchsys."_L1, "img/l2ui_ch3/"_L1, "img/icon/"_L1,
    "img/l2ui/"_L1,       "img/l2ui_ct1/"_L1,  "img/crests/"_L1,
};

constexpr quint32 bit(int step)
{
    return quint32(1) << step;
}

inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Whether the left characters at s start with pattern (lower-case ASCII),
// ignoring the case of ASCII letters; the first character is known to match.
inline bool continuesWith(const char16_t *s, qsizetype left, QLatin1StringView pattern)
{
    const qsizetype m = pattern.size();
    if (left < m)
        return false;
    for (qsizetype k = 1; k < m; ++k) {
        if (asciiLower(s[k]) != char16_t(uchar(pattern[k].toLatin1())))
            return false;
    }
    return true;
}

// Whether s, with left characters, starts with pattern (lower-case ASCII),
// ignoring the case of ASCII letters.
inline bool startsWithCI(const char16_t *s, qsizetype left, QLatin1StringView pattern)
{
    return left >= pattern.size() && asciiLower(s[0]) == char16_t(uchar(pattern[0].toLatin1())) &&
           continuesWith(s, left, pattern);
}

// The steps whose text occurs in line. Every such text holds a '<' (the
// tags), a '"' (texture names, " width=, the level colour) or a '=' (" fixwidth="):
// only those characters are looked at closely.
quint32 stepsIn(QStringView line)
{
    quint32 found = 0;
    const char16_t *s = line.utf16();
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'<' && c != u'"' && c != u'=')
            continue;
        const char16_t *at = s + i;
        const qsizetype left = n - i;
        if (c == u'<') {
            if (left < 4)
                continue;
            switch (asciiLower(at[1])) {
            case u'b':
                for (const int step : {LineBreak, Break2, Break1}) {
                    if (continuesWith(at, left, kPatterns[step]))
                        found |= bit(step);
                }
                break;
            case u'a':
                if (continuesWith(at, left, kPatterns[ActionLink]))
                    found |= bit(ActionLink);
                break;
            case u'h':
                for (const int step : {Head, Html}) {
                    if (continuesWith(at, left, kPatterns[step]))
                        found |= bit(step);
                }
                break;
            default:
                break;
            }
        } else if (c == u'"') {
            for (int step = FirstPackage; step <= PngWidth; ++step) {
                if (continuesWith(at, left, kPatterns[step]))
                    found |= bit(step);
            }
            // The first quote of color="level" is its seventh character.
            if (i >= 6 && startsWithCI(at - 6, left + 6, kPatterns[LevelColour]))
                found |= bit(LevelColour);
        } else if (i >= 9 && startsWithCI(at - 9, left + 9, kPatterns[FixWidth])) {
            found |= bit(FixWidth); // the '=' that ends " fixwidth="
        }
    }
    return found;
}

// Index of pattern (lower-case ASCII) in text from `from`, ignoring the case
// of ASCII letters; -1 when absent.
qsizetype indexOfCI(QStringView text, QLatin1StringView pattern, qsizetype from = 0)
{
    const qsizetype m = pattern.size();
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    const char16_t first = char16_t(uchar(pattern[0].toLatin1()));
    const bool letter = first >= u'a' && first <= u'z';
    for (qsizetype i = from; i <= n - m; ++i) {
        if (!letter) {
            // A character without case: the library's search finds it fastest.
            i = text.indexOf(QChar(first), i);
            if (i < 0 || i > n - m)
                return -1;
        } else if (asciiLower(s[i]) != first) {
            continue;
        }
        if (continuesWith(s + i, n - i, pattern))
            return i;
    }
    return -1;
}

// Replaces every occurrence, left to right and without overlap; the inserted
// text is not searched again.
void replaceAllCI(QString &line, QLatin1StringView pattern, QStringView replacement)
{
    qsizetype at = indexOfCI(line, pattern);
    if (at < 0)
        return;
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
}

// Every <a action=" becomes <a href="$$disp_info:%%[X]%%" action=" where X is
// the text up to the first "> behind it (empty when the line has none).
void markActionLinks(QString &line)
{
    const QLatin1StringView open = kPatterns[ActionLink];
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
        out += QLatin1String("<a href=\"$$disp_info:%%[");
        out += x;
        out += QLatin1String("]%%\" action=\"");
        copied = valueStart;
        at = indexOfCI(line, open, copied);
    }
    out += QStringView(line).mid(copied);
    line = std::move(out);
}

// Where the style block goes in line: after the first tag (<head> or
// <html>), which the line is known to hold.
qsizetype afterFirst(QStringView line, Step tag)
{
    return indexOfCI(line, kPatterns[tag]) + kPatterns[tag].size();
}

// The texts that the replacing steps put in, for one program folder. Pages
// are transformed for the same folder again and again: the texts are made
// once for it (in each thread that transforms).
const QString *replacementsFor(const QString &folder)
{
    struct Replacements {
        QString folder;
        QString texts[LevelColour + 1];
    };
    static thread_local Replacements cached;
    if (cached.texts[LineBreak].isEmpty() || cached.folder != folder) {
        QString prefix = folder;
        prefix.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString *texts = cached.texts;
        texts[LineBreak] = QStringLiteral("<p>");
        texts[FixWidth] = QStringLiteral(" width=");
        texts[Break2] = QStringLiteral("<p><img src=\"icon.Weapon_Bow02\" width=1 height=3><br>");
        texts[Break1] = QStringLiteral("<br><!-- img src=\"icon.Weapon_Bow02\" width=1 height=3><br -->");
        for (int step = FirstPackage; step < PngWidth; ++step)
            texts[step] = QLatin1Char('"') + prefix + kPackageTargets[step - FirstPackage];
        texts[PngWidth] = QStringLiteral(".png\" width=");
        texts[LevelColour] = QStringLiteral("color=\"ffff00\"");
        cached.folder = folder;
    }
    return cached.texts;
}

} // namespace

QString previewStyleBlock()
{
    return kStyleBlock;
}

QString buildPreviewHtml(const QStringList &lines, const QString &folder)
{
    const QString *replacements = replacementsFor(folder);

    // Steps that change a line: every replacement and the action links; the
    // style block after <head> until it has been put in.
    constexpr quint32 kChanging = bit(ActionLink + 1) - 1;

    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    QString result;
    result.reserve(total + total / 8 + kStyleBlock.size());
    bool styled = false;
    qsizetype afterHtml = -1; // in result: where the block goes when no line has <head>
    for (const QString &source : lines) {
        quint32 present = stepsIn(source);
        const quint32 changing = kChanging | (styled ? 0 : bit(Head));
        if (!(present & changing)) {
            if (!styled && afterHtml < 0 && (present & bit(Html)))
                afterHtml = result.size() + afterFirst(source, Html);
            result += source;
            result += QLatin1String("\r\n");
            continue;
        }
        QString line = source;
        bool mapped = false;
        for (int step = LineBreak; step <= LevelColour; ++step) {
            if (!(present & bit(step)) || (step == PngWidth && !mapped))
                continue;
            replaceAllCI(line, kPatterns[step], replacements[step]);
            mapped = mapped || (step >= FirstPackage && step < PngWidth);
            present = stepsIn(line);
        }
        if (present & bit(ActionLink)) {
            markActionLinks(line);
            present = stepsIn(line);
        }
        if (!styled && (present & bit(Head))) {
            line.insert(afterFirst(line, Head), kStyleBlock);
            styled = true;
        } else if (!styled && afterHtml < 0 && (present & bit(Html))) {
            afterHtml = result.size() + afterFirst(line, Html);
        }
        result += line;
        result += QLatin1String("\r\n");
    }
    if (!styled && afterHtml >= 0)
        result.insert(afterHtml, kStyleBlock);
    return result;
}
