/*
 * Translates between the search code's line and column pairs and the byte positions of a Scintilla
 * control, and carries out selections and edits there. lineText() leaves the size of the line it
 * read in a small cache; positionIn() uses it to skip a query for each column, and replaceText()
 * keeps it in step with its edits. beginUndoAction() and endUndoAction() must come in pairs,
 * because they save and restore the control's event mask around those edits.
 */
#include "scintillasearchdocument.h"

#include <Qsci/qsciscintilla.h>

ScintillaSearchDocument::ScintillaSearchDocument(QsciScintilla *editor) : m_editor(editor) {}

long ScintillaSearchDocument::send(unsigned int msg, unsigned long wParam, long lParam) const
{
    return m_editor->SendScintilla(msg, wParam, lParam);
}

// Without UTF-8 each QChar becomes one byte, which is what lets positionIn() and textPosOf() use
// plain addition and subtraction.
QByteArray ScintillaSearchDocument::encode(const QString &text) const
{
    return m_editor->isUtf8() ? text.toUtf8() : text.toLatin1();
}

QByteArray ScintillaSearchDocument::lineBreak() const
{
    switch (send(QsciScintillaBase::SCI_GETEOLMODE)) {
    case QsciScintillaBase::SC_EOL_CR:
        return "\r";
    case QsciScintillaBase::SC_EOL_LF:
        return "\n";
    default:
        return "\r\n";
    }
}

int ScintillaSearchDocument::lineCount() const
{
    return int(send(QsciScintillaBase::SCI_GETLINECOUNT));
}

QString ScintillaSearchDocument::lineText(int line) const
{
    // The end position lies before the line break, so the returned text holds none. For an empty
    // line no range is asked for and the view has length 0.
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // The line's bytes where the control keeps them, decoded without a copy
    // first (the control's buffer is whole around the line after this call).
    const QByteArrayView bytes(
        end > start ? reinterpret_cast<const char *>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start))
                    : nullptr,
        end > start ? end - start : 0);
    QString text = m_editor->isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    // Equal counts of characters and bytes mean that each character of the line takes one byte, so
    // a column is also a byte offset.
    m_line = line;
    m_units = text.size();
    m_bytes = bytes.size();
    return text;
}

long ScintillaSearchDocument::positionOf(int line, int column) const
{
    return positionIn(line, send(QsciScintillaBase::SCI_POSITIONFROMLINE, line), column);
}

// lineStart must be the position where line begins. The cached counts are trusted only for the
// line read last; other lines of a UTF-8 document take the slower query.
long ScintillaSearchDocument::positionIn(int line, long lineStart, int column) const
{
    // A line of one byte a character is the common case of a replace-all:
    // no need to ask the control's code page.
    if ((line == m_line && m_units == m_bytes) || !m_editor->isUtf8())
        return lineStart + column;
    // Counts UTF-16 code units, as QString indexes do: a character outside the basic plane is two
    // columns but four bytes.
    return send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineStart, column);
}

TextPos ScintillaSearchDocument::textPosOf(long position) const
{
    const int line = int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const int column = m_editor->isUtf8()
                           ? int(send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineStart, position))
                           : int(position - lineStart);
    return TextPos{line, column};
}

SearchSelection ScintillaSearchDocument::selection() const
{
    SearchSelection sel;
    if (send(QsciScintillaBase::SCI_SELECTIONISRECTANGLE)) {
        const long anchor = send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR);
        const long caret = send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET);
        const int anchorCol = int(send(QsciScintillaBase::SCI_GETCOLUMN, anchor) +
                                  send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE));
        const int caretCol = int(send(QsciScintillaBase::SCI_GETCOLUMN, caret) +
                                 send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE));
        const TextPos a = textPosOf(anchor);
        const TextPos c = textPosOf(caret);
        sel.mode = SearchSelection::Mode::Column;
        sel.leftColumn = qMin(anchorCol, caretCol);
        sel.rightColumn = qMax(anchorCol, caretCol);
        sel.start = TextPos{qMin(a.line, c.line), sel.leftColumn};
        sel.end = TextPos{qMax(a.line, c.line), sel.rightColumn};
        return sel;
    }
    if (send(QsciScintillaBase::SCI_GETSELECTIONMODE) == QsciScintillaBase::SC_SEL_LINES)
        sel.mode = SearchSelection::Mode::Lines;
    sel.start = textPosOf(send(QsciScintillaBase::SCI_GETSELECTIONSTART));
    sel.end = textPosOf(send(QsciScintillaBase::SCI_GETSELECTIONEND));
    return sel;
}

