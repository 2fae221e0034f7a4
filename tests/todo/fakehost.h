/*
 * Stands in for the main window by passing text, line and caret requests on to one editor widget,
 * while focus requests and entry changes raise counters that a test can read. Lines and columns
 * count from 1 at this interface and from 0 in the editor, so the methods convert on the way
 * through.
 */
#pragma once

#include "common/editorhost.h"

#include <Qsci/qsciscintilla.h>

#include <functional>

// An EditorHost over a bare QsciScintilla, recording what the TODO window asks
// of the main window.
class FakeHost : public EditorHost
{
public:
    explicit FakeHost(QsciScintilla *editor) : editor(editor) {}

    void replaceSelection(const QString &text) override { editor->replaceSelectedText(text); }
    int lineCount() const override { return editor->lines(); }
    QString lineText(int line) const override { return editor->text(line - 1).remove(u'\r').remove(u'\n'); }
    int caretLine() const override
    {
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        return line + 1;
    }
    void setCaret(int line, int column) override
    {
        // Clamped before the conversion, so 0 lands on the first line and a number past the end on
        // the last; the column is passed on unclamped.
        line = qBound(1, line, editor->lines());
        editor->setCursorPosition(line - 1, column - 1);
    }
    void focusEditor() override { ++focusCalls; }
    bool mainWindowVisible() const override { return true; }
    QWidget *mainWindow() override { return editor; }
    QString currentFile() const override { return file; }
    bool inactiveWindowsTransparent() const override { return transparent; }
    void todoEntriesChanged() override
    {
        ++changedCalls;
        if (onChanged)
            onChanged();
    }

    // Not owned: it has to outlive this host.
    QsciScintilla *editor;
    QString file = QStringLiteral("unnamed.htm");
    bool transparent = true;
    int focusCalls = 0;
    int changedCalls = 0;
    std::function<void()> onChanged;
};
