#include "codeeditor.h"
#include "idlecaret.h"

#include "clienthtmllexer.h"
#include "dialogs/appliededitorsettings.h"
#include "text/indentation.h"
#include "text/textfile.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

QString withLineEnds(QString text, const QString &lineEnd)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lineEnd != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), lineEnd);
    return text;
}

QString withCrLf(const QString &text)
{
    return withLineEnds(text, QStringLiteral("\r\n"));
}

qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0, start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            longest = qMax(longest, i - start);
            start = i + 1;
        }
    }
    return qMax(longest, n - start);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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
    new IdleCaret(this);
    markerDefine(Invisible, kEditedLineMarker);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int linesAdded) {
                if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
                    m_linksCurrent = false;
                markEditedLines(position, type, linesAdded);
                // A long line pasted or typed: switched after the change,
                // which the notification must not interrupt.
                if ((type & SC_MOD_INSERTTEXT) && !m_loading && !m_longLines && length > kLongLineLimit / 4)
                    QTimer::singleShot(0, this, &CodeEditor::checkLongLines);
            });
    // Ctrl+click on an action. Installed after the filter that makes Alt+drag
    // a column selection (as Ctrl+drag), so that this one runs first and
    // still tells Alt from Ctrl.
    viewport()->installEventFilter(this);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int) {
        if (line == m_caretLine)
            return;
        m_caretLine = line;
        trimEditedLines(false);
    });
}

void CodeEditor::underlineStyles()
{
    for (int style = 0; style < 128; ++style) {
        if (ClientHtmlLexer::isUnderlined(style))
            SendScintilla(SCI_STYLESETUNDERLINE, style, true);
    }
}

EditorSettings CodeEditor::designSettings()
{
    EditorSettings s;
    s.fontFamily = ClientHtmlLexer::textFontFamily();
    s.fontSize = ClientHtmlLexer::kTextPointSize;
    // Gutter: line numbers in Tahoma 7 pt, sized to their content, then the
    // bookmark marks.
    s.gutterFontFamily = QStringLiteral("Tahoma");
    s.gutterFontSize = 7;
    s.gutterColour = QColor(0xF4, 0xF7, 0xFB);
    s.gutterTextColour = QColor(0x60, 0x60, 0x60);
    s.rightEdgeColumn = 80;
    s.rightEdgeColour = QApplication::palette().color(QPalette::ToolTipBase);
    s.tabWidth = 2;
    s.caretWidth = 2;
    s.caretColour = Qt::black;
    s.caretLineColour = QColor(0xF1, 0xF5, 0xF5);
    return s;
}

void CodeEditor::applyDesignSettings()
{
    setUtf8(true);
    setEolMode(EolWindows);
    auto *lexer = new ClientHtmlLexer(this);
    setLexer(lexer);
    underlineStyles();

    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginSensitivity(kBookmarkMargin, false);
    unsigned mask = 0;
    for (int n = 0; n < 10; ++n) {
        markerDefine(bookmarkPixmap(n), kBookmarkMarker + n);
        mask |= 1u << (kBookmarkMarker + n);
    }
    setMarginMarkerMask(kBookmarkMargin, int(mask));
    setMarginMarkerMask(kLineNumberMargin, 0);

    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETSCROLLWIDTH, 2048);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, true);
    setEdgeMode(EdgeLine);
    setWrapMode(WrapNone);
    setPaper(Qt::white);
    setColor(QApplication::palette().color(QPalette::WindowText));
    setContextMenuPolicy(Qt::CustomContextMenu);
    designSettings().applyTo(this);
}

QString CodeEditor::documentText() const
{
    // One conversion of the whole text from the editor's own buffer.
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, SendScintilla(SCI_GETLENGTH));
}

