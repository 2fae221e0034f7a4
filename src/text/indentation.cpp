/*
 * Finds how a text is indented in one pass: the first character of each line votes for tabs or
 * spaces, and the larger count wins.
 */
#include "indentation.h"

IndentStyle detectIndentStyle(QStringView text)
{
    qsizetype tabs = 0, spaces = 0;
    const qsizetype n = text.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lineStart = true;
            continue;
        }
        if (!lineStart)
            continue;
        // Cleared before the character is judged, so a line votes once at most.
        lineStart = false;
        if (c == u'\t')
            ++tabs;
        else if (c == u' ' && i + 1 < n && text[i + 1] == u' ')
            ++spaces;
    }
    if (tabs > spaces)
        return IndentStyle::Tabs;
    if (spaces > tabs)
        return IndentStyle::Spaces;
    return IndentStyle::Unknown;
}
