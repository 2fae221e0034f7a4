/*
 * Collects three optional paths and a delay, and lets OK through only when each given path passes
 * its check. If the dialog opens without a client folder, the constructor starts
 * searchForClient(), which runs the search on a worker thread and passes the result to
 * offerFoundClients() on the dialog's own thread. The widgets hold the working values: the getters
 * read them on demand, turning paths back to forward slashes and seconds back to milliseconds.
 * Callers should read the getters after accept() has closed the dialog.
 */
#include "previewsettingsdialog.h"

#include "client/clientfinder.h"

#include <functional>
#include <memory>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// A field (a line edit, or an editable combo box) with a "Browse..." button
// behind it.
QWidget *withBrowseButton(QWidget *field, const QString &buttonName, QWidget *parent,
                          const std::function<void()> &browse)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    auto *button = new QPushButton(QStringLiteral("Browse..."), row);
    button->setObjectName(buttonName);
    layout->addWidget(button);
    // The row is the connection's context, so the handler goes away together with the row.
    QObject::connect(button, &QPushButton::clicked, row, browse);
    return row;
}

QWidget *withBrowseButton(QLineEdit *edit, const QString &buttonName, QWidget *parent,
                          const std::function<QString(const QString &)> &browse)
{
    // The cast picks the general overload above. The lambda copies edit and browse because it runs
    // long after this call has returned.
    return withBrowseButton(static_cast<QWidget *>(edit), buttonName, parent, [edit, browse] {
        const QString chosen = browse(edit->text());
        // An empty result means the file dialog was cancelled, and the typed text stays.
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
    });
}

} // namespace

PreviewSettingsDialog::PreviewSettingsDialog(const QString &clientFolder, const QString &texturesFolder,
                                             const QString &systemStringTable, int delayMs, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewSettingsDialog"));
    setWindowTitle(QStringLiteral("Preview settings"));
    auto *form = new QFormLayout;

    m_clientFolder = new QComboBox(this);
    m_clientFolder->setObjectName(QStringLiteral("clientFolder"));
    m_clientFolder->setEditable(true);
    // Pressing Enter in the field does not add the typed text to the list, which keeps to the
    // folders the search found.
    m_clientFolder->setInsertPolicy(QComboBox::NoInsert);
    m_clientFolder->setMinimumWidth(320);
    m_clientFolder->setEditText(QDir::toNativeSeparators(clientFolder));
    m_clientFolder->lineEdit()->setPlaceholderText(QStringLiteral("none: the shipped textures only"));
    m_clientStatus = new QLabel(this);
    m_clientStatus->setObjectName(QStringLiteral("clientFolderStatus"));
    m_clientStatus->setWordWrap(true);
    auto *client = new QWidget(this);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(2);
    clientLayout->addWidget(
        withBrowseButton(m_clientFolder, QStringLiteral("browseClientFolder"), this, [this] {
            // The browse dialog starts from the folder now in the field. The explicit this is
            // needed because the constructor parameter of the same name hides the method.
            const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Client folder"),
                                                                     this->clientFolder());
            if (!chosen.isEmpty())
                m_clientFolder->setEditText(QDir::toNativeSeparators(chosen));
        }));
    clientLayout->addWidget(m_clientStatus);
    // The status line stays hidden unless a search starts.
    m_clientStatus->hide();
    form->addRow(QStringLiteral("Client folder"), client);

    m_texturesFolder = new QLineEdit(texturesFolder, this);
    m_texturesFolder->setObjectName(QStringLiteral("texturesFolder"));
    m_texturesFolder->setPlaceholderText(QStringLiteral("none: the shipped textures only"));
    m_texturesFolder->setMinimumWidth(320);
    form->addRow(QStringLiteral("Client textures folder"),
                 withBrowseButton(m_texturesFolder, QStringLiteral("browseTexturesFolder"), this,
                                  [this](const QString &current) {
                                      return QFileDialog::getExistingDirectory(
                                          this, QStringLiteral("Client textures folder"), current);
                                  }));

    m_systemStringTable = new QLineEdit(systemStringTable, this);
    m_systemStringTable->setObjectName(QStringLiteral("systemStringTable"));
    m_systemStringTable->setPlaceholderText(QStringLiteral("none: &$NNN; shows its number"));
    form->addRow(QStringLiteral("System-string table"),
                 withBrowseButton(m_systemStringTable, QStringLiteral("browseSystemStringTable"), this,
                                  [this](const QString &current) {
                                      return QFileDialog::getOpenFileName(
                                          this, QStringLiteral("System-string table"), current,
                                          QStringLiteral("Text files (*.txt *.tsv *.csv);;All files (*)"));
                                  }));

    m_delay = new QDoubleSpinBox(this);
    m_delay->setObjectName(QStringLiteral("previewDelay"));
    m_delay->setRange(0.3, 5.0);
    m_delay->setSingleStep(0.1);
    m_delay->setDecimals(1);
    m_delay->setSuffix(QStringLiteral(" s"));
    // The box works in seconds with one decimal and clamps to its range: 1240 ms becomes 1.2 s and
    // reads back as 1200, while 100 ms becomes 0.3 s and reads back as 300. Range and decimals
    // must therefore be set before the value.
    m_delay->setValue(delayMs / 1000.0);
    form->addRow(QStringLiteral("Preview delay"), m_delay);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK runs this class's checks first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // A given folder, even one that turns out to be wrong, suppresses the search; accept() reports
    // it later.
    if (clientFolder.isEmpty())
        searchForClient();
}

