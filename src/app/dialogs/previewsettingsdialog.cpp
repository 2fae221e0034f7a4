#include "previewsettingsdialog.h"

#include <functional>

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A line edit with a "Browse..." button behind it.
QWidget *withBrowseButton(QLineEdit *edit, const QString &buttonName, QWidget *parent,
                          const std::function<QString(const QString &)> &browse)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto *button = new QPushButton(QStringLiteral("Browse..."), row);
    button->setObjectName(buttonName);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, row, [edit, browse] {
        const QString chosen = browse(edit->text());
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

} // namespace

PreviewSettingsDialog::PreviewSettingsDialog(const QString &texturesFolder, const QString &systemStringTable,
                                             int delayMs, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewSettingsDialog"));
    setWindowTitle(QStringLiteral("Preview settings"));
    auto *form = new QFormLayout;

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
    m_delay->setValue(delayMs / 1000.0);
    form->addRow(QStringLiteral("Preview delay"), m_delay);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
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
    return qRound(m_delay->value() * 1000);
}

void PreviewSettingsDialog::accept()
{
    // Both paths may be empty; a path that is given must name what it says.
    const QString folder = texturesFolder();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The folder %1 does not exist.").arg(folder));
        return;
    }
    const QString table = systemStringTable();
    if (!table.isEmpty() && !(QFileInfo(table).isFile() && QFileInfo(table).isReadable())) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The file %1 cannot be read.").arg(table));
        return;
    }
    QDialog::accept();
}
