#include "folderrender.h"

#include "common/programfolder.h"
#include "previewtransform.h"
#include "text/pagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <unistd.h>

namespace {

bool isPage(const QString &name)
{
    return name.endsWith(QLatin1StringView(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1StringView(".html"), Qt::CaseInsensitive);
}

// Encodes and writes a picture; answers the failure, empty on success.
QString writePicture(const QImage &image, const QString &file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(QFileInfo(file).absolutePath());
    QImageWriter writer(file, "png");
    // The fastest compression: a third less time than the default for files
    // a fifth larger.
    writer.setQuality(80);
    if (!writer.write(image))
        return QStringLiteral("cannot write %1: %2").arg(file, writer.errorString());
    return QString();
}

} // namespace

FolderRender::FolderRender(const QString &inputDir, const QString &outputDir, PageRenderer::View view,
                           QObject *parent)
    : QObject(parent), m_input(inputDir), m_output(outputDir), m_view(view),
      // A page spends most of its time waiting: for the browser's renderer
      // processes, for its pictures, for its picture to settle. Eight pages
      // in flight per core keep the cores busy (measured on two cores: 6 in
      // flight left them 40 % idle, 16 kept them busy).
      m_rendererCount(qBound(4, 8 * QThread::idealThreadCount(), 16))
{
}

FolderRender::~FolderRender()
{
    // Pictures still being written finish before the folder is left.
    QThreadPool::globalInstance()->waitForDone();
}

QStringList FolderRender::findPages(const QString &dir, const QString &skipFolder)
{
    const QString skip = skipFolder.isEmpty() ? QString() : QFileInfo(skipFolder).canonicalFilePath();
    const QDir base(QFileInfo(dir).absoluteFilePath());
    QStringList pages;
    QDirIterator it(base.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isPage(it.fileName()))
            continue;
        if (!skip.isEmpty()) {
            const QString folder = QFileInfo(path).canonicalPath();
            if (folder == skip || folder.startsWith(skip + QLatin1Char('/')))
                continue;
        }
        pages.append(base.relativeFilePath(path));
    }
    pages.sort();
    return pages;
}

bool FolderRender::start(QString *error)
{
    if (!QFileInfo(m_input).isDir()) {
        *error = QStringLiteral("%1 is not a folder").arg(m_input);
        return false;
    }
    const QStringList pages = findPages(m_input, m_output);
    if (pages.isEmpty()) {
        *error = QStringLiteral("no pages (.htm, .html) below %1").arg(m_input);
        return false;
    }
    if (!QDir().mkpath(m_output)) {
        *error = QStringLiteral("cannot make the folder %1").arg(m_output);
        return false;
    }
    m_entries.clear();
    for (const QString &page : pages)
        m_entries.append({page, QString(), QString()});
    for (int i = 0; i < qMin<qsizetype>(m_rendererCount, pages.size()); ++i)
        addRenderer();
    return true;
}

int FolderRender::failures() const
{
    int n = 0;
    for (const ContactSheet::Entry &e : m_entries)
        n += e.picture.isEmpty() ? 1 : 0;
    return n;
}

void FolderRender::addRenderer()
{
    auto *renderer = new PageRenderer(m_view, this);
    connect(renderer, &PageRenderer::ready, this, [this, renderer] { feed(renderer); });
    connect(renderer, &PageRenderer::rendered, this, [this, renderer](const QImage &image) {
        const int index = m_working.take(renderer);
        const QString file = m_output + QLatin1Char('/') + ContactSheet::pictureFor(m_entries[index].page);
        QPointer<FolderRender> self(this);
        QThreadPool::globalInstance()->start([self, image, file, index] {
            const QString error = writePicture(image, file);
            if (self)
                QMetaObject::invokeMethod(
                    self,
                    [self, index, error] {
                        if (!self)
                            return;
                        self->pageFinished(index, error);
                    },
                    Qt::QueuedConnection);
        });
        feed(renderer);
    });
    connect(renderer, &PageRenderer::failed, this, [this, renderer](const QString &reason) {
        const int index = m_working.take(renderer);
        pageFinished(index, reason);
        // A browser that hung on a page gets no further page; a fresh one
        // takes its place.
        renderer->deleteLater();
        if (m_next < m_entries.size())
            addRenderer();
    });
}

void FolderRender::feed(PageRenderer *renderer)
{
    while (m_next < m_entries.size() && renderer->isReady()) {
        const int index = m_next++;
        const QString path = m_input + QLatin1Char('/') + m_entries[index].page;
        const PageFile::ReadResult page = PageFile::read(path);
        const QString problem = page.ok ? page.content.problemText() : page.error;
        if (!problem.isEmpty()) {
            pageFinished(index, QStringLiteral("cannot read: %1").arg(problem));
            continue;
        }
        m_working.insert(renderer, index);
        renderer->render(buildPreviewHtml(page.content.page().lines, ProgramFolder::path()));
    }
}

void FolderRender::pageFinished(int index, const QString &error)
{
    ContactSheet::Entry &entry = m_entries[index];
    if (error.isEmpty())
        entry.picture = ContactSheet::pictureFor(entry.page);
    else
        entry.error = error;
    ++m_done;
    Q_EMIT pageDone(m_done, int(m_entries.size()), entry.page, error);
    if (m_done == m_entries.size()) {
        writeSheet();
        Q_EMIT finished();
    }
}

void FolderRender::writeSheet()
{
    QSaveFile file(m_output + QStringLiteral("/index.html"));
    const QByteArray html = ContactSheet::html(QDir(m_input).absolutePath(), m_entries).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit())
        m_sheetError = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
}

void prepareRenderEngine()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--renderer-process-limit"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--renderer-process-limit=2");
}

int runFolderRenderCommand(const QString &inputDir, const QString &outputDir, PageRenderer::View view)
{
    FolderRender render(inputDir, outputDir, view);
    const bool terminal = ::isatty(STDERR_FILENO);
    QObject::connect(&render, &FolderRender::pageDone,
                     [terminal](int done, int total, const QString &page, const QString &error) {
                         if (!error.isEmpty())
                             std::fprintf(stderr, "%s[%d/%d] %s: failed: %s\n", terminal ? "\r\033[K" : "",
                                          done, total, qPrintable(page), qPrintable(error));
                         else if (terminal)
                             std::fprintf(stderr, "\r\033[K[%d/%d] %s", done, total, qPrintable(page));
                         else
                             std::fprintf(stderr, "[%d/%d] %s\n", done, total, qPrintable(page));
                         std::fflush(stderr);
                     });
    QObject::connect(&render, &FolderRender::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QString error;
    if (!render.start(&error)) {
        std::fprintf(stderr, "dravik-devtools: %s\n", qPrintable(error));
        return 1;
    }
    QCoreApplication::exec();
    if (terminal)
        std::fputs("\r\033[K", stderr);
    const int failures = render.failures();
    std::fprintf(stderr, "%lld pages rendered into %s, %d failed\n",
                 qlonglong(render.entries().size() - failures), qPrintable(QDir(outputDir).absolutePath()),
                 failures);
    for (const ContactSheet::Entry &e : render.entries()) {
        if (e.picture.isEmpty())
            std::fprintf(stderr, "failed: %s: %s\n", qPrintable(e.page), qPrintable(e.error));
    }
    if (!render.sheetError().isEmpty())
        std::fprintf(stderr, "dravik-devtools: %s\n", qPrintable(render.sheetError()));
    return failures == 0 && render.sheetError().isEmpty() ? 0 : 1;
}
