#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// The tags and attributes that the game client's page viewer knows. Names are
// matched without regard to letter case, as the client reads them.
namespace Dialect {

// What an attribute's value holds; the checks and the completion read it.
enum class ValueKind {
    Flag,     // stands alone, without a value: <html noscrollbar>
    Text,     // shown or passed on as it is
    Number,   // a size in pixels
    Colour,   // RRGGBB or a named colour (see clientcolours.h)
    Texture,  // package.name of a client texture
    Action,   // bypass, bypass -h or link (see pageactions.h)
    Variable, // the name an input gives its value ($name in actions)
    FontName, // one of the client's fonts (see clientfonts.h)
};

struct AttributeInfo {
    QLatin1StringView name;
    ValueKind kind;
    bool required = false; // the tag does nothing without it
};

// How a tag ends.
enum class Closing {
    Never,    // stands alone: <br>, <img ...>, <button ...>
    Optional, // may be closed, nothing breaks when it is not
    Required, // a container: the client's layout breaks when it is left open
};

struct TagInfo {
    QLatin1StringView name;
    Closing closing;
    std::span<const AttributeInfo> attributes;
};

// Every tag the client knows, in the order completion offers them.
std::span<const TagInfo> tags();

// nullptr when the client does not know the tag.
const TagInfo *findTag(QStringView name);
const AttributeInfo *findAttribute(const TagInfo &tag, QStringView name);

// A tag of web HTML that the client does not know (<i>, <tbody>, <div>...):
// written for a browser, never a word the server replaces.
bool isWebOnlyTag(QStringView name);

} // namespace Dialect
