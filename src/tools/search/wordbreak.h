#pragma once

#include <QChar>

// Characters that end a word for the whole-word test of the plain search:
// control characters, blank and ASCII punctuation except the underscore, and
// the section sign, degree sign and acute accent. Letters and digits of any
// script, and the underscore, are word characters.
bool isWordBreakChar(QChar c);
