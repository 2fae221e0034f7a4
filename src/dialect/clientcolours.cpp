#include "clientcolours.h"

namespace Dialect {
namespace {

using namespace Qt::StringLiterals;

// LEVEL is the client's highlight colour; the preview shows it yellow.
constexpr NamedColour kNamed[] = {{"LEVEL"_L1, 0xffff00}};

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool isHexColour(QStringView v)
{
    if (v.size() != 6)
        return false;
    for (QChar c : v) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

bool isWord(QStringView v)
{
    if (v.isEmpty())
        return false;
    for (QChar c : v) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

} // namespace

std::span<const NamedColour> namedColours()
{
    return kNamed;
}

const NamedColour *findNamedColour(QStringView name)
{
    for (const NamedColour &colour : kNamed) {
        if (colour.name.compare(name, Qt::CaseInsensitive) == 0)
            return &colour;
    }
    return nullptr;
}

ColourReading readColour(QStringView value, unsigned *rgb)
{
    if (isHexColour(value)) {
        if (rgb)
            *rgb = value.toUInt(nullptr, 16);
        return ColourReading::Valid;
    }
    if (const NamedColour *named = findNamedColour(value)) {
        if (rgb)
            *rgb = named->rgb;
        return ColourReading::Valid;
    }
    if (value.startsWith(u'#') && isHexColour(value.mid(1)))
        return ColourReading::NumberSign;
    if (isWord(value))
        return ColourReading::UnknownName;
    return ColourReading::Malformed;
}

} // namespace Dialect
