#pragma once

#include "check/pagelinks.h"

#include <QWidget>

class IncomingLinksList;
class QPushButton;
class QTreeWidget;

// Every link and button of the page with its text, action and line. A double
// click asks to go to the line; "Open page" asks to open the page that the
// selected action leads to. Below them, "Pages that lead here".
class ActionsList : public QWidget
{
    Q_OBJECT
public:
    explicit ActionsList(QWidget *parent = nullptr);

    // targets: for each link, the page its action leads to, or empty.
    void showLinks(const QList<PageLink> &links, const QStringList &targets);
    QTreeWidget *list() const { return m_list; }
    QPushButton *openButton() const { return m_open; }
    IncomingLinksList *incomingLinks() const { return m_incoming; }

Q_SIGNALS:
    void goToRequested(int line, int column);
    void openPageRequested(const QString &path);

private:
    void updateOpenButton();

    QTreeWidget *m_list;
    QPushButton *m_open;
    IncomingLinksList *m_incoming;
};
