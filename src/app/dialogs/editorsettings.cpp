#include "editorsettings.h"
#include "../idlecaret.h"

#include "editorextrastate.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QScrollBar>

namespace {

using Base = QsciScintillaBase;

// Lexers use at most the style numbers below the predefined ones of Scintilla
// and the range above them.
constexpr int kMaxStyle = 255;

long send(const QsciScintilla *e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e->SendScintilla(msg, w, l);
}

// Scintilla colours are 0xBBGGRR.
QColor fromScintilla(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString styleFontFamily(const QsciScintilla *e, int style)
{
    QByteArray buf(256, '\0');
    e->SendScintilla(Base::SCI_STYLEGETFONT, (unsigned long)style, static_cast<void *>(buf.data()));
    return QString::fromUtf8(buf.constData());
}

// The family a font asks for first (QFont::family() answers the first of a
// family list too).
QString firstFamily(const QFont &f)
{
    return f.families().isEmpty() ? f.family() : f.families().constFirst();
}

QFont withFamilyAndSize(QFont f, const QString &family, int size)
{
    if (!family.isEmpty() && firstFamily(f) != family)
        f.setFamilies({family});
    if (size > 0)
        f.setPointSize(size);
    return f;
}

EditorSettings::CaretStyle caretStyleFrom(long style)
{
    switch (style) {
    case Base::CARETSTYLE_BLOCK:
        return EditorSettings::CaretStyle::Block;
    case Base::CARETSTYLE_INVISIBLE:
        return EditorSettings::CaretStyle::Invisible;
    default:
        return EditorSettings::CaretStyle::Line;
    }
}

long caretStyleTo(EditorSettings::CaretStyle style)
{
    switch (style) {
    case EditorSettings::CaretStyle::Block:
        return Base::CARETSTYLE_BLOCK;
    case EditorSettings::CaretStyle::Invisible:
        return Base::CARETSTYLE_INVISIBLE;
    case EditorSettings::CaretStyle::Line:
        break;
    }
    return Base::CARETSTYLE_LINE;
}

} // namespace

EditorSettings EditorSettings::fromEditor(const QsciScintilla *e)
{
    EditorSettings o;

    if (const QsciLexer *lexer = e->lexer()) {
        const QFont f = lexer->font(lexer->defaultStyle());
        o.fontFamily = firstFamily(f);
        o.fontSize = f.pointSize();
    } else {
        o.fontFamily = firstFamily(e->font());
        o.fontSize = e->font().pointSize();
    }

    if (const EditorExtraState *state = EditorExtraState::find(e)) {
        o.gutterVisible = state->gutterVisible;
        o.lineNumbers = state->lineNumbers;
        o.gutterAutoWidth = state->gutterAutoWidth;
        o.gutterWidth = state->gutterWidth;
        o.bookmarksVisible = state->bookmarksVisible;
        o.bookmarkWidth = state->bookmarkWidth;
        o.trimTrailingBlanks = state->trimTrailingBlanks;
        o.altSelectsColumns = state->altSelectsColumns;
    } else {
        // An editor set up by hand: read the gutter off its margins. A margin
        // that shows line numbers is taken to be sized to its content.
        const int numbers = e->marginWidth(kLineNumberMargin);
        const int marks = e->marginWidth(kBookmarkMargin);
        o.gutterVisible = numbers > 0 || marks > 0;
        o.lineNumbers = numbers > 0 && e->marginLineNumbers(kLineNumberMargin);
        o.gutterAutoWidth = o.lineNumbers;
        o.gutterWidth = numbers > 0 ? numbers : 40;
        o.bookmarksVisible = marks > 0;
        o.bookmarkWidth = marks > 0 ? marks : 16;
    }
    o.gutterFontFamily = styleFontFamily(e, Base::STYLE_LINENUMBER);
    o.gutterFontSize = int(send(e, Base::SCI_STYLEGETSIZE, Base::STYLE_LINENUMBER));
    o.gutterColour = fromScintilla(send(e, Base::SCI_STYLEGETBACK, Base::STYLE_LINENUMBER));
    o.gutterTextColour = fromScintilla(send(e, Base::SCI_STYLEGETFORE, Base::STYLE_LINENUMBER));

    o.rightEdgeVisible = e->edgeMode() != QsciScintilla::EdgeNone;
    o.rightEdgeColumn = e->edgeColumn();
    o.rightEdgeColour = e->edgeColor();

    o.extraLineAscent = int(send(e, Base::SCI_GETEXTRAASCENT));
    o.extraLineDescent = int(send(e, Base::SCI_GETEXTRADESCENT));
    o.tabWidth = e->tabWidth();

    o.caretWidth = int(send(e, Base::SCI_GETCARETWIDTH));
    o.caretBlinkPeriod = int(send(e, Base::SCI_GETCARETPERIOD));
    o.caretColour = fromScintilla(send(e, Base::SCI_GETCARETFORE));
    o.caretLineVisible = send(e, Base::SCI_GETCARETLINEVISIBLE) != 0;
    o.caretLineColour = fromScintilla(send(e, Base::SCI_GETCARETLINEBACK));
    o.insertCaret = caretStyleFrom(send(e, Base::SCI_GETCARETSTYLE));

    o.autoIndent = e->autoIndent();
    // The choice, not what the open page's own style made of it.
    const EditorExtraState *extra = EditorExtraState::find(e);
    o.tabsToSpaces = extra ? extra->tabsToSpaces : !e->indentationsUseTabs();
    o.tabIndents = e->tabIndents();
    o.backspaceUnindents = e->backspaceUnindents();
    o.caretPastEndOfLine = (send(e, Base::SCI_GETVIRTUALSPACEOPTIONS) & Base::SCVS_USERACCESSIBLE) != 0;
    o.hideScrollBarsWhenNotNeeded = e->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                    e->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    o.dragDropEditing = e->viewport()->acceptDrops();

    // standardCommands() is not const, but reading the table changes nothing.
    auto *commands = const_cast<QsciScintilla *>(e)->standardCommands();
    for (const QsciCommand *cmd : commands->commands())
        o.keystrokes.append({int(cmd->command()), cmd->description(), cmd->key(), cmd->alternateKey()});
    return o;
}

void EditorSettings::applyTo(QsciScintilla *e) const
{
    if (QsciLexer *lexer = e->lexer()) {
        // Every style keeps its own weight, slant and underline.
        for (int style = 0; style <= kMaxStyle; ++style) {
            if (lexer->description(style).isEmpty())
                continue;
            QFont f = lexer->font(style);
            // Setting a style's font also sets its underline; keep what the
            // editor shows (it may underline styles by itself).
            f.setUnderline(send(e, Base::SCI_STYLEGETUNDERLINE, (unsigned long)style) != 0);
            const QFont changed = withFamilyAndSize(f, fontFamily, fontSize);
            if (changed != f)
                lexer->setFont(changed, style);
        }
        lexer->setDefaultFont(withFamilyAndSize(lexer->defaultFont(), fontFamily, fontSize));
    } else {
        e->setFont(withFamilyAndSize(e->font(), fontFamily, fontSize));
    }

    QFont gutterFont(gutterFontFamily.isEmpty() ? e->font().family() : gutterFontFamily);
    if (gutterFontSize > 0)
        gutterFont.setPointSize(gutterFontSize);
    e->setMarginsFont(gutterFont);
    if (gutterColour.isValid())
        e->setMarginsBackgroundColor(gutterColour);
    if (gutterTextColour.isValid())
        e->setMarginsForegroundColor(gutterTextColour);
    EditorExtraState *state = EditorExtraState::ensure(e);
    state->gutterVisible = gutterVisible;
    state->lineNumbers = lineNumbers;
    state->gutterAutoWidth = gutterAutoWidth;
    state->gutterWidth = gutterWidth;
    state->bookmarksVisible = bookmarksVisible;
    state->bookmarkWidth = bookmarkWidth;
    state->trimTrailingBlanks = trimTrailingBlanks;
    state->altSelectsColumns = altSelectsColumns;
    state->applyGutter();

    if (!rightEdgeVisible)
        e->setEdgeMode(QsciScintilla::EdgeNone);
    else if (e->edgeMode() == QsciScintilla::EdgeNone)
        e->setEdgeMode(QsciScintilla::EdgeLine);
    e->setEdgeColumn(rightEdgeColumn);
    if (rightEdgeColour.isValid())
        e->setEdgeColor(rightEdgeColour);

    e->SendScintilla(Base::SCI_SETEXTRAASCENT, long(extraLineAscent));
    e->SendScintilla(Base::SCI_SETEXTRADESCENT, long(extraLineDescent));
    e->setTabWidth(tabWidth);

    e->setCaretWidth(caretWidth);
    e->SendScintilla(Base::SCI_SETCARETPERIOD, long(caretBlinkPeriod));
    e->setProperty(IdleCaret::kPeriodProperty, caretBlinkPeriod); // what an idle caret comes back to
    if (caretColour.isValid())
        e->setCaretForegroundColor(caretColour);
    e->setCaretLineVisible(caretLineVisible);
    if (caretLineColour.isValid())
        e->setCaretLineBackgroundColor(caretLineColour);
    e->SendScintilla(Base::SCI_SETCARETSTYLE, caretStyleTo(insertCaret));

    e->setAutoIndent(autoIndent);
    state->tabsToSpaces = tabsToSpaces;
    state->applyIndentation();
    e->setTabIndents(tabIndents);
    e->setBackspaceUnindents(backspaceUnindents);
    long virtualSpace = send(e, Base::SCI_GETVIRTUALSPACEOPTIONS);
    if (caretPastEndOfLine)
        virtualSpace |= Base::SCVS_USERACCESSIBLE;
    else
        virtualSpace &= ~long(Base::SCVS_USERACCESSIBLE);
    e->SendScintilla(Base::SCI_SETVIRTUALSPACEOPTIONS, virtualSpace);
    const Qt::ScrollBarPolicy policy =
        hideScrollBarsWhenNotNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    e->setHorizontalScrollBarPolicy(policy);
    e->setVerticalScrollBarPolicy(policy);
    e->viewport()->setAcceptDrops(dragDropEditing);

    // Clear every binding first, so that keys moving from one command to
    // another are not lost to the order in which they are set.
    QsciCommandSet *commands = e->standardCommands();
    bool anyChange = false;
    for (const EditorKeystroke &k : keystrokes) {
        const QsciCommand *cmd = commands->find(QsciCommand::Command(k.command));
        if (cmd && (cmd->key() != k.key || cmd->alternateKey() != k.alternateKey))
            anyChange = true;
    }
    if (anyChange) {
        QList<QPair<int, int>> kept;
        for (const QsciCommand *cmd : commands->commands())
            kept.append({cmd->key(), cmd->alternateKey()});
        commands->clearKeys();
        commands->clearAlternateKeys();
        const QList<QsciCommand *> &all = commands->commands();
        for (int i = 0; i < all.size(); ++i) {
            QsciCommand *cmd = all[i];
            int key = kept[i].first;
            int alternate = kept[i].second;
            for (const EditorKeystroke &k : keystrokes) {
                if (k.command == int(cmd->command())) {
                    key = k.key;
                    alternate = k.alternateKey;
                    break;
                }
            }
            cmd->setKey(key);
            cmd->setAlternateKey(alternate);
        }
    }
}

int EditorSettings::keystrokeUsing(int key, int except) const
{
    if (key == 0)
        return -1;
    for (int i = 0; i < keystrokes.size(); ++i) {
        if (i != except && (keystrokes[i].key == key || keystrokes[i].alternateKey == key))
            return i;
    }
    return -1;
}
