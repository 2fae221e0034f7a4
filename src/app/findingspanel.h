#pragma once

#include "check/finding.h"

#include <QTreeWidget>

// The list of a page's findings under the editor: place, severity, message
// and rule; a double click asks to go to the place.
class FindingsPanel : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FindingsPanel(QWidget *parent = nullptr);
    void showFindings(const QList<Finding> &findings);

Q_SIGNALS:
    void goToRequested(int line, int column); // 1-based
};
