#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;

// "Preview settings": the folder of textures extracted from the user's own
// client, the table of the client's system strings, and the delay between a
// change in the editor and the preview's refresh (0.3 to 5 seconds).
class PreviewSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    PreviewSettingsDialog(const QString &texturesFolder, const QString &systemStringTable, int delayMs,
                          QWidget *parent = nullptr);

    QString texturesFolder() const;
    QString systemStringTable() const;
    int delayMs() const;

    void accept() override;

private:
    QLineEdit *m_texturesFolder;
    QLineEdit *m_systemStringTable;
    QDoubleSpinBox *m_delay;
};
