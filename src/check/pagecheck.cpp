#include "pagecheck.h"
#include "check/checkrules.h"
#include "check/pagescanner.h"
#include "dialect/clientcolours.h"
#include "dialect/clienttags.h"
#include "dialect/pageactions.h"
#include "dialect/serverplaceholders.h"
#include "dialect/texturecatalog.h"
#include "dialect/texturepackages.h"

#include <QVarLengthArray>
#include <algorithm>

using namespace Qt::StringLiterals;

QLatin1StringView severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error"_L1;
    case Severity::Warning:
        return "warning"_L1;
    case Severity::Note:
        return "note"_L1;
    }
    return {};
}

QString groupedNumber(qsizetype number)
{
    QString digits = QString::number(number < 0 ? -number : number);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return number < 0 ? u'-' + digits : digits;
}

QString pageLengthStatus(qsizetype countedLength, Dialect::PageKind kind)
{
    const Dialect::PageLimit &lower = Dialect::lowerLimit(kind);
    const Dialect::PageLimit &higher = Dialect::higherLimit(kind);
    const int shown = countedLength < lower.refusedFrom ? lower.characters : higher.characters;
    return groupedNumber(countedLength) + u" / "_s + groupedNumber(shown);
}

namespace {

// How bad it is to leave a container open: a table part left open breaks the
// client's layout, an open <font>, <center> or <a> reaches into what follows,
// and a missing </body> or </html> changes nothing that shows.
Severity severityOfLeftOpen(const Dialect::TagInfo *tag)
{
    if (tag->name == "table"_L1 || tag->name == "tr"_L1 || tag->name == "td"_L1)
        return Severity::Error;
    if (tag->name == "body"_L1 || tag->name == "html"_L1)
        return Severity::Note;
    return Severity::Warning;
}

struct OpenTag {
    const Dialect::TagInfo *info;
    int line, column;
};

struct VariableUse {
    QString name;
    int line, column;
};

class PageChecker : public PageScanHandler
{
public:
    explicit PageChecker(const CheckOptions &options) : m_options(options) {}

    void tagFound(const ScannedTag &tag) override
    {
        const Dialect::TagInfo *info = Dialect::findTag(tag.name);
        if (!info) {
            add(tag.line, tag.column, Severity::Warning, CheckRule::UnknownTag,
                u"The client does not know the tag <%1%2>"_s.arg(tag.closing ? u"/"_s : QString(),
                                                                 tag.name.toString().toLower()));
            return;
        }
        if (tag.closing)
            closeTag(tag, info);
        else
            openTag(tag, info);
    }

    void pageEndedInside(const char *what, int line, int column) override
    {
        if (qstrcmp(what, "comment") == 0)
            add(line, column, Severity::Warning, CheckRule::Unterminated,
                u"This comment is never closed with -->: the client hides the rest of the page"_s);
        else
            add(line, column, Severity::Error, CheckRule::Unterminated,
                u"The page ends inside this tag: a quote or > is missing"_s);
    }

    void finish(const ScanResult &scan)
    {
        for (const OpenTag &open : m_open) {
            add(open.line, open.column, severityOfLeftOpen(open.info), CheckRule::UnclosedTag,
                u"<%1> is never closed"_s.arg(open.info->name));
        }
        for (const VariableUse &use : m_variableUses) {
            if (!m_inputs.contains(use.name.toLower())) {
                add(use.line, use.column, Severity::Warning, CheckRule::UndefinedVariable,
                    u"No <edit>, <combobox> or <multiedit> on this page has var=\"%1\": the server receives "
                    u"\"$%1\" as written"_s.arg(use.name));
            }
        }
        checkLength(scan);
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding &a, const Finding &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }

    QList<Finding> takeFindings() { return std::move(m_findings); }

private:
    void add(int line, int column, Severity severity, QLatin1StringView rule, QString message)
    {
        m_findings.append({line, column, severity, rule, std::move(message)});
    }

