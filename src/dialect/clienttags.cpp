#include "clienttags.h"

namespace Dialect {
namespace {

using namespace Qt::StringLiterals;
using K = ValueKind;

constexpr std::span<const AttributeInfo> none{};

constexpr AttributeInfo kHtml[] = {{"noscrollbar"_L1, K::Flag}};
constexpr AttributeInfo kBody[] = {{"scroll"_L1, K::Text}};
constexpr AttributeInfo kTable[] = {
    {"width"_L1, K::Number},       {"height"_L1, K::Number},      {"border"_L1, K::Number},
    {"cellspacing"_L1, K::Number}, {"cellpadding"_L1, K::Number}, {"bgcolor"_L1, K::Colour},
    {"background"_L1, K::Texture}, {"align"_L1, K::Text},         {"valign"_L1, K::Text},
    {"fixwidth"_L1, K::Number},    {"fixheight"_L1, K::Number},
};
constexpr AttributeInfo kRow[] = {
    {"height"_L1, K::Number},
    {"bgcolor"_L1, K::Colour},
    {"align"_L1, K::Text},
    {"valign"_L1, K::Text},
};
constexpr AttributeInfo kCell[] = {
    {"width"_L1, K::Number},   {"height"_L1, K::Number},      {"align"_L1, K::Text},
    {"valign"_L1, K::Text},    {"fixwidth"_L1, K::Number},    {"fixheight"_L1, K::Number},
    {"bgcolor"_L1, K::Colour}, {"background"_L1, K::Texture}, {"colspan"_L1, K::Number},
    {"rowspan"_L1, K::Number},
};
constexpr AttributeInfo kFont[] = {{"color"_L1, K::Colour}, {"name"_L1, K::FontName}};
constexpr AttributeInfo kImg[] = {
    {"src"_L1, K::Texture, true},
    {"width"_L1, K::Number},
    {"height"_L1, K::Number},
    {"align"_L1, K::Text},
};
constexpr AttributeInfo kLink[] = {{"action"_L1, K::Action, true}, {"msg"_L1, K::Text}};
constexpr AttributeInfo kButton[] = {
    {"value"_L1, K::Text},    {"action"_L1, K::Action, true}, {"width"_L1, K::Number},
    {"height"_L1, K::Number}, {"back"_L1, K::Texture},        {"fore"_L1, K::Texture},
    {"msg"_L1, K::Text},
};
constexpr AttributeInfo kEdit[] = {
    {"var"_L1, K::Variable}, {"width"_L1, K::Number},  {"height"_L1, K::Number},
    {"type"_L1, K::Text},    {"length"_L1, K::Number},
};
constexpr AttributeInfo kMultiEdit[] = {
    {"var"_L1, K::Variable},
    {"width"_L1, K::Number},
    {"height"_L1, K::Number},
};
constexpr AttributeInfo kComboBox[] = {
    {"var"_L1, K::Variable}, {"width"_L1, K::Number}, {"height"_L1, K::Number},
    {"list"_L1, K::Text},    {"sel"_L1, K::Number},
};

const TagInfo kTags[] = {
    {"html"_L1, Closing::Required, kHtml},
    {"head"_L1, Closing::Optional, none},
    {"title"_L1, Closing::Optional, none},
    {"body"_L1, Closing::Required, kBody},
    {"br"_L1, Closing::Never, none},
    {"br1"_L1, Closing::Never, none},
    {"br2"_L1, Closing::Never, none},
    {"p"_L1, Closing::Optional, none},
    {"center"_L1, Closing::Required, none},
    {"font"_L1, Closing::Required, kFont},
    {"a"_L1, Closing::Required, kLink},
    {"img"_L1, Closing::Never, kImg},
    {"table"_L1, Closing::Required, kTable},
    {"tr"_L1, Closing::Required, kRow},
    {"td"_L1, Closing::Required, kCell},
    {"button"_L1, Closing::Never, kButton},
    {"edit"_L1, Closing::Never, kEdit},
    {"multiedit"_L1, Closing::Optional, kMultiEdit},
    {"combobox"_L1, Closing::Never, kComboBox},
    {"fstring"_L1, Closing::Optional, none},
};

} // namespace

std::span<const TagInfo> tags()
{
    return kTags;
}

const TagInfo *findTag(QStringView name)
{
    for (const TagInfo &tag : kTags) {
        if (tag.name.compare(name, Qt::CaseInsensitive) == 0)
            return &tag;
    }
    return nullptr;
}

bool isWebOnlyTag(QStringView name)
{
    static constexpr QLatin1StringView kWebTags[] = {
        "abbr"_L1,  "address"_L1, "article"_L1, "aside"_L1,  "b"_L1,      "big"_L1,    "blockquote"_L1,
        "caption"_L1, "code"_L1,  "col"_L1,     "colgroup"_L1, "dd"_L1,    "del"_L1,    "div"_L1,
        "dl"_L1,    "dt"_L1,      "em"_L1,      "footer"_L1, "form"_L1,   "frame"_L1,  "h1"_L1,
        "h2"_L1,    "h3"_L1,      "h4"_L1,      "h5"_L1,     "h6"_L1,     "head"_L1,   "header"_L1,
        "hr"_L1,    "i"_L1,       "iframe"_L1,  "input"_L1,  "ins"_L1,    "label"_L1,  "li"_L1,
        "link"_L1,  "meta"_L1,    "nav"_L1,     "ol"_L1,     "option"_L1, "pre"_L1,    "q"_L1,
        "s"_L1,     "script"_L1,  "section"_L1, "select"_L1, "small"_L1,  "span"_L1,   "strike"_L1,
        "strong"_L1, "style"_L1,  "sub"_L1,     "sup"_L1,    "tbody"_L1,  "textarea"_L1, "tfoot"_L1,
        "th"_L1,    "thead"_L1,   "u"_L1,       "ul"_L1,
    };
    for (QLatin1StringView tag : kWebTags) {
        if (tag.compare(name, Qt::CaseInsensitive) == 0)
            return !findTag(name);
    }
    return false;
}

const AttributeInfo *findAttribute(const TagInfo &tag, QStringView name)
{
    for (const AttributeInfo &attribute : tag.attributes) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return &attribute;
    }
    return nullptr;
}

} // namespace Dialect
