#include "snippettext.h"

ColourValue colourValueFromRgb(int red, int green, int blue)
{
    return ColourValue(red & 0xFF) | (ColourValue(green & 0xFF) << 8) | (ColourValue(blue & 0xFF) << 16);
}

int colourRed(ColourValue colour)
{
    return int(colour & 0xFF);
}
int colourGreen(ColourValue colour)
{
    return int((colour >> 8) & 0xFF);
}
int colourBlue(ColourValue colour)
{
    return int((colour >> 16) & 0xFF);
}

QString colourCode(ColourValue colour)
{
    auto hex = [](int byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(); };
    return hex(colourRed(colour)) + hex(colourGreen(colour)) + hex(colourBlue(colour));
}

int selectionLengthOf(const QString &selectedText)
{
    int length = 0;
    for (qsizetype i = 0; i < selectedText.size(); ++i) {
        const QChar c = selectedText.at(i);
        if (c == QLatin1Char('\r')) {
            length += 2;
            if (i + 1 < selectedText.size() && selectedText.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            length += 2;
        } else {
            ++length;
        }
    }
    return length;
}

QString colourCommandText(const QString &selectedText, int selectionLength, ColourValue colour)
{
    const QString code = colourCode(colour);
    if (!selectedText.isEmpty() && selectionLength != 6)
        return QStringLiteral("<font color=\"") + code + QStringLiteral("\">") + selectedText +
               QStringLiteral("</font>");
    return code;
}

QString centerText(const QString &selectedText)
{
    return QStringLiteral("<center>") + selectedText + QStringLiteral("</center>");
}

QString nextLineReturnText()
{
    return QStringLiteral("\r");
}
QString nextLineBr1Text()
{
    return QStringLiteral("<br1>");
}
QString nextLineBrText()
{
    return QStringLiteral("<br>");
}
