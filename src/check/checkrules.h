#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <iterator>

// The names of the page checks, as findings and the command line show them.
namespace CheckRule {

using namespace Qt::StringLiterals;

inline constexpr QLatin1StringView PageLength = "page-length"_L1;
inline constexpr QLatin1StringView UnknownTag = "unknown-tag"_L1;
inline constexpr QLatin1StringView UnknownAttribute = "unknown-attribute"_L1;
inline constexpr QLatin1StringView StrayClosingTag = "stray-closing-tag"_L1;
inline constexpr QLatin1StringView UnclosedTag = "unclosed-tag"_L1;
inline constexpr QLatin1StringView MisnestedTag = "misnested-tag"_L1;
inline constexpr QLatin1StringView SelfClosedLink = "self-closed-link"_L1;
inline constexpr QLatin1StringView Unterminated = "unterminated"_L1;
inline constexpr QLatin1StringView Colour = "colour"_L1;
inline constexpr QLatin1StringView MissingTexture = "missing-texture"_L1;
inline constexpr QLatin1StringView UndefinedVariable = "undefined-variable"_L1;
inline constexpr QLatin1StringView DuplicateVariable = "duplicate-variable"_L1;
inline constexpr QLatin1StringView EmptyAction = "empty-action"_L1;
inline constexpr QLatin1StringView UnknownAction = "unknown-action"_L1;
inline constexpr QLatin1StringView MissingAttribute = "missing-attribute"_L1;
inline constexpr QLatin1StringView DuplicateAttribute = "duplicate-attribute"_L1;
inline constexpr QLatin1StringView MisplacedTag = "misplaced-tag"_L1;
inline constexpr QLatin1StringView Number = "number"_L1;
inline constexpr QLatin1StringView UnknownFont = "unknown-font"_L1;
inline constexpr QLatin1StringView UnknownBypass = "unknown-bypass"_L1;
inline constexpr QLatin1StringView UnknownPlaceholder = "unknown-placeholder"_L1;
inline constexpr QLatin1StringView BrokenLink = "broken-link"_L1;

inline constexpr QLatin1StringView kAll[] = {
    PageLength,    UnknownTag,    UnknownAttribute,   MissingAttribute,  DuplicateAttribute, StrayClosingTag,
    UnclosedTag,   MisnestedTag,  MisplacedTag,       SelfClosedLink,    Unterminated,       Colour,
    Number,        UnknownFont,   MissingTexture,     UndefinedVariable, DuplicateVariable,  EmptyAction,
    UnknownAction, UnknownBypass, UnknownPlaceholder, BrokenLink,
};
// FindingSelection keeps a bit for each rule.
static_assert(std::size(kAll) <= 32);
inline constexpr int kCount = int(std::size(kAll));

// The place of a rule in kAll, or -1 for a name that is no rule.
inline int indexOf(QAnyStringView name)
{
    for (int i = 0; i < kCount; ++i) {
        if (QAnyStringView::equal(kAll[i], name))
            return i;
    }
    return -1;
}

} // namespace CheckRule
