#pragma once

#include "check/pagefindings.h"

#include <QByteArray>

// The findings of a page as compilers print theirs, a line each:
// "FILE:LINE:COL: SEVERITY: MESSAGE [RULE]", then "N more findings in FILE"
// when some were left out. With colour, the place is bold and the severity
// coloured by terminal escapes; the text stays the same.
QByteArray textFindings(const PageFindings &page, bool colour);

// "N more findings in FILE" (or "1 more finding in FILE"), without a line end.
QString leftOutText(int count, const QString &file);
