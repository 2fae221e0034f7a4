#pragma once

#include "todo/linesource.h"

class QsciScintilla;

// The lines of a QsciScintilla editor, read one at a time without copying the
// document; line breaks are not part of the text.
class ScintillaLines : public LineSource
{
public:
    explicit ScintillaLines(const QsciScintilla *editor) : editor_(editor) {}
    int lineCount() const override;
    QString lineText(int line) const override;

private:
    const QsciScintilla *editor_;
};
