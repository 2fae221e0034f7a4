#pragma once

#include "contactsheet.h"
#include "pagerenderer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

// Renders every page below a folder into a picture of the same relative path
// with ".png" added, and writes the contact sheet index.html beside them.
// Several renderers load pages side by side, and the pictures are encoded
// and written on worker threads while the next pages load. A page that
// cannot be read, loaded or written is recorded with its reason and the
// others go on.
class FolderRender : public QObject
{
    Q_OBJECT
public:
    FolderRender(const QString &inputDir, const QString &outputDir, PageRenderer::View view,
                 QObject *parent = nullptr);
    ~FolderRender() override;

    // The pages (".htm" and ".html" in any letter case) below dir, as sorted
    // relative paths with '/', leaving out hidden files and folders and
    // everything below skipFolder (the output, when it lies inside dir).
    static QStringList findPages(const QString &dir, const QString &skipFolder = QString());

    // Lists the pages and starts; false with the reason when there is nothing
    // to render or the output folder cannot be made. finished() follows a
    // true answer once every page has its picture or its failure.
    bool start(QString *error);

    QList<ContactSheet::Entry> entries() const { return m_entries; }
    int failures() const;
    // Empty, or why index.html could not be written.
    QString sheetError() const { return m_sheetError; }

Q_SIGNALS:
    void pageDone(int done, int total, const QString &page, const QString &error);
    void finished();

private:
    void feed(PageRenderer *renderer);
    void addRenderer();
    void pageFinished(int index, const QString &error);
    void writeSheet();

    QString m_input, m_output;
    PageRenderer::View m_view;
    int m_rendererCount; // how many pages load at once: as many as pay on this machine
    QList<ContactSheet::Entry> m_entries;
    QHash<PageRenderer *, int> m_working; // renderer, page index
    int m_next = 0;
    int m_done = 0;
    QString m_sheetError;
};

// Sets the browser engine up for rendering many pages: two renderer
// processes share the pages' browsers (more only cost start-up time and
// memory). A limit the user set in QTWEBENGINE_CHROMIUM_FLAGS stays. Must run
// before the QApplication is made.
void prepareRenderEngine();

// dravik-devtools --render DIR -o OUTDIR [--view chat|board|editor], inside a
// running QApplication: progress and failures on standard error; answers the
// exit code (0 when every page was rendered).
int runFolderRenderCommand(const QString &inputDir, const QString &outputDir, PageRenderer::View view);
