/*
 * Checks the current page and shows the outcome around its editor: findings as a list, squiggles
 * and hover texts, the page's links with their targets, and the counted length. refresh() drives
 * this and leaves m_findings, m_links and m_currentFile behind for handlers that run later, on a
 * hover or a click. m_underlines refers to m_findings by index, so the two must be renewed
 * together. Completion stands apart: it reads the text before the caret afresh each time.
 * attachEditor() ties the squiggles, hovering and completion to one editor, and setEditor() moves
 * them to another.
 */
#include "pageinspector.h"
#include "actionslist.h"
#include "check/checkconfig.h"
#include "check/clienttexturenames.h"
#include "check/findingselection.h"
#include "check/pagecheck.h"
#include "check/pagecompletion.h"
#include "common/programfolder.h"
#include "dialect/pageactions.h"
#include "dialect/pagefiles.h"
#include "findingspanel.h"
#include "incominglinkslist.h"

#include <Qsci/qsciscintilla.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

// The end of the text a finding points at: a tag or word up to a blank, '>'
// or a quote; at least one character.
int underlineEnd(const QString &line, int from)
{
    // The first character may be a '<' or a quote without ending the run: in "<img src=x>", from 0
    // gives 4, so "<img" is underlined.
    int to = from;
    while (to < line.size()) {
        const QChar c = line[to];
        if (c.isSpace() || (to > from && (c == u'>' || c == u'"' || c == u'\'' || c == u'<')))
            break;
        ++to;
        // Only a '>' at from itself gets this far, as a later one has ended the loop above; it is
        // underlined alone.
        if (c == u'>')
            break;
    }
    // A blank at from still yields one character. With from at the line's end the result equals
    // from, which underlineFindings() takes as nothing to draw.
    return std::max(to, std::min(from + 1, int(line.size())));
}

} // namespace

PageInspector::PageInspector(QsciScintilla *editor, QWidget *parent) : QObject(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("pageInspector"));
    m_panel = new QTabWidget(parent);
    m_panel->setObjectName(QStringLiteral("pageTools"));
    m_panel->setDocumentMode(true);
    m_findingsPanel = new FindingsPanel(m_panel);
    m_actionsList = new ActionsList(m_panel);
    m_panel->addTab(m_findingsPanel, QStringLiteral("Findings"));
    m_panel->addTab(m_actionsList, QStringLiteral("Actions"));
    auto *textures = new QToolButton(m_panel);
    textures->setObjectName(QStringLiteral("clientTexturesButton"));
    textures->setText(QStringLiteral("Client textures..."));
    textures->setToolTip(QStringLiteral("Name the folder of textures exported from the client: textures "
                                        "missing from it become warnings"));
    textures->setAutoRaise(true);
    connect(textures, &QToolButton::clicked, this, &PageInspector::chooseClientTexturesFolder);
    m_panel->setCornerWidget(textures);
    m_lengthLabel = new QLabel(parent);
    m_lengthLabel->setObjectName(QStringLiteral("pageLengthLabel"));
    m_lengthLabel->setToolTip(QStringLiteral("Characters that servers count (comments left out) against the "
                                             "limit of the page's kind"));

    connect(m_findingsPanel, &FindingsPanel::goToRequested, this, &PageInspector::goTo);
    connect(m_actionsList, &ActionsList::goToRequested, this, &PageInspector::goTo);
    connect(m_actionsList, &ActionsList::openPageRequested, this, &PageInspector::openPageRequested);
    connect(m_actionsList->incomingLinks(), &IncomingLinksList::openRequested, this,
            &PageInspector::openLocationRequested);

    // Needs m_editor only; setEditor() runs the same steps for a later editor, while the panel
    // connections above are made once and reach the current editor through m_editor.
    attachEditor();
    m_textures.setShippedFolder(ProgramFolder::imgFolder());
}

void PageInspector::setEditor(QsciScintilla *editor)
{
    if (editor == m_editor)
        return;
    QToolTip::hideText();
    // The old editor must let go of the filter and of every connection to this object, or its key
    // presses and hovers would still act here, on the new editor's text.
    m_editor->removeEventFilter(this);
    disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    // These ranges belong to the old editor's text. Hovering shows no findings until the next
    // refresh() fills them again.
    m_underlines.clear();
    attachEditor();
}

