#include "pageexporter.h"

#include "common/programfolder.h"
#include "htmlexport.h"
#include "previewhost.h"
#include "previewoptions.h"
#include "previewprofile.h"

#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QWebEngineScript>

namespace {

// Paper shows the page's own colours: browsers leave backgrounds out when
// printing unless told otherwise.
const QString kExactColours =
    QStringLiteral("(function () { var d = document; if (d.getElementById('dravik-print')) return true;"
                   " var s = d.createElement('style'); s.id = 'dravik-print';"
                   " s.textContent = '* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }';"
                   " (d.head || d.documentElement).appendChild(s); return true; })()");

const QString kDocument = QStringLiteral("'<!DOCTYPE html>\\n' + document.documentElement.outerHTML");

} // namespace

PageExporter::PageExporter(QObject *parent) : QObject(parent), m_host(new PreviewHost)
{
    m_host->setShowsActionMessages(false);
    m_host->resize(800, 600);
    connect(m_host, &PreviewHost::documentComplete, this, [this] {
        if (m_job != Idle && m_host->url().scheme() == QLatin1StringView(PreviewProfile::kScheme))
            onLoaded();
    });
    connect(m_host, &PreviewHost::printFinished, this, [this](bool ok) {
        if (m_job == Print)
            finish(ok ? QString() : QStringLiteral("The page could not be printed."));
    });
}

PageExporter::~PageExporter()
{
    delete m_host;
}

void PageExporter::writeHtml(const QString &previewHtml, const QString &file)
{
    m_file = file;
    start(Html, previewHtml);
}

void PageExporter::writePdf(const QString &previewHtml, const QString &file, const QPageLayout &layout)
{
    m_file = file;
    m_layout = layout;
    start(Pdf, previewHtml);
}

void PageExporter::print(const QString &previewHtml, QPrinter *printer)
{
    m_printer = printer;
    start(Print, previewHtml);
}

void PageExporter::start(Job job, const QString &previewHtml)
{
    Q_ASSERT(!isBusy());
    m_job = job;
    ++m_serial;
    m_host->showHtml(previewHtml);
    QTimer::singleShot(kTimeoutMs, this, [this, serial = m_serial] {
        if (m_job != Idle && m_serial == serial)
            finish(QStringLiteral("The page did not finish loading."));
    });
}

void PageExporter::onLoaded()
{
    QPointer<PageExporter> self(this);
    const int serial = m_serial;
    auto current = [self, serial] { return self && self->m_serial == serial && self->m_job != Idle; };
    switch (m_job) {
    case Html:
        m_host->page()->runJavaScript(kDocument, QWebEngineScript::ApplicationWorld, [=](const QVariant &v) {
            if (!current())
                return;
            const HtmlExport::Result result =
                HtmlExport::write(v.toString(), self->m_host->url().toString(),
                                  PreviewOptions::textureSources(ProgramFolder::path()), self->m_file);
            self->finish(result.ok ? QString() : result.error);
        });
        break;
    case Pdf:
        m_host->page()->runJavaScript(
            kExactColours, QWebEngineScript::ApplicationWorld, [=](const QVariant &) {
                if (!current())
                    return;
                self->m_host->printToPdf(
                    [=](const QByteArray &pdf) {
                        if (!current())
                            return;
                        if (pdf.isEmpty()) {
                            self->finish(QStringLiteral("The page could not be turned into a PDF document."));
                            return;
                        }
                        QSaveFile file(self->m_file);
                        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() ||
                            !file.commit())
                            self->finish(
                                QStringLiteral("Cannot write %1: %2").arg(self->m_file, file.errorString()));
                        else
                            self->finish(QString());
                    },
                    self->m_layout);
            });
        break;
    case Print:
        m_host->page()->runJavaScript(kExactColours, QWebEngineScript::ApplicationWorld,
                                      [=](const QVariant &) {
                                          if (current())
                                              self->m_host->print(self->m_printer);
                                      });
        break;
    case Idle:
        break;
    }
}

void PageExporter::finish(const QString &error)
{
    m_job = Idle;
    m_printer = nullptr;
    ++m_serial;
    Q_EMIT finished(error);
}
