#pragma once

#include <QRegularExpressionMatch>
#include <QString>

// Builds the replacement text for one regular-expression match:
//   $n, $nn   group n of the match (0 to 14; "$15" is group 1 and a "5")
//   $&        the whole match (group 0)
//   ${n}      group n, 0 to 14
//   \c        the character c itself ("\$" gives "$", "\\" a backslash)
// A group that took no part in the match, or that the expression does not
// have, gives the empty text. A "$" that does not start one of the forms
// above is copied as it is, and so is a backslash at the very end.
QString expandReplacement(const QRegularExpressionMatch &match, QStringView replaceText);
