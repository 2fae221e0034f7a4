#pragma once

#include "check/finding.h"

#include <QList>
#include <QString>

// The findings of one page as a report shows them.
struct PageFindings {
    QString file;            // as the user named it
    QList<Finding> findings; // the ones shown, in line order
    int leftOut = 0;         // past the number shown for each page
};
