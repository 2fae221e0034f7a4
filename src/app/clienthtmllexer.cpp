#include "clienthtmllexer.h"

#include "dialect/clienttags.h"

#include <QByteArray>
#include <QFontDatabase>

namespace {

// The client's tags and attributes (the dialect's table), in lower case as
// the lexer compares them, each behind a space.
QByteArray clientWords()
{
    QByteArray words;
    const auto add = [&words](QLatin1StringView name) {
        const QByteArray word = ' ' + QByteArray(name.data(), name.size()).toLower();
        if (!(words + ' ').contains(word + ' '))
            words += word;
    };
    for (const Dialect::TagInfo &tag : Dialect::tags()) {
        add(tag.name);
        for (const Dialect::AttributeInfo &attribute : tag.attributes)
            add(attribute.name);
    }
    return words;
}

} // namespace

// One installed family, since the editing component draws with the first
// family of a font alone and leaves a missing one to the font
// configuration's fallback, which the rest of the program would not share.
QString ClientHtmlLexer::textFontFamily()
{
    static const QString family = [] {
        for (const char *name : {"Consolas", "DejaVu Sans Mono", "Liberation Mono"}) {
            if (QFontDatabase::hasFamily(QLatin1StringView(name)))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

ClientHtmlLexer::ClientHtmlLexer(QObject *parent)
    : QsciLexerHTML(parent)
{
}

const char *ClientHtmlLexer::keywords(int set) const
{
    if (set != 1)
        return QsciLexerHTML::keywords(set);
    static const QByteArray words = QByteArray(QsciLexerHTML::keywords(1)) + clientWords();
    return words.constData();
}

QColor ClientHtmlLexer::defaultColor(int style) const
{
    switch (style) {
    case Entity:
    case OtherInTag:
    case XMLTagEnd:
        return QColor(0xC0, 0xC0, 0xC0);
    case HTMLComment:
    case HTMLDoubleQuotedString:
    case HTMLSingleQuotedString:
    case HTMLNumber:
        return QColor(0xA6, 0xCA, 0xF0);
    case Attribute:
    case UnknownAttribute:
        return QColor(0xC0, 0xDC, 0xC0);
    case Tag:
        return QColor(0xFF, 0x80, 0x80);
    case UnknownTag:
        return QColor(0xFF, 0x80, 0x40);
    case Default:
        return QColor(0, 0, 0);
    default:
        return QsciLexerHTML::defaultColor(style);
    }
}

QColor ClientHtmlLexer::defaultPaper(int style) const
{
    if (style == UnknownTag)
        return QColor(0xFF, 0xFF, 0xD7);
    return QColor(Qt::white);
}

QFont ClientHtmlLexer::defaultFont(int style) const
{
    QFont font(textFontFamily());
    font.setPointSize(kTextPointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setItalic(style == Entity || style == Default);
    return font;
}

bool ClientHtmlLexer::isUnderlined(int style)
{
    return style == Attribute || style == UnknownAttribute || style == UnknownTag;
}
