#pragma once

#include <QString>
#include <QStringView>

// Page text as the messages of findings quote it: as written, letters of any
// script included, except characters that would not show or would break the
// line (U+FEFF, other format and control characters, spaces other than the
// plain one, unpaired surrogates, unassigned code points), which are written
// U+XXXX.
QString shownText(QStringView text);