// A line too short to reach the column gives the index of its end.
int ScintillaSearchDocument::indexForDisplayColumn(int line, int column) const
{
    const long pos = send(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
    return textPosOf(pos).column;
}

void ScintillaSearchDocument::showOccurrence(int line, int start, int end, bool caretAtEnd)
{
    const long s = positionOf(line, start);
    const long e = positionOf(line, end);
    // Unfolds the line first, so that it has a display line of its own. Scrolling counts display
    // lines, which differ from document lines where text is folded or wrapped.
    send(QsciScintillaBase::SCI_ENSUREVISIBLE, line);
    const long displayLine = send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    const long first = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = send(QsciScintillaBase::SCI_LINESONSCREEN);
    if (displayLine < first || displayLine >= first + onScreen)
        send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, qMax(0L, displayLine - onScreen / 2));
    // The second position given to SCI_SETSEL becomes the caret, so swapping the two puts it at
    // the start of the occurrence.
    if (caretAtEnd)
        send(QsciScintillaBase::SCI_SETSEL, s, e);
    else
        send(QsciScintillaBase::SCI_SETSEL, e, s);
}

void ScintillaSearchDocument::replaceText(int line, int start, int end, const QString &text)
{
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long s = positionIn(line, lineStart, start);
    const long e = positionIn(line, lineStart, end);
    // A replace-all gives the same text again and again: encoded once per
    // undo action.
    if (text != m_lastText || m_lastText.isNull()) {
        // A null QString compares equal to an empty one. The isNull() test therefore makes an
        // empty replacement encode afresh after beginUndoAction() has reset m_lastText, instead of
        // reusing the previous bytes.
        m_lastText = text;
        m_lastBreaks = text.contains(QLatin1Char('\n'));
        m_lastBytes = encode(text);
        if (m_lastBreaks)
            m_lastBytes.replace('\n', lineBreak());
    }
    const bool breaks = m_lastBreaks;
    const QByteArray &bytes = m_lastBytes;
    send(QsciScintillaBase::SCI_SETTARGETRANGE, s, e);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    if (breaks) {
        m_line = -1; // the line read last was cut in two
    } else if (line == m_line) {
        // Keeps the cache true without reading the line again. In UTF-8, replacing "abc" by "é" in
        // a 10-character ASCII line gives 8 units and 9 bytes; as they now differ, later columns
        // go through the control.
        m_units += text.size() - (end - start);
        m_bytes += bytes.size() - (e - s);
    }
    m_changed = true;
}

bool ScintillaSearchDocument::isSingleEdit(int modificationType)
{
    constexpr int kMultiStep = QsciScintillaBase::SC_MULTISTEPUNDOREDO;
    constexpr int kLastStep = QsciScintillaBase::SC_LASTSTEPINUNDOREDO;
    if (m_holdingUndoSteps) {
        // With the mask narrowed below, the event that arrives here is the last edit of the step,
        // and the saved mask comes back with it.
        if (modificationType & kLastStep) {
            m_holdingUndoSteps = false;
            send(QsciScintillaBase::SCI_SETMODEVENTMASK, m_undoEventMask);
        }
        return false;
    }
    if (!(modificationType & kMultiStep))
        return true;
    if (!(modificationType & kLastStep)) {
        // Only the last edit of the step comes through.
        m_holdingUndoSteps = true;
        // The mask must be saved before it is narrowed, as it is the only record of what to
        // restore.
        m_undoEventMask = send(QsciScintillaBase::SCI_GETMODEVENTMASK);
        send(QsciScintillaBase::SCI_SETMODEVENTMASK, kLastStep);
    }
    return false;
}

void ScintillaSearchDocument::setCaret(int line, int column)
{
    send(QsciScintillaBase::SCI_GOTOPOS, positionOf(line, column));
}

void ScintillaSearchDocument::beginUndoAction()
{
    // Only the outermost call saves the mask; a nested one would save the 0 set here, and
    // notifications would stay off for good.
    if (m_undoDepth++ == 0) {
        m_changed = false;
        m_lastText = QString(); // the code page or line break may have changed since
        // The control's notification of each modification costs time in
        // proportion to the text before it (it counts the characters from the
        // start of the document); over a replace-all that is quadratic. It
        // stays off until the undo action ends, and textChanged() follows.
        m_eventMask = send(QsciScintillaBase::SCI_GETMODEVENTMASK);
        send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    }
    send(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

void ScintillaSearchDocument::endUndoAction()
{
    send(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (--m_undoDepth == 0) {
        // The mask is restored before textChanged() goes out, so edits made by a connected slot
        // are notified normally.
        send(QsciScintillaBase::SCI_SETMODEVENTMASK, m_eventMask);
        // Other notifications (the save point left: the modified flag) went
        // through as usual.
        if (m_changed && !m_editor->signalsBlocked())
            Q_EMIT m_editor->textChanged();
        m_changed = false;
    }
}
