#include "wordbreak.h"

bool isWordBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 47 || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) || u == 96 || (u >= 123 && u <= 126) ||
           u == 167 || u == 176 || u == 180;
}
