#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <array>
#include <optional>

struct FileSearchQuery;

// Tells cheaply that a file cannot hold an occurrence, so that most files of
// a folder are neither decoded nor cut into lines. It never says no where the
// line-by-line search would find something.
//
// Plain ASCII text is looked for in the bytes themselves: every encoding a
// page is read in, but UTF-16, writes ASCII as the same bytes, and bytes from
// 0x80 on never decode to ASCII. Letter case is compared as the editor's
// search compares it, by Unicode case folding, under which only the Kelvin
// sign and the long s fold to ASCII letters: a file in UTF-8 that holds one
// is decoded.
class FilePrefilter
{
public:
    explicit FilePrefilter(const FileSearchQuery &query);

    bool bytesMayMatch(QByteArrayView bytes) const;
    bool textMayMatch(QStringView text) const;

private:
    bool m_inBytes = false;
    bool m_matchCase = false;
    QByteArray m_needle;          // ASCII, lower case unless m_matchCase
    std::array<int, 256> m_skip{}; // Horspool shifts, by folded byte
    QString m_text;               // plain text, looked for in the decoded text
    std::optional<QRegularExpression> m_regex; // over the whole text
};
