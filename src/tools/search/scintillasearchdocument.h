#pragma once

#include "searchdocument.h"

#include <QByteArray>

class QsciScintilla;

// The search engine's view of a QsciScintilla: lines as QStrings, columns as
// QString indexes, turned into the control's byte positions. Replacements go
// straight to the control's target range. Inside an undo action the editor's
// signals and modification notifications are held back, and one textChanged()
// follows when it ends, so that a long replace-all reaches the main window as
// one change and stays linear.
class ScintillaSearchDocument : public SearchDocument
{
public:
    explicit ScintillaSearchDocument(QsciScintilla *editor);

    int lineCount() const override;
    QString lineText(int line) const override;
    SearchSelection selection() const override;
    int indexForDisplayColumn(int line, int column) const override;
    void showOccurrence(int line, int start, int end, bool caretAtEnd) override;
    void replaceText(int line, int start, int end, const QString &text) override;
    void setCaret(int line, int column) override;
    void beginUndoAction() override;
    void endUndoAction() override;

    // To be called with the type of every modification the editor reports;
    // answers whether it is to be handled as a single edit. The undo or redo
    // of a step made of many edits (a replace-all) reports each of them, and
    // the control's notification of each costs time in proportion to the
    // text before it. So at the first edit of such a step the notifications
    // of the others are switched off until its last edit; these two are not
    // single edits, and the editor's textChanged() of the last one is for
    // the whole change.
    bool isSingleEdit(int modificationType);

    // The control's position of (line, column), and back.
    long positionOf(int line, int column) const;
    TextPos textPosOf(long position) const;

private:
    long positionIn(int line, long lineStart, int column) const;
    QByteArray encode(const QString &text) const;
    QByteArray lineBreak() const; // the editor's, for new lines
    long send(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla *m_editor;
    // The line last read, so that columns of an all-ASCII line map to
    // positions without walking the line.
    mutable int m_line = -1;
    mutable qsizetype m_units = 0;
    mutable qsizetype m_bytes = 0;
    int m_undoDepth = 0;
    long m_eventMask = 0;
    bool m_changed = false;
    bool m_holdingUndoSteps = false;
    long m_undoEventMask = 0;
    // The replacement text last written, as the control holds it.
    QString m_lastText;
    QByteArray m_lastBytes;
    bool m_lastBreaks = false;
};
