#include "pagecheck.h"
#include "check/checkrules.h"
#include "check/findingselection.h"
#include "check/messagetext.h"
#include "check/pagescanner.h"
#include "dialect/bypasscommands.h"
#include "dialect/clientcolours.h"
#include "dialect/clientfonts.h"
#include "dialect/clienttags.h"
#include "dialect/pageactions.h"
#include "dialect/pagefiles.h"
#include "dialect/serverplaceholders.h"
#include "dialect/spelling.h"
#include "dialect/texturecatalog.h"
#include "dialect/texturepackages.h"
#include "text/pagefile.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>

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
    const int shown = countedLength < lower.refusedFrom() ? lower.characters : higher.characters;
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

Severity worse(Severity a, Severity b)
{
    return int(a) < int(b) ? a : b;
}

QString place(int line, int column)
{
    return QString::number(line) + u':' + QString::number(column);
}

// The tag's name as messages write it: in small letters, as the table does.
QString tagText(const ScannedTag &tag)
{
    return shownText(tag.name.toString().toLower());
}

// The client's tags the checks look at by name.
struct KnownTags {
    const Dialect::TagInfo *table = Dialect::findTag(u"table");
    const Dialect::TagInfo *row = Dialect::findTag(u"tr");
    const Dialect::TagInfo *cell = Dialect::findTag(u"td");
    const Dialect::TagInfo *link = Dialect::findTag(u"a");
    const Dialect::TagInfo *font = Dialect::findTag(u"font");
    const Dialect::TagInfo *html = Dialect::findTag(u"html");
    const Dialect::TagInfo *body = Dialect::findTag(u"body");
};

const KnownTags &knownTags()
{
    static const KnownTags tags;
    return tags;
}

// A tag name the client knows that name most likely misspells; empty when none.
QLatin1StringView tagMeant(QStringView name)
{
    QVarLengthArray<QLatin1StringView, 32> names;
    for (const Dialect::TagInfo &tag : Dialect::tags())
        names.append(tag.name);
    return Dialect::likelyMeant(name, std::span<const QLatin1StringView>(names.data(), names.size()));
}

// Whether an unquoted value is really the next attribute, its own value
// missing: "src= width=32" reads "width=32" as the value of src.
const Dialect::AttributeInfo *swallowedAttribute(const Dialect::TagInfo &tag, const ScannedAttribute &a)
{
    const qsizetype equals = a.value.indexOf(u'=');
    if (equals <= 0)
        return nullptr;
    return Dialect::findAttribute(tag, a.value.first(equals));
}

