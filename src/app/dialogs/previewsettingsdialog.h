#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// "Preview settings": the folder of the user's own game client, the folder of
// textures extracted from it, the table of the client's system strings, and
// the delay between a change in the editor and the preview's refresh (0.3 to
// 5 seconds). With no client folder set, the dialog looks for the client in
// the usual Wine prefixes (ClientFinder), offers what it finds and lets the
// user choose another.
class PreviewSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    PreviewSettingsDialog(const QString &clientFolder, const QString &texturesFolder,
                          const QString &systemStringTable, int delayMs, QWidget *parent = nullptr);

    // The client's folder (the parent of the system folder, when the user
    // named that); empty for none.
    QString clientFolder() const;
    QString texturesFolder() const;
    QString systemStringTable() const;
    int delayMs() const;

    // The client folders the search found; empty until it has ended.
    QStringList foundClientFolders() const { return m_found; }
    bool isSearching() const { return m_searching; }

    void accept() override;

Q_SIGNALS:
    void clientSearchFinished();

private:
    void searchForClient();
    void offerFoundClients(const QStringList &found);

    QComboBox *m_clientFolder;
    QLabel *m_clientStatus;
    QLineEdit *m_texturesFolder;
    QLineEdit *m_systemStringTable;
    QDoubleSpinBox *m_delay;
    QStringList m_found;
    bool m_searching = false;
};
