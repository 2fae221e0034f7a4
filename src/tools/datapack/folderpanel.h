#pragma once

#include <QPointer>
#include <QWidget>

class DatapackIndex;
class FolderTreeModel;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTimer;
class QTreeView;

// The side panel of an open datapack folder: its pages by sub-folder, each
// with its number of findings once counted and the mark of a community
// board page, and a box above that filters them as the user types (by name
// or path, letter case not compared; the folders of the pages found stay,
// opened). Double click or Enter on a page asks for it to be opened.
class FolderPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FolderPanel(QWidget *parent = nullptr);
    ~FolderPanel() override;

    // The folder whose pages are shown, followed as it changes; nullptr
    // shows none.
    void setDatapack(DatapackIndex *datapack);
    // Selects the page (absolute path) and shows it; a page not in the
    // folder clears the selection.
    void setCurrentPage(const QString &page);
    QString currentPage() const;

    // For tests and the window's menus.
    QLineEdit *filterEdit() const { return m_filter; }
    QTreeView *treeView() const { return m_tree; }
    FolderTreeModel *pageModel() const { return m_model; }

Q_SIGNALS:
    void pageActivated(const QString &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilter();
    void activate(const QModelIndex &index);
    void showStatus();
    void showFolder(const QString &folder);
    void showPages(const QStringList &pages);

    QPointer<DatapackIndex> m_datapack;
    FolderTreeModel *m_model;
    QSortFilterProxyModel *m_filterModel;
    QLineEdit *m_filter;
    QTreeView *m_tree;
    QLabel *m_status;
    QTimer *m_filterTimer;
    QString m_currentPage;
    int m_readProgress = -1; // pages read while the index is built; -1 when done
    int m_readTotal = 0;
    bool m_counting = false;
};
