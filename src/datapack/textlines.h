#pragma once

#include <QStringView>

// Walks the lines of a text as the editor cuts them (CR LF, CR, LF), with the
// break each one ends with, so that a text can be rebuilt around changed
// lines with its own breaks.
class TextLines
{
public:
    explicit TextLines(QStringView text) : m_text(text) {}

    // The next line and its break; false at the end. A text that ends with a
    // break has no empty line after it.
    bool next(QStringView *line, QStringView *lineBreak)
    {
        const qsizetype n = m_text.size();
        if (m_at >= n)
            return false;
        qsizetype end = m_at;
        while (end < n && m_text[end] != u'\n' && m_text[end] != u'\r')
            ++end;
        qsizetype after = end;
        if (after < n)
            after += (m_text[after] == u'\r' && after + 1 < n && m_text[after + 1] == u'\n') ? 2 : 1;
        *line = m_text.mid(m_at, end - m_at);
        *lineBreak = m_text.mid(end, after - end);
        m_at = after;
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};
