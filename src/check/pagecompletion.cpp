#include "pagecompletion.h"
#include "dialect/clientcolours.h"
#include "dialect/clienttags.h"
#include "dialect/texturecatalog.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

QStringList tagChoices(const QString &prefix)
{
    QStringList choices;
    for (const Dialect::TagInfo &tag : Dialect::tags())
        choices.append(prefix + tag.name);
    return choices;
}

} // namespace

Completion completionAt(QStringView before, const TextureCatalog *textures, bool anywhere)
{
    Completion result;
    const qsizetype lt = before.lastIndexOf(u'<');
    const qsizetype gt = before.lastIndexOf(u'>');
    const bool inTag = lt >= 0 && lt > gt;
    if (!inTag) {
        if (!anywhere)
            return result;
        result.kind = Completion::Kind::Tag;
        result.choices = tagChoices(QStringLiteral("<"));
        return result;
    }

    const QStringView tag = before.sliced(lt + 1);
    qsizetype nameStart = tag.startsWith(u'/') ? 1 : 0;
    qsizetype nameEnd = nameStart;
    while (nameEnd < tag.size() && isNameChar(tag[nameEnd]))
        ++nameEnd;
    if (nameEnd == tag.size()) {
        result.kind = Completion::Kind::Tag;
        result.typed = nameEnd - nameStart;
        result.choices = tagChoices(QString());
        return result;
    }
    const Dialect::TagInfo *info = Dialect::findTag(tag.sliced(nameStart, nameEnd - nameStart));
    if (!info || nameStart == 1)
        return result;

    // Walk the attributes to the caret: in a name, after '=', or in a value.
    enum class Place { Between, Name, AfterName, Value, QuotedValue } place = Place::Between;
    qsizetype nameFrom = 0, valueFrom = 0;
    QStringView attribute;
    QChar quote;
    for (qsizetype i = nameEnd; i < tag.size(); ++i) {
        const QChar c = tag[i];
        switch (place) {
        case Place::Between:
            if (!c.isSpace() && c != u'/') {
                place = Place::Name;
                nameFrom = i;
            }
            break;
        case Place::Name:
            if (c == u'=' || c.isSpace()) {
                attribute = tag.sliced(nameFrom, i - nameFrom);
                place = c == u'=' ? Place::Value : Place::AfterName;
                valueFrom = i + 1;
            }
            break;
        case Place::AfterName:
            if (c == u'=') {
                place = Place::Value;
                valueFrom = i + 1;
            } else if (!c.isSpace()) {
                place = Place::Name;
                nameFrom = i;
            }
            break;
        case Place::Value:
            if (c == u'"' || c == u'\'') {
                quote = c;
                place = Place::QuotedValue;
                valueFrom = i + 1;
            } else if (c.isSpace()) {
                if (i > valueFrom)
                    place = Place::Between;
                else
                    valueFrom = i + 1;
            }
            break;
        case Place::QuotedValue:
            if (c == quote)
                place = Place::Between;
            break;
        }
    }

    if (place == Place::Between || place == Place::Name || place == Place::AfterName) {
        result.kind = Completion::Kind::Attribute;
        result.typed = place == Place::Name ? tag.size() - nameFrom : 0;
        for (const Dialect::AttributeInfo &a : info->attributes)
            result.choices.append(a.name);
        return result;
    }
    const Dialect::AttributeInfo *known = Dialect::findAttribute(*info, attribute);
    if (!known)
        return result;
    result.typed = tag.size() - valueFrom;
    if (known->kind == Dialect::ValueKind::Texture && textures) {
        result.kind = Completion::Kind::Texture;
        result.choices = textures->completionNames(tag.sliced(valueFrom));
    } else if (known->kind == Dialect::ValueKind::Colour) {
        result.kind = Completion::Kind::Colour;
        for (const Dialect::NamedColour &colour : Dialect::namedColours())
            result.choices.append(colour.name);
    } else {
        result.typed = 0;
    }
    return result;
}
