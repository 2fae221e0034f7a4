#pragma once

#include <QString>

// The client reads a table as its rows and nothing else: text and line breaks
// written between </tr> and the next <tr> (or </table>) are not drawn. A
// browser lifts them out of the table and draws them above it instead, so the
// preview takes them out of the page it gives the browser (the transform's
// output itself stays as it is). Line ends stay, so that lines keep their
// numbers. Rows outside any table are left as they are.
QString withoutStrayRowContent(const QString &html);
