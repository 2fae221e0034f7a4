#pragma once

// Reads back from an editor widget what EditorSettings::applyTo() set in it,
// field by field, so that tests can see the settings reach the widget. The
// program itself never reads its settings back from a widget.

#include "app/dialogs/appliededitorsettings.h"
#include "app/dialogs/editorsettings.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace EditorReadBack {

using Base = QsciScintillaBase;

inline long send(const QsciScintilla *e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e->SendScintilla(msg, w, l);
}

// Scintilla colours are 0xBBGGRR.
inline QColor fromScintilla(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline QString styleFontFamily(const QsciScintilla *e, int style)
{
    QByteArray buf(256, '\0');
    e->SendScintilla(Base::SCI_STYLEGETFONT, (unsigned long)style, static_cast<void *>(buf.data()));
    return QString::fromUtf8(buf.constData());
}

inline QString firstFamily(const QFont &f)
{
    return f.families().isEmpty() ? f.family() : f.families().constFirst();
}

inline EditorSettings::CaretStyle caretStyleFrom(long style)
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

inline EditorSettings readEditorSettings(const QsciScintilla *e)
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

    const AppliedEditorSettings *applied = AppliedEditorSettings::find(e);
    if (applied) {
        // What QScintilla does not keep: as last applied.
        const EditorSettings &a = applied->settings;
        o.gutterVisible = a.gutterVisible;
        o.lineNumbers = a.lineNumbers;
        o.gutterAutoWidth = a.gutterAutoWidth;
        o.gutterWidth = a.gutterWidth;
        o.bookmarksVisible = a.bookmarksVisible;
        o.bookmarkWidth = a.bookmarkWidth;
        o.trimTrailingBlanks = a.trimTrailingBlanks;
        o.altSelectsColumns = a.altSelectsColumns;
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
    o.tabsToSpaces = applied ? applied->settings.tabsToSpaces : !e->indentationsUseTabs();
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

} // namespace EditorReadBack

using EditorReadBack::readEditorSettings;
