#pragma once

#include <QObject>
#include <QPageLayout>

class PreviewHost;
class QPrinter;

// Exports and prints the preview of a page: loads it with the client's look
// into a browser of its own (the previews on screen stay as they are), then
// writes it as an HTML document with its pictures beside it, as a PDF
// document, or prints it. One job at a time; each ends with finished().
class PageExporter : public QObject
{
    Q_OBJECT
public:
    explicit PageExporter(QObject *parent = nullptr);
    ~PageExporter() override;

    bool isBusy() const { return m_job != Idle; }

    // previewHtml: the transform's output for the page.
    void writeHtml(const QString &previewHtml, const QString &file);
    void writePdf(const QString &previewHtml, const QString &file, const QPageLayout &layout);
    void print(const QString &previewHtml, QPrinter *printer);

    // How long loading and writing may take before the job fails.
    static constexpr int kTimeoutMs = 30000;

Q_SIGNALS:
    // error: empty on success, else a sentence for the user.
    void finished(const QString &error);

private:
    enum Job { Idle, Html, Pdf, Print };
    void start(Job job, const QString &previewHtml);
    void onLoaded();
    void finish(const QString &error);

    PreviewHost *m_host;
    Job m_job = Idle;
    int m_serial = 0;
    QString m_file;
    QPageLayout m_layout;
    QPrinter *m_printer = nullptr;
};
