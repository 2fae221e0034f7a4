#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <memory>
#include <vector>

// The pages of a datapack folder as a tree of its sub-folders: folders first,
// then pages, each by name without regard to letter case. A page shows its
// number of findings once counted, and whether the client shows it on the
// community board (by its folder, as the checks tell).
class FolderTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, FindingsColumn, ColumnCount };
    enum Role {
        PathRole = Qt::UserRole + 1, // absolute path of a page or folder
        RelativePathRole,            // below the open folder, '/' between names
        IsFolderRole,
        IsBoardPageRole,
        FindingsCountRole, // -1 until counted
    };

    explicit FolderTreeModel(QObject *parent = nullptr);
    ~FolderTreeModel() override;

    // Shows the pages (paths relative to folder, '/' between names); the
    // tree starts anew. The tree shares the strings given.
    void setPages(const QString &folder, const QStringList &pages);
    void clear();
    void addPages(const QStringList &pages);
    // Folders left without pages go with them.
    void removePages(const QStringList &pages);
    // By absolute path; -1 for none.
    void setFindingsCounts(const QList<QPair<QString, int>> &counts);

    // The page open in the editor (absolute), shown in bold; empty for none.
    void setOpenPage(const QString &page);

    QString folder() const { return m_folder; }
    int pageCount() const { return int(m_pages.size()); }
    // Pages counted with one finding or more.
    int pagesWithFindings() const { return m_pagesWithFindings; }
    // page: absolute.
    QModelIndex indexOfPage(const QString &page, int column = NameColumn) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node;

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(Node *node, int column = NameColumn) const;
    QString relativePath(const QString &page) const;
    Node *folderNode(const QString &relativeFolder, bool announce);
    std::unique_ptr<Node> pageNode(Node *folder, const QString &relative);
    void insertSorted(Node *parent, std::unique_ptr<Node> child, bool announce);
    void removeNode(Node *node);
    static void renumber(Node *parent, size_t from);
    static bool comesBefore(const std::unique_ptr<Node> &a, const std::unique_ptr<Node> &b);
    static void sortTree(Node *node);

    QString m_folder; // absolute, without a trailing '/'
    std::unique_ptr<Node> m_root;
    QHash<QString, Node *> m_pages;   // by relative path
    QHash<QString, Node *> m_folders; // by relative path; "" for the root
    QString m_openPage;               // relative
    int m_pagesWithFindings = 0;
    mutable QIcon m_folderIcon, m_chatIcon, m_boardIcon; // made when first shown
};
