#include "editorsettings.h"
#include "../idlecaret.h"

#include "appliededitorsettings.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>


namespace {

using Base = QsciScintillaBase;

// Lexers use at most the style numbers below the predefined ones of Scintilla
// and the range above them.
constexpr int kMaxStyle = 255;

long send(const QsciScintilla *e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e->SendScintilla(msg, w, l);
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

void applyKeystrokes(QsciScintilla *e, const QList<EditorKeystroke> &keystrokes)
{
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

} // namespace

QList<EditorKeystroke> EditorSettings::standardKeystrokes()
{
    // QScintilla keeps its table of commands and keys in each editor: a new
    // one, never shown, answers for all.
    QsciScintilla fresh;
    QList<EditorKeystroke> keystrokes;
    for (const QsciCommand *cmd : fresh.standardCommands()->commands())
        keystrokes.append({int(cmd->command()), cmd->description(), cmd->key(), cmd->alternateKey()});
    return keystrokes;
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
    AppliedEditorSettings *applied = AppliedEditorSettings::ensure(e);
    const bool keysWereStandard = applied->settings.keystrokes.isEmpty();
    applied->settings = *this;
    applied->applyGutter();

    if (!rightEdgeVisible)
        e->setEdgeMode(QsciScintilla::EdgeNone);
    else if (e->edgeMode() == QsciScintilla::EdgeNone)
        e->setEdgeMode(QsciScintilla::EdgeLine);
    e->setEdgeColumn(rightEdgeColumn);
    if (rightEdgeColour.isValid())
        e->setEdgeColor(rightEdgeColour);

    e->SendScintilla(Base::SCI_SETEXTRAASCENT, long(extraLineAscent));
    e->SendScintilla(Base::SCI_SETEXTRADESCENT, long(extraLineDescent));
    applied->applyTabWidth();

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
    applied->applyIndentation();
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

    // Empty keystrokes stand for the standard ones: the editor's keys change
    // only when it has other keys, or is given some.
    if (!keystrokes.isEmpty() || !keysWereStandard)
        applyKeystrokes(e, keystrokes.isEmpty() ? standardKeystrokes() : keystrokes);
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