void PageInspector::attachEditor()
{
    // The order matters: underlineFindings() adds the numeric severity to kFirstIndicator, so
    // severity 0 is drawn in the first colour and severity 2 in the last.
    const QColor colours[] = {QColor(0xd0, 0x20, 0x20), QColor(0xe0, 0x90, 0x00), QColor(0x30, 0x70, 0xd0)};
    for (int i = 0; i < 3; ++i) {
        m_editor->indicatorDefine(QsciScintilla::SquiggleIndicator, kFirstIndicator + i);
        m_editor->setIndicatorForegroundColor(colours[i], kFirstIndicator + i);
        m_editor->setIndicatorDrawUnder(true, kFirstIndicator + i);
    }
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 400);
    connect(m_editor, &QsciScintillaBase::SCN_DWELLSTART, this, &PageInspector::onDwellStart);
    connect(m_editor, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    connect(m_editor, &QsciScintillaBase::SCN_CHARADDED, this, &PageInspector::onCharAdded);

    // A package's name chosen from the list (it ends with its dot) opens
    // the list of its textures.
    connect(m_editor, &QsciScintillaBase::SCN_AUTOCCOMPLETED, this,
            [this](const char *text, int, int, int) { onCompletionChosen(text); });
    m_editor->installEventFilter(this);

}

void PageInspector::chooseClientTexturesFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        m_editor->window(), QStringLiteral("Client textures"), m_clientTexturesFolder);
    // A cancelled dialog answers an empty string; the folder in use then stays.
    if (folder.isEmpty())
        return;
    setClientTexturesFolder(folder);
    // Emitted for the user's choice only. setClientTexturesFolder() called directly stays silent,
    // and neither call runs the checks again by itself.
    Q_EMIT clientTexturesFolderChosen(folder);
}

void PageInspector::setClientTexturesFolder(const QString &folder)
{
    m_clientTexturesFolder = folder;
    m_textures.setTexturesFolder(folder);
}

void PageInspector::setClient(std::shared_ptr<const ClientFiles> client)
{
    // Without a client the names are reset to null, so those of an earlier client do not linger.
    m_textures.setClient(client ? std::make_shared<const ClientTextureNames>(std::move(client)) : nullptr);
}

void PageInspector::refresh(const PageText &page, const QString &currentFile, bool shownAsCommunityBoard)
{
    const QStringList &lines = page.lines;
    m_currentFile = currentFile;
    CheckOptions options;
    // A page with a file is of the kind its folder tells; a new page is of
    // the kind it is previewed as.
    const QFileInfo file(currentFile);
    if (file.isFile())
        options.pageKind = Dialect::pageKindForPath(currentFile);
    else if (shownAsCommunityBoard)
        options.pageKind = Dialect::PageKind::CommunityBoard;
    options.textures = &m_textures;
    // The folders around the page, listed once for the checks and the actions list.
    const PageFiles files;
    if (file.isFile()) // not a new page: "unnamed.htm" lies nowhere
        options.file = file.absoluteFilePath();
    // files lives on this stack frame, so options holds a pointer that is good for this call only.
    options.files = &files;
    // What the command shows of the page: the nearest .dravikcheck and the
    // page's own "dravik-check: ignore" comments apply here too.
    FindingSelection selection;
    if (!currentFile.isEmpty()) {
        if (const auto config = CheckConfigFinder().configFor(QFileInfo(currentFile).absolutePath()))
            selection = config->applyTo(selection);
    }
    PageCheckResult result = checkPageAsSelected(page, options, selection);
    m_findings = std::move(result.findings);
    m_findingsPanel->showFindings(m_findings);
    // Tab 0 is the findings tab because the constructor adds it first. Three findings give
    // "Findings (3)", none the bare word.
    m_panel->setTabText(0, m_findings.isEmpty() ? QStringLiteral("Findings")
                                                : QStringLiteral("Findings (%1)").arg(m_findings.size()));
    m_lengthLabel->setText(pageLengthStatus(result.countedLength, options.pageKind));
    // Must follow the assignment of m_findings, since each underline stores an index into that
    // list.
    underlineFindings();

    m_links = pageLinks(lines);
    QStringList targets;
    targets.reserve(m_links.size());
    // One target is added for every link, so that targets[i] belongs to m_links[i] in the actions
    // list.
    for (const PageLink &link : m_links)
        targets.append(
            Dialect::findActionTarget(Dialect::parseAction(link.action), m_currentFile, files).path);
    m_actionsList->showLinks(m_links, targets);
    showIncomingLinks();
}

void PageInspector::setLinkIndex(const LinkIndex *index)
{
    // The pointer is kept and passed on again at every refresh(), so the index has to stay alive
    // until another one is set here.
    m_linkIndex = index;
    showIncomingLinks();
}

void PageInspector::showIncomingLinks()
{
    const QFileInfo file(m_currentFile);
    // A page that is not on disk is passed as an empty path.
    m_actionsList->incomingLinks()->showLinksTo(m_linkIndex,
                                                file.isFile() ? file.absoluteFilePath() : QString());
}