// Sizes in pixels: a number, with a sign (cellspacing=-1) or a % (width=100%)
// that pages also use.
bool isNumber(QStringView value)
{
    QStringView digits = value.trimmed();
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.sliced(1);
    if (digits.endsWith(u'%'))
        digits.chop(1);
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A word with a number that no colour is written like, such as
// "FontColor1": servers replace such words of their pages as they replace
// %name% (a card game writes each card's colour in so).
bool isServerWord(QStringView value)
{
    if (value.size() <= 6 || !value.front().isLetter())
        return false;
    bool digit = false;
    for (const QChar c : value) {
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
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
    explicit PageChecker(const CheckOptions &options) : m_options(options)
    {
        if (!m_options.file.isEmpty() && !m_options.files) {
            m_ownFiles = std::make_unique<PageFiles>();
            m_files = m_ownFiles.get();
        } else {
            m_files = m_options.files;
        }
    }

    void tagFound(const ScannedTag &tag) override
    {
        if (tag.unended)
            add(tag.endLine, tag.endColumn, Severity::Error, CheckRule::Unterminated,
                u"A > is missing here, at the end of <%1%2 ...>: the next tag begins inside it"_s.arg(
                    tag.closing ? u"/"_s : QString(), tagText(tag)));
        const Dialect::TagInfo *info = Dialect::findTag(tag.name);
        if (!info) {
            const QLatin1StringView meant = tagMeant(tag.name);
            const QString slash = tag.closing ? u"/"_s : QString();
            add(tag.line, tag.column, Severity::Warning, CheckRule::UnknownTag,
                meant.isEmpty() ? u"The client does not know the tag <%1%2>"_s.arg(slash, tagText(tag))
                                : u"The client does not know the tag <%1%2>; <%1%3> is meant?"_s.arg(
                                      slash, tagText(tag), meant));
            if (tag.closing)
                m_closedUnknownTags.insert(tagText(tag));
            else if (!tag.selfClosed && tag.attributes.isEmpty() && meant.isEmpty() &&
                     !Dialect::isWebOnlyTag(tag.name))
                m_bareUnknownTags.append({m_findings.size() - 1, tagText(tag)});
            for (const ScannedAttribute &attribute : tag.attributes)
                checkPlaceholders(attribute);
            return;
        }
        if (tag.closing)
            closeTag(tag, info);
        else
            openTag(tag, info);
    }

    void textFound(int line, int column, QStringView text) override
    {
        for (Dialect::PlaceholderAt at = Dialect::nextPlaceholder(text); at.at >= 0;
             at = Dialect::nextPlaceholder(text, at.at + at.name.size() + 2)) {
            // The server may write anything in here, inputs too.
            m_textPlaceholders = true;
            if (!at.braces)
                checkPlaceholder(at.name, line, column + int(at.at));
        }
    }

    void pageEndedInside(const char *what, int line, int column) override
    {
        if (qstrcmp(what, "comment") == 0)
            add(line, column, Severity::Warning, CheckRule::Unterminated,
                u"This comment is never closed with -->: the client hides the rest of the page"_s);
        else
            add(line, column, Severity::Error, CheckRule::Unterminated,
                u"The page ends inside this tag: a > is missing"_s);
    }

    void quoteNotClosed(const ScannedTag &tag, int nextLine, int nextColumn) override
    {
        const ScannedAttribute &attribute = tag.attributes.back();
        const int column = attribute.valueColumn - 1;
        const QString where = place(attribute.valueLine, column);
        add(attribute.valueLine, column, Severity::Error, CheckRule::Unterminated,
            nextLine > 0
                ? u"The quote opened at %1 is not closed: the client reads the value of %2 on to "
                  u"the next quote, at %3"_s.arg(where, shownText(attribute.name.toString().toLower()),
                                                 place(nextLine, nextColumn))
                : u"The quote opened at %1 is not closed: the client reads the value of %2 on to "
                  u"the end of the page"_s.arg(where, shownText(attribute.name.toString().toLower())));
    }

    void finish(const ScanResult &scan)
    {
        for (const OpenTag &open : m_open) {
            add(open.line, open.column, severityOfLeftOpen(open.info), CheckRule::UnclosedTag,
                u"<%1> is never closed"_s.arg(open.info->name));
        }
        // A placeholder in the text may be an input the server writes in.
        if (!m_textPlaceholders) {
            for (const VariableUse &use : m_variableUses) {
                if (!m_inputs.contains(use.name.toLower())) {
                    add(use.line, use.column, Severity::Warning, CheckRule::UndefinedVariable,
                        u"No <edit>, <combobox> or <multiedit> on this page has var=\"%1\": the server "
                        u"receives \"$%1\" as written"_s.arg(use.name));
                }
            }
        }
        markServerPlaceholderTags();
        checkLength(scan);
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding &a, const Finding &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }

    QList<Finding> takeFindings() { return std::move(m_findings); }

private:
    // A bare unknown tag that nothing closes (<msg>) is most likely text the
    // server puts in before it sends the page: a note, not a fault.
    void markServerPlaceholderTags()
    {
        for (const auto &[index, text] : std::as_const(m_bareUnknownTags)) {
            if (m_closedUnknownTags.contains(text))
                continue;
            Finding &finding = m_findings[index];
            finding.severity = Severity::Note;
            finding.message = u"The client does not know the tag <%1>, and nothing closes it: a placeholder "
                              u"the server replaces before it sends the page?"_s.arg(text);
        }
    }

    Finding &add(int line, int column, Severity severity, QLatin1StringView rule, QString message)
    {
        m_findings.append({line, column, severity, rule, std::move(message), {}});
        return m_findings.back();
    }

    // Where the character at offset of a value lies: values that span lines
    // hold their line breaks.
    static std::pair<int, int> positionIn(const ScannedAttribute &attribute, qsizetype offset)
    {
        const QStringView before = attribute.value.first(std::min(offset, attribute.value.size()));
        const qsizetype breaks = before.count(u'\n');
        if (breaks == 0)
            return {attribute.valueLine, attribute.valueColumn + int(offset)};
        return {attribute.valueLine + int(breaks), int(offset - before.lastIndexOf(u'\n'))};
    }

    // value "Delete All" and width 90: without the "=", what was meant as the
    // value is read as attribute names ("Delete and All", "90") and value
    // stays empty. Answers how many of the tag's attributes from index were
    // meant as the value of the one before (0 when none).
    static qsizetype meantAsValue(const ScannedTag &tag, const Dialect::TagInfo &info, qsizetype index)
    {
        if (index == 0 || index >= tag.attributes.size())
            return 0;
        const ScannedAttribute &previous = tag.attributes[index - 1];
        const QStringView first = tag.attributes[index].name;
        if (previous.hasValue)
            return 0;
        if (first.startsWith(u'"') || first.startsWith(u'\'')) {
            const QChar quote = first.front();
            const auto closesQuote = [&](qsizetype i) {
                const QStringView word = tag.attributes[i].name;
                return word.endsWith(quote) && (i > index || word.size() > 1);
            };
            qsizetype end = index;
            while (!closesQuote(end) && end + 1 < tag.attributes.size())
                ++end;
            return end - index + 1;
        }
        // An attribute that takes a value, then a word that is no attribute.
        const Dialect::AttributeInfo *known = Dialect::findAttribute(info, previous.name);
        if (!known || known->kind == Dialect::ValueKind::Flag || tag.attributes[index].hasValue ||
            Dialect::findAttribute(info, first))
            return 0;
        return 1;
    }

    // Reported once, at what was meant as the value.
    void valueWithoutEquals(const ScannedTag &tag, qsizetype index, qsizetype words)
    {
        QStringList meantWords;
        for (qsizetype i = index; i < index + words; ++i)
            meantWords.append(shownText(tag.attributes[i].name));
        const ScannedAttribute &meant = tag.attributes[index];
        const QString before = shownText(tag.attributes[index - 1].name.toString().toLower());
        add(meant.line, meant.column, Severity::Warning, CheckRule::UnknownAttribute,
            u"A \"=\" is missing between %1 and %2: %1 is left empty, and the client reads %2 as unknown "
            u"attributes"_s.arg(before, meantWords.join(u' ')));
    }

    void openTag(const ScannedTag &tag, const Dialect::TagInfo *info)
    {
        const KnownTags &known = knownTags();
        // "<a>" with nothing in it while a link is open: "</a>" was meant.
        if (info == known.link && tag.attributes.isEmpty() && isOpen(known.link)) {
            const OpenTag &link = m_open[lastOpen(known.link)];
            add(tag.line, tag.column, Severity::Warning, CheckRule::MissingAttribute,
                u"<a> has no action, and the <a> of line %1 is still open: </a> is meant?"_s.arg(link.line))
                .notes.append({link.line, link.column, u"the <a> opened here"_s});
            ScannedTag closing = tag;
            closing.closing = true;
            closeTag(closing, info);
            return;
        }
        checkAttributes(tag, *info);
        checkPlacement(tag, info);
        if (info->closing != Dialect::Closing::Required)
            return;
        if (tag.selfClosed && info == known.link) {
            // Reported once here; an unclosed-tag finding on top would say the same.
            add(tag.line, tag.column, Severity::Error, CheckRule::SelfClosedLink,
                u"<a ... /> does not end the link: everything after it becomes part of the link; "
                u"close it with </a>"_s);
            return;
        }
        m_open.append({info, tag.line, tag.column});
        m_closedEarly.clear();
    }

    void checkAttributes(const ScannedTag &tag, const Dialect::TagInfo &info)
    {
        for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
            const ScannedAttribute &attribute = tag.attributes[i];
            checkPlaceholders(attribute);
            if (const qsizetype taken = meantAsValue(tag, info, i)) {
                valueWithoutEquals(tag, i, taken);
                i += taken - 1;
                continue;
            }
            const Dialect::AttributeInfo *known = Dialect::findAttribute(info, attribute.name);
            if (!known) {
                add(attribute.line, attribute.column, Severity::Warning, CheckRule::UnknownAttribute,
                    u"The client does not know the attribute %1 of <%2>"_s.arg(
                        shownText(attribute.name.toString().toLower()), info.name));
                continue;
            }
            // A word again without a value is no second value: "border="1" border color=..." is a
            // bordercolor written apart, which the unknown attribute after it tells.
            bool again = false;
            for (qsizetype before = 0; before < i && !again; ++before) {
                const ScannedAttribute &first = tag.attributes[before];
                again = first.name.compare(attribute.name, Qt::CaseInsensitive) == 0;
                if (again && attribute.hasValue) {
                    add(attribute.line, attribute.column, Severity::Warning, CheckRule::DuplicateAttribute,
                        u"<%1> has %2 twice: the client takes one of them"_s.arg(info.name, known->name))
                        .notes.append({first.line, first.column, u"%1 first given here"_s.arg(known->name)});
                    break;
                }
            }
            // Its value missing is said with the words meant as it.
            if (!(again && !attribute.hasValue) && !meantAsValue(tag, info, i + 1))
                checkValue(info, *known, attribute);
        }
        for (const Dialect::AttributeInfo &attribute : info.attributes) {
            if (attribute.required && !tag.attribute(attribute.name))
                add(tag.line, tag.column, Severity::Warning, CheckRule::MissingAttribute,
                    attribute.kind == Dialect::ValueKind::Action
                        ? u"<%1> has no action: a click sends nothing"_s.arg(info.name)
                        : u"<%1> has no %2: the client shows nothing"_s.arg(info.name, attribute.name));
        }
    }

    // The value's own rule, when it has none: <img src=>, <td width>.
    void valueMissing(const Dialect::TagInfo &info, const Dialect::AttributeInfo &known,
                      const ScannedAttribute &attribute)
    {
        const int line = attribute.hasValue ? attribute.valueLine : attribute.line;
        const int column = attribute.hasValue ? attribute.valueColumn : attribute.column;
        switch (known.kind) {
        case Dialect::ValueKind::Action:
            if (attribute.hasValue) // action="": a label, a column header, the current tab
                add(line, column, Severity::Note, CheckRule::EmptyAction,
                    u"The action is empty: a click sends nothing"_s);
            else
                add(line, column, Severity::Warning, CheckRule::EmptyAction,
                    u"action has no value: a click sends nothing"_s);
            break;
        case Dialect::ValueKind::Number:
            add(line, column, Severity::Warning, CheckRule::Number,
                u"%1 of <%2> has no value: write a number of pixels"_s.arg(known.name, info.name));
            break;
        case Dialect::ValueKind::Colour:
            add(line, column, Severity::Warning, CheckRule::Colour,
                u"%1 has no value: write RRGGBB or LEVEL"_s.arg(known.name));
            break;
        case Dialect::ValueKind::FontName:
            add(line, column, Severity::Warning, CheckRule::UnknownFont,
                u"name of <font> has no value: the client's fonts are %1"_s.arg(fontList()));
            break;
        case Dialect::ValueKind::Texture:
            // back="" and fore="" make a button of the cell's background,
            // background="" a cell without one; <img src=""> shows nothing.
            if (known.required)
                add(line, column, Severity::Warning, CheckRule::MissingAttribute,
                    u"%1 of <%2> has no value: the client shows nothing"_s.arg(known.name, info.name));
            break;
        case Dialect::ValueKind::Variable:
            add(line, column, Severity::Warning, CheckRule::MissingAttribute,
                u"var of <%1> has no value: the server cannot tell this input from the others"_s.arg(
                    info.name));
            break;
        case Dialect::ValueKind::Flag:
        case Dialect::ValueKind::Text:
            break;
        }
    }

    static QString fontList()
    {
        QStringList names;
        for (const Dialect::ClientFont &font : Dialect::fonts())
            names.append(font.name);
        return names.join(u", "_s);
    }

    void checkValue(const Dialect::TagInfo &info, const Dialect::AttributeInfo &known,
                    const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        if (known.kind == Dialect::ValueKind::Flag || known.kind == Dialect::ValueKind::Text)
            return;
        if (value.trimmed().isEmpty()) {
            valueMissing(info, known, attribute);
            return;
        }
        if (const Dialect::AttributeInfo *next = swallowedAttribute(info, attribute)) {
            add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::MissingAttribute,
                u"%1= has no value: the client reads %2 as its value, and no %3"_s.arg(
                    known.name, shownText(value), next->name));
            return;
        }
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
        case Dialect::ValueKind::Number:
            if (!isNumber(value) && !Dialect::hasServerPlaceholder(value))
                add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::Number,
                    u"%1=\"%2\" is no number: the client reads a number of pixels"_s.arg(known.name,
                                                                                         shownText(value)));
            break;
        case Dialect::ValueKind::FontName:
            if (!Dialect::isFontName(value.trimmed()) && !Dialect::hasServerPlaceholder(value))
                add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::UnknownFont,
                    u"The client has no font \"%1\": its fonts are %2"_s.arg(shownText(value), fontList()));
            break;
        case Dialect::ValueKind::Variable: {
            const QString folded = value.toString().toLower();
            const auto previous = m_inputs.constFind(folded);
            if (previous != m_inputs.cend()) {
                add(attribute.valueLine, attribute.valueColumn, Severity::Warning,
                    CheckRule::DuplicateVariable,
                    u"The input of line %1 already has var=\"%2\": the server receives one of them"_s.arg(
                        QString::number(*previous), shownText(value)));
            } else {
                m_inputs.insert(folded, attribute.line);
            }
            break;
        }
        case Dialect::ValueKind::Flag:
        case Dialect::ValueKind::Text:
            break;
        }
    }

    bool isOpen(const Dialect::TagInfo *info) const { return lastOpen(info) >= 0; }

    qsizetype lastOpen(const Dialect::TagInfo *info) const
    {
        for (qsizetype at = m_open.size() - 1; at >= 0; --at) {
            if (m_open[at].info == info)
                return at;
        }
        return -1;
    }

    // Rows belong in a table and cells in a row: the client drops or
    // misplaces them elsewhere. The nearest open table part tells where a
    // row or cell stands. Pieces of pages that servers write into a table of
    // another page (no <html> or <body>) are taken as they are.
    void checkPlacement(const ScannedTag &tag, const Dialect::TagInfo *info)
    {
        const KnownTags &known = knownTags();
        if (info == known.html || info == known.body)
            m_wholePage = true;
        if (info == known.table)
            m_toldOutsideTable = false;
        if ((info != known.row && info != known.cell) || !m_wholePage)
            return;
        const OpenTag *nearest = nullptr;
        for (qsizetype at = m_open.size() - 1; at >= 0 && !nearest; --at) {
            const Dialect::TagInfo *open = m_open[at].info;
            if (open == known.table || open == known.row || open == known.cell)
                nearest = &m_open[at];
        }
        const Dialect::TagInfo *wanted = info == known.row ? known.table : known.row;
        if (nearest && nearest->info == wanted)
            return;
        // Once for each table part they stand in wrongly, and once for those
        // outside any table up to the next table: one fault, one finding.
        if (nearest) {
            const std::pair<int, int> where{nearest->line, nearest->column};
            if (m_toldIn.contains(where))
                return;
            m_toldIn.append(where);
        }
        QString message;
        if (!nearest) {
            if (m_toldOutsideTable)
                return;
            m_toldOutsideTable = true;
            message = u"<%1> stands outside a table: rows and cells belong in a <table>"_s.arg(info->name);
        } else if (info == known.cell && nearest->info == known.table) {
            message = u"<td> stands in the <table> of line %1 outside a <tr>: cells belong in rows"_s.arg(
                nearest->line);
        } else {
            message =
                u"<%1> stands in the <%2> of line %3, which is not closed: <%1> belongs in a <%4>"_s.arg(
                    info->name, nearest->info->name, QString::number(nearest->line), wanted->name);
        }
        Finding &finding = add(tag.line, tag.column, Severity::Warning, CheckRule::MisplacedTag, message);
        if (nearest)
            finding.notes.append(
                {nearest->line, nearest->column, u"the <%1> opened here"_s.arg(nearest->info->name)});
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
        const qsizetype at = lastOpen(info);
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
        if (at < m_open.size() - 1) {
            // One finding for the closing tag, however many it leaves open.
            Severity severity = Severity::Note;
            QStringList inner;
            for (qsizetype i = at + 1; i < m_open.size(); ++i) {
                severity = worse(severity, severityOfLeftOpen(m_open[i].info));
                inner.append(u"<%1> of line %2"_s.arg(m_open[i].info->name, QString::number(m_open[i].line)));
                m_closedEarly.append(m_open[i].info);
            }
            const OpenTag &matching = m_open[at];
            Finding &finding = add(tag.line, tag.column, severity, CheckRule::MisnestedTag,
                                   u"</%1> closes the <%1> of line %2 while %3 inside it %4 still open"_s.arg(
                                       info->name, QString::number(matching.line), inner.join(u", "_s),
                                       inner.size() == 1 ? u"is"_s : u"are"_s));
            finding.notes.append({matching.line, matching.column, u"the <%1> opened here"_s.arg(info->name)});
            for (qsizetype i = at + 1; i < m_open.size(); ++i)
                finding.notes.append({m_open[i].line, m_open[i].column,
                                      u"the <%1> left open here"_s.arg(m_open[i].info->name)});
        }
        m_open.resize(at);
    }

    void checkColour(const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        if (Dialect::hasServerPlaceholder(value) || isServerWord(value))
            return;
        QString message;
        switch (Dialect::readColour(value)) {
        case Dialect::ColourReading::Valid:
            return;
        case Dialect::ColourReading::NumberSign:
            message = u"The client does not read \"%1\": write the colour without # (\"%2\")"_s.arg(
                shownText(value), shownText(value.mid(1)));
            break;
        case Dialect::ColourReading::UnknownName:
            message =
                u"The client knows no colour named \"%1\": write RRGGBB or LEVEL"_s.arg(shownText(value));
            break;
        case Dialect::ColourReading::Malformed:
            message =
                u"The client cannot read the colour \"%1\": write RRGGBB or LEVEL"_s.arg(shownText(value));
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
        else if (!textures->knowsUserTextures() && !textures->hasPackage(package) &&
                 !m_options.ownTexturePackages.contains(package, Qt::CaseInsensitive))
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
        if (action.missingCommand) {
            add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::EmptyAction,
                u"%1 with no command: a click sends nothing"_s.arg(Dialect::actionKeyword(action.kind)));
            return;
        }
        switch (action.kind) {
        case Dialect::ActionKind::Unknown:
            add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::UnknownAction,
                u"\"%1\" is none of bypass, bypass -h, link, url and Write: a click sends nothing"_s.arg(
                    shownText(value.trimmed())));
            return;
        case Dialect::ActionKind::Bypass:
        case Dialect::ActionKind::BypassHidden:
            checkBypass(attribute, action);
            checkTarget(attribute, action);
            break;
        case Dialect::ActionKind::Link:
            checkTarget(attribute, action);
            break;
        default:
            break;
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

    void checkBypass(const ScannedAttribute &attribute, const Dialect::PageAction &action)
    {
        using Problem = Dialect::BypassCommandProblem;
        const Problem problem = Dialect::checkBypassCommand(action.command);
        if (problem.kind == Problem::Kind::None)
            return;
        const qsizetype commandAt = std::max<qsizetype>(0, attribute.value.indexOf(action.command));
        const auto [line, column] = positionIn(attribute, commandAt + problem.at);
        QString message;
        switch (problem.kind) {
        case Problem::Kind::Misspelt:
            message = u"Servers know no command \"%1\": \"%2\" is meant?"_s.arg(shownText(problem.written),
                                                                                problem.meant);
            break;
        case Problem::Kind::KeywordTwice:
            message = u"\"%1\" is written twice: the server receives \"%2\" as the command and knows it "
                      u"not"_s.arg(Dialect::actionKeyword(action.kind), shownText(action.command));
            break;
        case Problem::Kind::NpcPrefix:
            message = u"npc_%objectId% is followed by \"_\" and the command (npc_%objectId%_Chat 1): the "
                      u"server finds no command in \"%1\""_s.arg(shownText(problem.written));
            break;
        case Problem::Kind::None:
            return;
        }
        add(line, column, Severity::Warning, CheckRule::UnknownBypass, message);
    }

    void checkTarget(const ScannedAttribute &attribute, const Dialect::PageAction &action)
    {
        if (!m_files)
            return;
        const Dialect::ActionTarget target = Dialect::findActionTarget(action, m_options.file, *m_files);
        if (target.state != Dialect::ActionTarget::State::Missing)
            return;
        add(attribute.valueLine, attribute.valueColumn, Severity::Warning, CheckRule::BrokenLink,
            action.kind == Dialect::ActionKind::Link ||
                    !action.command.contains("_Chat"_L1, Qt::CaseInsensitive)
                ? u"The datapack has no page %1: the server answers the click with nothing"_s.arg(
                      shownText(target.wanted))
                : u"No page %1 beside this one or in the html folders of the datapack: the server answers "
                  u"the click with nothing"_s.arg(shownText(target.wanted)));
    }

    // %name% in a value: servers replace the names they know, as spelled.
    void checkPlaceholders(const ScannedAttribute &attribute)
    {
        const QStringView value = attribute.value;
        for (Dialect::PlaceholderAt at = Dialect::nextPlaceholder(value); at.at >= 0;
             at = Dialect::nextPlaceholder(value, at.at + at.name.size() + 2)) {
            if (at.braces)
                continue;
            const auto [line, column] = positionIn(attribute, at.at);
            checkPlaceholder(at.name, line, column);
        }
    }

    void checkPlaceholder(QStringView name, int line, int column)
    {
        const QLatin1StringView meant = Dialect::placeholderMeant(name);
        if (meant.isEmpty())
            return;
        add(line, column, Severity::Warning, CheckRule::UnknownPlaceholder,
            u"No server fills in %%1%: %%2% is meant?"_s.arg(shownText(name), meant));
    }

    void checkLength(const ScanResult &scan)
    {
        const Dialect::PageLimit &lower = Dialect::lowerLimit(m_options.pageKind);
        const Dialect::PageLimit &higher = Dialect::higherLimit(m_options.pageKind);
        const bool overHigher = scan.countedLength >= higher.refusedFrom();
        if (!overHigher && scan.countedLength < lower.refusedFrom())
            return;
        const Dialect::PageLimit &limit = overHigher ? higher : lower;
        const ScanResult::Position at = scan.marks[overHigher ? 1 : 0];
        add(at.line, at.column, overHigher ? Severity::Error : Severity::Warning, CheckRule::PageLength,
            u"The page counts %1 characters without comments; from here on, %2 servers %3"_s.arg(
                groupedNumber(scan.countedLength), limit.family, limit.whatHappens));
    }

    const CheckOptions &m_options;
    std::unique_ptr<PageFiles> m_ownFiles;
    const PageFiles *m_files = nullptr;
    QList<Finding> m_findings;
    QList<std::pair<qsizetype, QString>> m_bareUnknownTags; // their finding, their shown name
    QSet<QString> m_closedUnknownTags;  // lower-case names
    QVarLengthArray<OpenTag, 16> m_open;
    QVarLengthArray<const Dialect::TagInfo *, 4> m_closedEarly;
    QHash<QString, int> m_inputs; // lower-case var: line
    QList<VariableUse> m_variableUses;
    bool m_textPlaceholders = false;
    bool m_wholePage = false;        // an <html> or <body> came
    bool m_toldOutsideTable = false; // of a row or cell outside any table, since the last table
    QVarLengthArray<std::pair<int, int>, 4> m_toldIn; // the table parts that rows or cells stand in wrongly
};

} // namespace

PageCheckResult checkPage(const QStringList &lines, const CheckOptions &options)
{
    PageChecker checker(options);
    const QList<qsizetype> marks = {Dialect::lowerLimit(options.pageKind).refusedFrom(),
                                    Dialect::higherLimit(options.pageKind).refusedFrom()};
    const ScanResult scan = scanPage(lines, checker, marks, options.lineBreaks);
    checker.finish(scan);
    return {checker.takeFindings(), scan.countedLength};
}

PageCheckResult checkPageAsSelected(const PageText &page, CheckOptions options,
                                    const FindingSelection &selection)
{
    options.ownTexturePackages = selection.ownTexturePackages;
    options.lineBreaks = page.breaks;
    PageCheckResult result = checkPage(page.lines, options);
    if (!result.findings.isEmpty())
        result.findings = selectFindings(page.lines, std::move(result.findings), selection);
    return result;
}