QStringList CodeEditor::documentLines() const
{
    // Split where the editor splits lines (CR LF, CR or LF): far cheaper than
    // asking for each line.
    return TextFile::editorLines(documentText());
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

void CodeEditor::loadText(const QString &text, DocumentFormat::LineEnd lineEnd)
{
    clearAllBookmarks();
    SendScintilla(SCI_SETEOLMODE, lineEnd == DocumentFormat::LineEnd::Lf   ? SC_EOL_LF
                                  : lineEnd == DocumentFormat::LineEnd::Cr ? SC_EOL_CR
                                                                           : SC_EOL_CRLF);
    // Colouring a long line as it is loaded would take as long as the
    // freeze it is there to avoid: the switch comes first.
    setLongLines(longestLine(text) > kLongLineLimit);
    m_loading = true;
    setText(text);
    m_loading = false;
    // The view of the previous text may have been scrolled sideways, and the
    // scroll width only ever grows with the lines shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 2048);
    SendScintilla(SCI_SETXOFFSET, 0);
    AppliedEditorSettings *state = AppliedEditorSettings::ensure(this);
    state->pageIndentation = detectIndentStyle(text);
    state->applyIndentation();
    markerDeleteAll(kEditedLineMarker);
    m_caretLine = 0;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
}

DocumentFormat::LineEnd CodeEditor::lineEnd() const
{
    switch (eolMode()) {
    case EolUnix:
        return DocumentFormat::LineEnd::Lf;
    case EolMac:
        return DocumentFormat::LineEnd::Cr;
    case EolWindows:
        break;
    }
    return DocumentFormat::LineEnd::CrLf;
}

void CodeEditor::setLineEnd(DocumentFormat::LineEnd lineEnd)
{
    const EolMode mode = lineEnd == DocumentFormat::LineEnd::Lf   ? EolUnix
                         : lineEnd == DocumentFormat::LineEnd::Cr ? EolMac
                                                                  : EolWindows;
    setEolMode(mode);
    convertEols(mode);
}

QString CodeEditor::lineEndChars() const
{
    return DocumentFormat::lineEndChars(lineEnd());
}

void CodeEditor::checkLongLines()
{
    bool longLines = false;
    const int n = lines();
    for (int i = 0; i < n && !longLines; ++i)
        longLines = SendScintilla(SCI_LINELENGTH, i) > kLongLineLimit;
    setLongLines(longLines);
}

void CodeEditor::setLongLines(bool longLines)
{
    if (longLines == m_longLines)
        return;
    m_longLines = longLines;
    if (longLines) {
        m_colouring = lexer();
        setLexer(nullptr);
        // Uncoloured, the text keeps the colouring's family and size, upright
        // (without a lexer the editor would fall back to the window's font).
        if (m_colouring) {
            QFont plain = m_colouring->font(m_colouring->defaultStyle());
            plain.setItalic(false);
            plain.setBold(false);
            plain.setUnderline(false);
            setFont(plain);
        }
        QsciScintilla::setWrapMode(WrapNone);
    } else {
        QsciLexer *colouring = m_colouring;
        m_colouring = nullptr;
        setLexer(colouring);
        underlineStyles();
        QsciScintilla::setWrapMode(m_wantedWrap);
    }
}

void CodeEditor::setWrapMode(WrapMode mode)
{
    m_wantedWrap = mode;
    if (!m_longLines)
        QsciScintilla::setWrapMode(mode);
}

bool CodeEditor::trimsTrailingBlanks() const
{
    const AppliedEditorSettings *applied = AppliedEditorSettings::find(this);
    return applied ? applied->settings.trimTrailingBlanks : true;
}

void CodeEditor::markEditedLines(int position, int modificationType, int linesAdded)
{
    constexpr int kTextChange = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
    constexpr int kUndoRedo = SC_PERFORMED_UNDO | SC_PERFORMED_REDO;
    if (!(modificationType & kTextChange) || (modificationType & kUndoRedo) || m_trimming || m_loading)
        return;
    // Scintilla keeps every mark added, the same one twice included: a line
    // is marked once, or each key typed on it would lengthen its mark list.
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    const int last = first + qMax(0, linesAdded);
    for (int line = first; line <= last; ++line) {
        if (!(SendScintilla(SCI_MARKERGET, line) & (1u << kEditedLineMarker)))
            SendScintilla(SCI_MARKERADD, line, kEditedLineMarker);
    }
}

void CodeEditor::trimEditedLines(bool includingCaretLine)
{
    const unsigned mask = 1u << kEditedLineMarker;
    if (!trimsTrailingBlanks()) {
        markerDeleteAll(kEditedLineMarker);
        return;
    }
    int caret = 0, index = 0;
    getCursorPosition(&caret, &index);
    for (int line = int(SendScintilla(SCI_MARKERNEXT, 0, mask)); line >= 0;
         line = int(SendScintilla(SCI_MARKERNEXT, line + 1, mask))) {
        if (line == caret && !includingCaretLine)
            continue;
        trimLine(line);
        SendScintilla(SCI_MARKERDELETE, line, kEditedLineMarker);
    }
}

void CodeEditor::trimAllLines()
{
    beginUndoAction();
    for (int line = 0, n = lines(); line < n; ++line)
        trimLine(line);
    endUndoAction();
    markerDeleteAll(kEditedLineMarker);
}

void CodeEditor::applyEditorConfig(const EditorConfigSettings &settings)
{
    AppliedEditorSettings *state = AppliedEditorSettings::ensure(this);
    state->pageIndentation = settings.indentStyle ? *settings.indentStyle : detectIndentStyle(documentText());
    state->applyIndentation();
    state->pageTabWidth = settings.tabWidth;
    state->applyTabWidth();
    // With tabs a step is one tab, shown as wide as the settings say.
    setIndentationWidth(!indentationsUseTabs() && settings.indentSize ? *settings.indentSize : 0);
}

void CodeEditor::trimLine(int line)
{
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long cut = end;
    while (cut > start && isBlank(char(SendScintilla(SCI_GETCHARAT, cut - 1))))
        --cut;
    if (cut == end)
        return;
    m_trimming = true;
    SendScintilla(SCI_DELETERANGE, cut, end - cut);
    m_trimming = false;
}

void CodeEditor::replaceSelection(const QString &text)
{
    beginUndoAction();
    // A caret standing in virtual space gets real blanks first.
    SendScintilla(SCI_REPLACESEL, "");
    replaceSelectedText(withLineEnds(text, lineEndChars()));
    endUndoAction();
}

void CodeEditor::insertLineBreak()
{
    QString indentation;
    if (autoIndent()) {
        int line = 0, index = 0;
        if (hasSelectedText()) {
            int lineTo = 0, indexTo = 0;
            getSelection(&line, &index, &lineTo, &indexTo);
        } else {
            getCursorPosition(&line, &index);
        }
        const QString text = documentLine(line);
        qsizetype blanks = 0;
        while (blanks < text.size() && blanks < index && (text[blanks] == u' ' || text[blanks] == u'\t'))
            ++blanks;
        indentation = text.left(blanks);
    }
    replaceSelection(lineEndChars() + indentation);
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
    // Each clearing walks every line: only the bookmarks that are set are
    // cleared, and a document without any is walked once.
    const unsigned all = ((1u << 10) - 1) << kBookmarkMarker;
    if (SendScintilla(SCI_MARKERNEXT, 0, all) < 0)
        return;
    for (int n = 0; n < 10; ++n) {
        if (bookmarkLine(n) >= 0)
            clearBookmark(n);
    }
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

QString CodeEditor::actionAt(const QPoint &viewportPoint) const
{
    const long position = SendScintilla(SCI_CHARPOSITIONFROMPOINTCLOSE, (unsigned long)viewportPoint.x(),
                                        long(viewportPoint.y()));
    if (position < 0)
        return {};
    const long line = SendScintilla(SCI_LINEFROMPOSITION, (unsigned long)position);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, (unsigned long)line);
    // The scanner counts UTF-16 code units; the editor, bytes of UTF-8.
    const auto *text = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const int column = int(QString::fromUtf8(text + lineStart, position - lineStart).size()) + 1;
    if (!m_linksCurrent) {
        m_links = pageLinks(documentLines());
        m_linksCurrent = true;
    }
    const qsizetype link = pageLinkAt(m_links, int(line) + 1, column);
    return link < 0 ? QString() : m_links[link].action;
}

bool CodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != viewport())
        return QsciScintilla::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || me->modifiers() != Qt::ControlModifier)
            break;
        const QString action = actionAt(me->position().toPoint());
        if (action.isNull())
            break;
        m_actionPressed = true;
        Q_EMIT actionClicked(action);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_actionPressed) {
            m_actionPressed = false;
            return true;
        }
        break;
    case QEvent::MouseMove: {
        // A pointing hand while Ctrl is held over an action; the editor sets
        // its own cursor again with the next move it handles.
        const auto *me = static_cast<QMouseEvent *>(event);
        const bool pointing = me->buttons() == Qt::NoButton && me->modifiers() == Qt::ControlModifier &&
                              !actionAt(me->position().toPoint()).isNull();
        if (pointing) {
            viewport()->setCursor(Qt::PointingHandCursor);
            m_pointingAtAction = true;
            return true;
        }
        if (m_pointingAtAction) {
            viewport()->setCursor(Qt::IBeamCursor);
            m_pointingAtAction = false;
        }
        break;
    }
    default:
        break;
    }
    return QsciScintilla::eventFilter(watched, event);
}

bool CodeEditor::event(QEvent *e)
{
    // The main window's shortcuts (Enter, Ctrl+C, ...) take precedence over
    // the editor's own handling of the same keys.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // An open completion list takes Enter, which accepts the chosen
        // entry as Tab does.
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && !(ke->modifiers() & ~Qt::KeypadModifier) && SendScintilla(SCI_AUTOCACTIVE)) {
            e->accept();
            return true;
        }
    }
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
