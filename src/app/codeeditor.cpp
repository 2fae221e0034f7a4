#include "codeeditor.h"

#include "clienthtmllexer.h"
#include "text/textfile.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace {

QString withCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QPixmap bookmarkPixmap(int n)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2F, 0x6F, 0xB5));
    p.setPen(QColor(0x1B, 0x3F, 0x6B));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(n));
    return pm;
}

} // namespace

CodeEditor::CodeEditor(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("editor"));
    applyDesignSettings();
}

void CodeEditor::applyDesignSettings()
{
    setUtf8(true);
    setEolMode(EolWindows);
    auto *lexer = new ClientHtmlLexer(this);
    setLexer(lexer);
    for (int style = 0; style < 128; ++style) {
        if (ClientHtmlLexer::isUnderlined(style))
            SendScintilla(SCI_STYLESETUNDERLINE, style, true);
    }

    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(0xF1, 0xF5, 0xF5));
    setCaretWidth(2);

    // Gutter: line numbers in Tahoma 7 pt, sized to their content, then the
    // bookmark marks.
    QFont gutterFont(QStringLiteral("Tahoma"));
    gutterFont.setPointSize(7);
    setMarginsFont(gutterFont);
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginsBackgroundColor(QColor(0xF4, 0xF7, 0xFB));
    setMarginsForegroundColor(QColor(0x60, 0x60, 0x60));
    auto fitGutter = [this] {
        setMarginWidth(0, QStringLiteral("0%1").arg(qMax(lines(), 10)) + QStringLiteral("00"));
    };
    fitGutter();
    connect(this, &QsciScintilla::linesChanged, this, fitGutter);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 16);
    setMarginSensitivity(1, false);
    unsigned mask = 0;
    for (int n = 0; n < 10; ++n) {
        markerDefine(bookmarkPixmap(n), kBookmarkMarker + n);
        mask |= 1u << (kBookmarkMarker + n);
    }
    setMarginMarkerMask(1, int(mask));
    setMarginMarkerMask(0, 0);

    // Behaviour switches.
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(2);
    setTabIndents(true);
    setBackspaceUnindents(true);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    SendScintilla(SCI_SETSCROLLWIDTH, 2048);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, true);
    setEdgeMode(EdgeLine);
    setEdgeColumn(80);
    setEdgeColor(QApplication::palette().color(QPalette::ToolTipBase));
    setWrapMode(WrapNone);
    setPaper(Qt::white);
    setColor(QApplication::palette().color(QPalette::WindowText));
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QStringList CodeEditor::documentLines() const
{
    const int n = documentLineCount();
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(documentLine(i));
    return out;
}

int CodeEditor::documentLineCount() const
{
    const int n = lines();
    if (n == 1 && SendScintilla(SCI_GETLENGTH) == 0)
        return 0;
    return n;
}

QString CodeEditor::documentLine(int index) const
{
    QString line = text(index);
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u'\n' || line[end - 1] == u'\r'))
        --end;
    line.truncate(end);
    return line;
}

void CodeEditor::loadLines(const QStringList &lines)
{
    clearAllBookmarks();
    setText(lines.join(QLatin1String("\r\n")));
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
}

void CodeEditor::appendLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QString text = lines.join(QLatin1String("\r\n"));
    if (documentLineCount() > 0)
        text.prepend(QLatin1String("\r\n"));
    append(text);
}

void CodeEditor::replaceSelection(const QString &text)
{
    beginUndoAction();
    // A caret standing in virtual space gets real blanks first.
    SendScintilla(SCI_REPLACESEL, "");
    replaceSelectedText(withCrLf(text));
    endUndoAction();
}

QString CodeEditor::selectedTextCrLf() const
{
    return withCrLf(selectedText());
}

void CodeEditor::toggleBookmark(int n)
{
    int line, index;
    getCursorPosition(&line, &index);
    const int current = bookmarkLine(n);
    clearBookmark(n);
    if (current != line) {
        markerAdd(line, kBookmarkMarker + n);
        m_bookmarkColumns[n] = index;
    }
}

bool CodeEditor::gotoBookmark(int n)
{
    const int line = bookmarkLine(n);
    if (line < 0)
        return false;
    // The line may have become shorter since the bookmark was set.
    setCursorPosition(line, qMin(m_bookmarkColumns[n], int(documentLine(line).size())));
    ensureLineVisible(line);
    return true;
}

int CodeEditor::bookmarkLine(int n) const
{
    return int(SendScintilla(SCI_MARKERNEXT, 0, 1u << (kBookmarkMarker + n)));
}

void CodeEditor::clearBookmark(int n)
{
    markerDeleteAll(kBookmarkMarker + n);
}

void CodeEditor::clearAllBookmarks()
{
    for (int n = 0; n < 10; ++n)
        clearBookmark(n);
}

void CodeEditor::setClaimedKeys(std::function<bool(const QKeySequence &)> claimed)
{
    m_claimed = std::move(claimed);
}

bool CodeEditor::canPaste() const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return !isReadOnly() && mime && mime->hasText();
}

bool CodeEditor::event(QEvent *e)
{
    // The main window's shortcuts (Enter, Ctrl+C, ...) take precedence over
    // the editor's own handling of the same keys.
    if (e->type() == QEvent::ShortcutOverride && m_claimed) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (m_claimed(QKeySequence(ke->keyCombination()))) {
            e->ignore();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

void CodeEditor::keyPressEvent(QKeyEvent *e)
{
    // An Alt combination is a command or a menu key, never text: a key event
    // that carries both (some input methods and synthetic events send them)
    // must not put its letter into the page. Alt with the arrow keys and the
    // editor's other bindings have no printable text and go on as usual.
    // AltGr arrives without the Alt modifier, so composed characters still
    // come through.
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
        const QString text = e->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            e->ignore();
            return;
        }
    }
    QsciScintilla::keyPressEvent(e);
}
