#pragma once

#include "text/documentformat.h"

#include <QObject>

class QLabel;
class QStatusBar;
class QToolButton;
class QAction;

// The document's part of the status bar: caret line and column, the
// encoding (with "Reopen with encoding..." and "Save with encoding...") and
// the line-end style, which can be changed there.
class DocumentStatusBar : public QObject
{
    Q_OBJECT

public:
    explicit DocumentStatusBar(QStatusBar *bar);

    void showCaret(int line, int column); // 1-based
    void showFormat(const DocumentFormat &format);

    QAction *reopenWithEncodingAction() const { return m_reopen; }
    QAction *saveWithEncodingAction() const { return m_saveWith; }

Q_SIGNALS:
    void reopenWithEncodingRequested();
    void saveWithEncodingRequested();
    void lineEndChosen(DocumentFormat::LineEnd lineEnd);

private:
    QLabel *m_caret;
    QToolButton *m_encoding;
    QToolButton *m_lineEnd;
    QAction *m_reopen;
    QAction *m_saveWith;
    QList<QAction *> m_lineEndActions;
};
