/*
 * Serves 1-based lines of the editor widget as text, without the CR or LF characters at their end.
 */
#include "scintillalines.h"

#include <Qsci/qsciscintilla.h>

int ScintillaLines::lineCount() const
{
    return editor_->lines();
}

QString ScintillaLines::lineText(int line) const
{
    QString text = editor_->text(line - 1);
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r'))
        --end;
    text.truncate(end);
    return text;
}
