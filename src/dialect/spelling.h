#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// Telling a slip of the pen from a name of its own, for the names servers
// read by their spelling (bypass commands, placeholders).
namespace Dialect {

// Whether written is known with one slip, letter case aside: two neighbouring
// letters swapped ("Chta" for "Chat"), or, in names of five letters or more,
// one letter left out or added after the first ("objetId" for "objectId").
// Names often come in families that differ just so, and a slip never makes
// one of them: one letter changed, a digit or "_", a first letter, a plural
// "s" ("soitime" beside "sodtime", "clan6", "clan_name" and "skills" are
// names of their own).
bool looksMisspeltFor(QStringView written, QLatin1StringView known);

// The name of known that written most likely misspells (the first one, as
// above); empty when written is one of them in any letter case, or near none.
QLatin1StringView likelyMeant(QStringView written, std::span<const QLatin1StringView> known);

} // namespace Dialect
