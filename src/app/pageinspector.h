#pragma once

#include "check/finding.h"
#include "check/pagelinks.h"
#include "dialect/texturecatalog.h"
#include "text/pagefile.h"

#include <QObject>
#include <QStringList>

#include <memory>

class ActionsList;
class ClientFiles;
class FindingsPanel;
class LinkIndex;
class QLabel;
class QTabWidget;
class QsciScintilla;

// What the editor knows about the page beyond its text: the checks (a panel
// under the editor, underlines with the message on hover, the length in the
// status bar), the list of its links and buttons, the pages they lead to, and
// completion of tags, attributes, textures and LEVEL.
class PageInspector : public QObject
{
    Q_OBJECT
public:
    // Underlines of the editor, one indicator a severity.
    static constexpr int kFirstIndicator = 20;

    explicit PageInspector(QsciScintilla *editor, QWidget *parent);

    // The tabs "Findings" and "Actions", to be placed under the editor.
    QTabWidget *panel() const { return m_panel; }
    FindingsPanel *findingsPanel() const { return m_findingsPanel; }
    ActionsList *actionsList() const { return m_actionsList; }
    // The page length against the server limit, for the status bar.
    QLabel *lengthLabel() const { return m_lengthLabel; }

    // Checks the page anew; the preview refresh calls it. A page with a file
    // is a community board page when it lies in a community board folder; a
    // new page when the preview shows it as one.
    void refresh(const PageText &page, const QString &currentFile, bool shownAsCommunityBoard = false);
    const QList<Finding> &findings() const { return m_findings; }
    const QList<PageLink> &links() const { return m_links; }

    // What the checks and the completion know of textures: the user's client
    // and the folder of textures exported from it (the preview's settings,
    // or "Client textures..." here, which the owner keeps), and the
    // pictures beside the program.
    const TextureCatalog &textures() const { return m_textures; }
    // Checks and completes in another editor from now on (the window's
    // current page); refresh() then brings the findings of its page.
    void setEditor(QsciScintilla *editor);
    void setClient(std::shared_ptr<const ClientFiles> client);
    void setClientTexturesFolder(const QString &folder);
    // The textures the checks look names up in, as they are now: for checks
    // of other pages on other threads.
    std::shared_ptr<const TextureCatalog> textureCatalog() const
    {
        return std::make_shared<const TextureCatalog>(m_textures);
    }
    QString clientTexturesFolder() const { return m_clientTexturesFolder; }
    void chooseClientTexturesFolder();

    // Shows the completion list at the caret; anywhere: asked for with
    // Ctrl+Space rather than opened by a typed character.
    void showCompletion(bool anywhere);

    // Opens the page that action leads to (Ctrl+click in a preview or in
    // the source), or says that it leads to none.
    void openActionTarget(const QString &action);

    // The links of the open folder for "Pages that lead here"; null when no
    // folder is open. The inspector keeps the pointer: set it again (or
    // null) whenever the index is replaced or changed, and before it goes.
    void setLinkIndex(const LinkIndex *index);

    // The findings whose underline covers a place of the editor (0-based).
    QStringList messagesAt(int line, int index) const;

Q_SIGNALS:
    void openPageRequested(const QString &path);
    // A page to open at a place: a link of "Pages that lead here" (1-based).
    void openLocationRequested(const QString &path, int line, int column);
    // The user named another client textures folder.
    void clientTexturesFolderChosen(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Underline {
        int line, from, to; // 0-based, character indexes of the editor
        int finding;
    };

    void attachEditor();
    void goTo(int line, int column);
    void underlineFindings();
    void showIncomingLinks();
    void onCharAdded(int ch);
    void onCompletionChosen(const char *text);
    void onDwellStart(int position, int x, int y);
    QString textBeforeCaret() const;

    QsciScintilla *m_editor;
    QTabWidget *m_panel;
    FindingsPanel *m_findingsPanel;
    ActionsList *m_actionsList;
    QLabel *m_lengthLabel;
    TextureCatalog m_textures;
    QString m_currentFile;
    const LinkIndex *m_linkIndex = nullptr;
    QString m_clientTexturesFolder;
    QList<Finding> m_findings;
    QList<PageLink> m_links;
    QList<Underline> m_underlines;
};