// The search walks a few Wine prefixes, each a bounded number of folders; it
// runs beside the dialog, which stays usable meanwhile.
void PreviewSettingsDialog::searchForClient()
{
    m_searching = true;
    m_clientStatus->setText(QStringLiteral("Looking for the game client in the Wine prefixes..."));
    m_clientStatus->show();
    // Both values are read here and copied into the thread's function, which touches neither
    // widgets nor members of the dialog.
    const QString home = QDir::homePath();
    const QString winePrefix = qEnvironmentVariable("WINEPREFIX");
    // Shared by the worker and the finished handler, so the list lives until the last of them is
    // done, even if the dialog closes first.
    auto found = std::make_shared<QStringList>();
    QThread *search = QThread::create(
        [found, home, winePrefix] { *found = ClientFinder::findClientFolders(home, winePrefix); });
    // With the dialog as context the handler runs on the dialog's thread, after the worker has
    // written the list. If the dialog is destroyed first, the connection ends and the handler is
    // not called.
    connect(search, &QThread::finished, this, [this, found] { offerFoundClients(*found); });
    // The thread has no parent and may outlive the dialog, so it deletes itself. Both connections
    // are made before start() so that a quick finish is not missed.
    connect(search, &QThread::finished, search, &QObject::deleteLater);
    search->start();
}

void PreviewSettingsDialog::offerFoundClients(const QStringList &found)
{
    // The state is updated before the signal at the end, so receivers see the search as ended and
    // the list filled.
    m_searching = false;
    m_found = found;
    // (The first item added would replace what the user typed meanwhile.)
    const QString typed = m_clientFolder->currentText();
    for (const QString &folder : found)
        m_clientFolder->addItem(QDir::toNativeSeparators(folder));
    // Puts back what stood in the field before the items were added, which may be an empty text.
    m_clientFolder->setEditText(typed);
    if (found.isEmpty()) {
        m_clientStatus->setText(QStringLiteral(
            "No game client was found in the usual Wine prefixes: name its folder with Browse..."));
    } else {
        // The first one found is offered; the user may keep it, pick another
        // from the list or name their own.
        if (m_clientFolder->currentText().trimmed().isEmpty())
            m_clientFolder->setCurrentIndex(0);
        m_clientStatus->setText(
            found.size() == 1
                ? QStringLiteral("Found the game client in a Wine prefix.")
                : QStringLiteral("Found %1 game clients: choose one from the list.").arg(found.size()));
    }
    // Sent for an empty result too, so a waiting receiver hears of the end in either case.
    Q_EMIT clientSearchFinished();
}

QString PreviewSettingsDialog::clientFolder() const
{
    const QString text = QDir::fromNativeSeparators(m_clientFolder->currentText().trimmed());
    const QString client = ClientFinder::clientFolderFor(text);
    // Text that does not lead to a client is returned as typed, so a result that is not empty does
    // not prove that a client is there.
    return client.isEmpty() ? text : client;
}

QString PreviewSettingsDialog::texturesFolder() const
{
    return QDir::fromNativeSeparators(m_texturesFolder->text().trimmed());
}

QString PreviewSettingsDialog::systemStringTable() const
{
    return QDir::fromNativeSeparators(m_systemStringTable->text().trimmed());
}

int PreviewSettingsDialog::delayMs() const
{
    // Tenths of a second are not exact in binary, and plain truncation could lose a millisecond.
    return qRound(m_delay->value() * 1000);
}

void PreviewSettingsDialog::accept()
{
    // Every path may be empty; a path that is given must name what it says.
    const QString client = QDir::fromNativeSeparators(m_clientFolder->currentText().trimmed());
    // Asks the finder directly, because clientFolder() falls back to the typed text and would hide
    // the failure.
    if (!client.isEmpty() && ClientFinder::clientFolderFor(client).isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QFileInfo(client).isDir()
                                 ? QStringLiteral("The folder %1 holds no game client: it has no system and "
                                                  "systextures folders.")
                                       .arg(client)
                                 : QStringLiteral("The folder %1 does not exist.").arg(client));
        // Each failed check warns and returns with the dialog still open, so the user sees one
        // problem at a time and keeps the other entries.
        return;
    }
    const QString folder = texturesFolder();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The folder %1 does not exist.").arg(folder));
        return;
    }
    const QString table = systemStringTable();
    // The file test comes as well as the readable one because a folder can be readable too.
    if (!table.isEmpty() && !(QFileInfo(table).isFile() && QFileInfo(table).isReadable())) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The file %1 cannot be read.").arg(table));
        return;
    }
    // Reached only after all checks; the base method closes the dialog with the accepted result.
    QDialog::accept();
}
