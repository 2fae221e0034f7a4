#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// The parts of a page that the server writes in before it sends the page:
// %name% (%objectId%), {name} in the templates of some servers, and <?name?>.
// Servers replace each %name% by its exact spelling.
namespace Dialect {

// Whether a value holds such a part; its value is then only known at run time.
bool hasServerPlaceholder(QStringView value);

// The %name% placeholders that the datapacks and code of public servers
// fill in, sorted by their exact spelling.
std::span<const QLatin1StringView> knownPlaceholders();
bool isKnownPlaceholder(QStringView name);

// The placeholder that name (between the % signs) most likely misspells with
// one slip (see spelling.h); empty when name is known or near none. Names that
// differ from a known one in letter case alone pass: servers spell them
// differently (%clanname% and %clanName% are both in use).
QLatin1StringView placeholderMeant(QStringView name);

// The next %name% or {name} in text from index from on; name is a letter or
// "_" and then letters, digits and "_".
struct PlaceholderAt {
    qsizetype at = -1; // of the opening % or {; -1 when there is none
    QStringView name;
    bool braces = false;
};
PlaceholderAt nextPlaceholder(QStringView text, qsizetype from = 0);

} // namespace Dialect