    // value "Delete All": without the "=", the quoted words are read as
    // attribute names ("Delete and All") and value stays empty. Reported once,
    // at the opening quote, as what it is. Answers how many of the tag's
    // attributes from index the quoted text takes up (0 when it is none).
    qsizetype valueWithoutEquals(const ScannedTag &tag, qsizetype index)
    {
        const QStringView first = tag.attributes[index].name;
        if (index == 0 || tag.attributes[index - 1].hasValue ||
            !(first.startsWith(u'"') || first.startsWith(u'\'')))
            return 0;
        const QChar quote = first.front();
        const auto closesQuote = [&](qsizetype i) {
            const QStringView word = tag.attributes[i].name;
            return word.endsWith(quote) && (i > index || word.size() > 1);
        };
        qsizetype end = index;
        while (!closesQuote(end) && end + 1 < tag.attributes.size())
            ++end;
        QStringList words;
        for (qsizetype i = index; i <= end; ++i)
            words.append(tag.attributes[i].name.toString());
        const ScannedAttribute &quoted = tag.attributes[index];
        const QString before = tag.attributes[index - 1].name.toString().toLower();
        add(quoted.line, quoted.column, Severity::Warning, CheckRule::UnknownAttribute,
            u"A \"=\" is missing between %1 and %2: %1 is left empty, and the client reads "
            u"the quoted words as unknown attributes"_s.arg(before, words.join(u' ')));
        return end - index + 1;
    }

    void openTag(const ScannedTag &tag, const Dialect::TagInfo *info)
    {
        for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
            if (const qsizetype taken = valueWithoutEquals(tag, i)) {
                i += taken - 1;
                continue;
            }
            const ScannedAttribute &attribute = tag.attributes[i];
            const Dialect::AttributeInfo *known = Dialect::findAttribute(*info, attribute.name);
            if (!known) {
                add(attribute.line, attribute.column, Severity::Warning, CheckRule::UnknownAttribute,
                    u"The client does not know the attribute %1 of <%2>"_s.arg(
                        attribute.name.toString().toLower(), info->name));
                continue;
            }
            checkValue(*known, attribute);
        }
        if (info->closing != Dialect::Closing::Required)
            return;
        if (tag.selfClosed && info->name == "a"_L1) {
            // Reported once here; an unclosed-tag finding on top would say the same.
            add(tag.line, tag.column, Severity::Error, CheckRule::SelfClosedLink,
                u"<a ... /> does not end the link: everything after it becomes part of the link; "
                u"close it with </a>"_s);
            return;
        }
        m_open.append({info, tag.line, tag.column});
        m_closedEarly.clear();
    }

    void closeTag(const ScannedTag &tag, const Dialect::TagInfo *info)
    {
        if (info->closing == Dialect::Closing::Optional)
            return;
        if (info->closing == Dialect::Closing::Never) {
            add(tag.line, tag.column, Severity::Warning, CheckRule::StrayClosingTag,
                u"</%1> closes nothing: <%1> stands alone"_s.arg(info->name));
            return;
        }
        qsizetype at = m_open.size() - 1;
        while (at >= 0 && m_open[at].info != info)
            --at;
        if (at < 0) {
            // The closing tag of an element that a closing tag just before
            // ended out of order: that finding already said it.
            const qsizetype early = m_closedEarly.indexOf(info);
            if (early >= 0) {
                m_closedEarly.remove(early);
                return;
            }
            add(tag.line, tag.column, Severity::Warning, CheckRule::StrayClosingTag,
                u"</%1> closes nothing: no <%1> is open here"_s.arg(info->name));
            return;
        }
        for (qsizetype inner = m_open.size() - 1; inner > at; --inner) {
            const OpenTag &open = m_open[inner];
            m_closedEarly.append(open.info);
            add(tag.line, tag.column, severityOfLeftOpen(open.info), CheckRule::MisnestedTag,
                u"</%1> closes <%1> of line %2 while <%3> of line %4 is still open"_s.arg(
                    info->name, QString::number(m_open[at].line), open.info->name,
                    QString::number(open.line)));
        }
        m_open.resize(at);
    }

    void checkValue(const Dialect::AttributeInfo &known, const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        switch (known.kind) {
        case Dialect::ValueKind::Colour:
            checkColour(attribute);
            break;
        case Dialect::ValueKind::Texture:
            checkTexture(attribute);
            break;
        case Dialect::ValueKind::Action:
            checkAction(attribute);
            break;
        case Dialect::ValueKind::Variable: {
            if (value.isEmpty())
                break;
            const QString folded = value.toString().toLower();
            const auto previous = m_inputs.constFind(folded);
            if (previous != m_inputs.cend()) {
                add(attribute.valueLine, attribute.valueColumn, Severity::Warning,
                    CheckRule::DuplicateVariable,
                    u"The input of line %1 already has var=\"%2\": the server receives one of them"_s.arg(
                        QString::number(*previous), value.toString()));
            } else {
                m_inputs.insert(folded, attribute.line);
            }
            break;
        }
        default:
            break;
        }
    }

