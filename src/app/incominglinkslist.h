#pragma once

#include <QWidget>

class LinkIndex;
class QLabel;
class QTreeWidget;

// "Pages that lead here": the pages of the open folder whose links or
// buttons lead to the current page ("link", "Link" and "Chat N" actions),
// each with the line of its link. A double click (or Enter) asks to open the
// linking page at that link.
class IncomingLinksList : public QWidget
{
    Q_OBJECT
public:
    explicit IncomingLinksList(QWidget *parent = nullptr);

    // index: the links of the open folder, or null when no folder is open;
    // page: the current page's absolute path (empty for a new page). The
    // list keeps no pointer to the index.
    void showLinksTo(const LinkIndex *index, const QString &page);

    QTreeWidget *list() const { return m_list; }
    // Why the list is empty, when it is.
    QLabel *note() const { return m_note; }

Q_SIGNALS:
    // line and column are 1-based, of the link's tag.
    void openRequested(const QString &path, int line, int column);

private:
    void showNote(const QString &text);

    QTreeWidget *m_list;
    QLabel *m_note;
};