void PageInspector::underlineFindings()
{
    for (int i = 0; i < 3; ++i)
        m_editor->clearIndicatorRange(0, 0, m_editor->lines(), 0, kFirstIndicator + i);
    m_underlines.clear();
    for (int i = 0; i < m_findings.size(); ++i) {
        const Finding &f = m_findings[i];
        // Findings count lines and columns from 1, the editor from 0. A finding on a line the
        // editor does not have gets no squiggle but stays in the panel.
        const int line = f.line - 1;
        if (line < 0 || line >= m_editor->lines())
            continue;
        // The editor returns the line with its break. Left on, a finding just past the text would
        // underline the break; chopped, "abc" with column 4 gives from 3 and to 3 and is skipped.
        QString text = m_editor->text(line);
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        const int from = std::min(f.column - 1, int(text.size()));
        const int to = underlineEnd(text, from);
        if (to <= from)
            continue;
        m_editor->fillIndicatorRange(line, from, line, to, kFirstIndicator + int(f.severity));
        m_underlines.append({line, from, to, i});
    }
}

QStringList PageInspector::messagesAt(int line, int index) const
{
    QStringList messages;
    for (const Underline &u : m_underlines) {
        // The range is half open: from 0 to 4 answers for indexes 0 to 3. Overlapping findings are
        // all listed, each followed by its indented notes.
        if (u.line == line && index >= u.from && index < u.to) {
            const Finding &f = m_findings[u.finding];
            messages.append(QStringLiteral("%1: %2 [%3]").arg(severityName(f.severity), f.message, f.rule));
            for (const FindingNote &note : f.notes)
                messages.append(
                    QStringLiteral("  %1:%2: %3").arg(note.line).arg(note.column).arg(note.message));
        }
    }
    return messages;
}

void PageInspector::onDwellStart(int position, int x, int y)
{
    // Scintilla reports a negative position when the mouse rests away from any text.
    if (position < 0)
        return;
    int line = 0, index = 0;
    m_editor->lineIndexFromPosition(position, &line, &index);
    const QStringList messages = messagesAt(line, index);
    if (!messages.isEmpty())
        QToolTip::showText(m_editor->viewport()->mapToGlobal(QPoint(x, y)), messages.join(u'\n'),
                           m_editor->viewport());
}

void PageInspector::goTo(int line, int column)
{
    // The lists pass lines and columns counted from 1; a 0 is clamped to the start instead of
    // becoming -1.
    m_editor->setCursorPosition(std::max(0, line - 1), std::max(0, column - 1));
    m_editor->ensureLineVisible(std::max(0, line - 1));
    m_editor->setFocus();
}

QString PageInspector::textBeforeCaret() const
{
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    QString text;
    for (int l = std::max(0, line - 20); l < line; ++l)
        text += m_editor->text(l);
    text += m_editor->text(line).left(index);
    return text;
}

void PageInspector::showCompletion(bool anywhere)
{
    const QString before = textBeforeCaret();
    const Completion completion = completionAt(before, &m_textures, anywhere);
    // A tag's attributes come when asked for: typed, a quote that closes a
    // value would bring them, and the Enter after it would take one.
    if (completion.choices.isEmpty() || (!anywhere && completion.kind == Completion::Kind::Attribute))
        return;
    // Scintilla wants the length of the typed part in bytes, not characters: "é" is one character
    // here but two bytes in UTF-8.
    const QByteArray typed = before.right(completion.typed).toUtf8();
    QByteArray list = completion.choices.join(u'\n').toUtf8();
    // Choices are parted by line breaks, so one may contain a blank, Scintilla's default
    // separator. These settings must precede SCI_AUTOCSHOW, which splits and sorts the list by
    // them.
    m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long('\n'));
    m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 1L); // sorted by Scintilla
    // The list goes once nothing in it can match what is typed ("<br>", a
    // closed value): Enter then breaks the line as usual.
    m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 1L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(typed.size()),
                            list.constData());
}

void PageInspector::onCharAdded(int ch)
{
    // Characters that can begin a tag or a value; further letters only narrow the list already
    // open.
    if (ch == '<' || ch == '=' || ch == '"' || ch == '\'')
        showCompletion(false);
}

void PageInspector::onCompletionChosen(const char *text)
{
    // The next list waits for the event loop, so that the editor has finished with this
    // completion. text is not carried into the later call, which reads the document again.
    if (text && QByteArray(text).endsWith('.'))
        QTimer::singleShot(0, this, [this] { showCompletion(false); });
}

bool PageInspector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must be Ctrl alone, so Ctrl+Shift+Space passes through. Answering true
        // keeps the key from the editor, which would otherwise handle it too.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            showCompletion(true);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageInspector::openActionTarget(const QString &action)
{
    // The action is resolved against the page of the last refresh(), since m_currentFile is set
    // only there.
    const QString target = Dialect::actionTargetPage(Dialect::parseAction(action), m_currentFile);
    if (target.isEmpty()) {
        QMessageBox::information(m_editor->window(), QStringLiteral("Open page"),
                                 QStringLiteral("\"%1\" leads to no page of this datapack.").arg(action));
        return;
    }
    Q_EMIT openPageRequested(target);
}