    void checkColour(const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        if (Dialect::hasServerPlaceholder(value))
            return;
        QString message;
        switch (Dialect::readColour(value)) {
        case Dialect::ColourReading::Valid:
            return;
        case Dialect::ColourReading::NumberSign:
            message = u"The client does not read \"%1\": write the colour without # (\"%2\")"_s.arg(
                value.toString(), value.mid(1).toString());
            break;
        case Dialect::ColourReading::UnknownName:
            message =
                u"The client knows no colour named \"%1\": write RRGGBB or LEVEL"_s.arg(value.toString());
            break;
        case Dialect::ColourReading::Malformed:
            message =
                u"The client cannot read the colour \"%1\": write RRGGBB or LEVEL"_s.arg(value.toString());
            break;
        }
        add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::Colour, message);
    }

    // Without the user's client or textures folder, only a package that the
    // client is not known to have is worth a word: the program's own few
    // pictures say nothing about what the client holds.
    void checkTexture(const ScannedAttribute &attribute)
    {
        const TextureCatalog *textures = m_options.textures;
        const QStringView value = attribute.value;
        if (!textures || value.isEmpty() || Dialect::hasServerPlaceholder(value))
            return;
        const QStringView package = Dialect::texturePackageOf(value);
        QString message;
        if (package.isEmpty())
            message =
                u"\"%1\" is no texture name: the client names textures package.name"_s.arg(value.toString());
        else if (!textures->knowsUserTextures() && !textures->hasPackage(package))
            message = u"\"%1\" is not a package the client is known to have"_s.arg(package.toString());
        else if (!textures->knowsUserTextures() || textures->contains(value))
            return;
        else if (!textures->hasPackage(package))
            message = u"The client has no texture package \"%1\""_s.arg(package.toString());
        else if (textures->hasClient())
            message = u"The client has no texture \"%1\""_s.arg(value.toString());
        else
            message = u"The client textures folder has no texture \"%1\""_s.arg(value.toString());
        add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::MissingTexture,
            message);
    }

    void checkAction(const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        const Dialect::PageAction action = Dialect::parseAction(value);
        if (action.kind == Dialect::ActionKind::Empty) {
            add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::EmptyAction,
                u"The action is empty: a click sends nothing"_s);
            return;
        }
        if (action.kind == Dialect::ActionKind::Unknown) {
            add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::UnknownAction,
                u"\"%1\" is neither bypass, bypass -h nor link: a click sends nothing"_s.arg(
                    value.trimmed().toString()));
            return;
        }
        // $name: the value of the input whose var is name.
        int line = attribute.valueLine, column = attribute.valueColumn;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == u'\n') {
                ++line;
                column = 1;
                continue;
            }
            if (c == u'$') {
                qsizetype end = i + 1;
                while (end < value.size() && (value[end].isLetterOrNumber() || value[end] == u'_'))
                    ++end;
                if (end > i + 1)
                    m_variableUses.append({value.sliced(i + 1, end - i - 1).toString(), line, column});
            }
            ++column;
        }
    }

    void checkLength(const ScanResult &scan)
    {
        const Dialect::PageLimit &lower = Dialect::lowerLimit(m_options.pageKind);
        const Dialect::PageLimit &higher = Dialect::higherLimit(m_options.pageKind);
        const bool overHigher = scan.countedLength >= higher.characters;
        if (!overHigher && scan.countedLength < lower.characters)
            return;
        const Dialect::PageLimit &limit = overHigher ? higher : lower;
        const ScanResult::Position at = scan.marks[overHigher ? 1 : 0];
        add(at.line, at.column, overHigher ? Severity::Error : Severity::Warning, CheckRule::PageLength,
            u"The page counts %1 characters without comments; from here on, %2 servers %3"_s.arg(
                groupedNumber(scan.countedLength), limit.family, limit.whatHappens));
    }

    const CheckOptions &m_options;
    QList<Finding> m_findings;
    QVarLengthArray<OpenTag, 16> m_open;
    QVarLengthArray<const Dialect::TagInfo *, 4> m_closedEarly;
    QHash<QString, int> m_inputs; // lower-case var: line
    QList<VariableUse> m_variableUses;
};

} // namespace

PageCheckResult checkPage(const QStringList &lines, const CheckOptions &options)
{
    PageChecker checker(options);
    const QList<qsizetype> marks = {Dialect::lowerLimit(options.pageKind).refusedFrom,
                                    Dialect::higherLimit(options.pageKind).refusedFrom};
    const ScanResult scan = scanPage(lines, checker, marks);
    checker.finish(scan);
    return {checker.takeFindings(), scan.countedLength};
}
