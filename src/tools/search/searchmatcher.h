#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// One occurrence of the search text in a line.
struct LineMatch {
    int start = 0;
    int length = 0;
    QRegularExpressionMatch regexMatch; // set by the regular-expression matcher
    int end() const { return start + length; }
};

// Finds the occurrences of the search text in one line and builds the text
// that replaces one of them. Occurrences never overlap and are returned from
// left to right; only a regular expression finds empty ones (^, $).
class SearchMatcher
{
public:
    virtual ~SearchMatcher() = default;
    virtual QList<LineMatch> findAll(QStringView line) const = 0;
    virtual QString replacementFor(const LineMatch &match, const QString &replaceText) const = 0;
};

// Literal text, case-insensitive unless matchCase; with wholeWord an
// occurrence counts only between word breaks (see isWordBreakChar) or the
// line's ends.
class PlainMatcher : public SearchMatcher
{
public:
    PlainMatcher(const QString &text, bool matchCase, bool wholeWord);
    QList<LineMatch> findAll(QStringView line) const override;
    QString replacementFor(const LineMatch &match, const QString &replaceText) const override;

private:
    QString m_text;
    Qt::CaseSensitivity m_cs;
    bool m_wholeWord;
};

// A regular expression applied to one line at a time (so ^ and $ are the
// line's ends), case-insensitive unless matchCase. Letters are Unicode's:
// \w, \b and the letter case cover Cyrillic and other scripts too. The replacement expands
// group references of the match as it was found in its line, so look-behind
// and look-ahead keep their context (see expandReplacement).
class RegexMatcher : public SearchMatcher
{
public:
    RegexMatcher(const QString &pattern, bool matchCase);
    bool isValid() const { return m_re.isValid(); }
    QString errorString() const { return m_re.errorString(); }
    // The matches refer to the line's characters: keep the line alive until
    // their replacements have been built.
    QList<LineMatch> findAll(QStringView line) const override;
    QString replacementFor(const LineMatch &match, const QString &replaceText) const override;

private:
    QRegularExpression m_re;
};
