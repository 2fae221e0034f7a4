/*
 * Turns the fields of a LinkOptions into the markup that goes into the document. linkInsertText
 * picks the button or the link form and has linkAction build the action attribute for both.
 */
#include "linktext.h"

// Only the command is trimmed: " shop 1 " gives "bypass -h shop 1" for BypassHidden and plain
// "shop 1" for Action.
QString linkAction(const LinkOptions &options)
{
    const QString command = options.command.trimmed();
    switch (options.kind) {
    case LinkOptions::Kind::Bypass:
        return QStringLiteral("bypass ") + command;
    case LinkOptions::Kind::BypassHidden:
        return QStringLiteral("bypass -h ") + command;
    case LinkOptions::Kind::Link:
        return QStringLiteral("link ") + command;
    case LinkOptions::Kind::Action:
        return command;
    }
    return command;
}

QString linkInsertText(const LinkOptions &options)
{
    // Carries its own leading space, so that an empty message leaves no gap in the tag.
    const QString message =
        options.message.isEmpty() ? QString() : QStringLiteral(" msg=\"%1\"").arg(options.message);
    QString text;
    if (options.button) {
        text =
            QStringLiteral("<button value=\"%1\" action=\"%2\"%3 width=%4 height=%5 back=\"%6\" fore=\"%7\">")
                .arg(options.text, linkAction(options), message)
                .arg(options.width)
                .arg(options.height)
                .arg(options.back, options.fore);
    } else {
        const QString shown =
            options.fontColour.isEmpty()
                ? options.text
                : QStringLiteral("<font color=\"%1\">%2</font>").arg(options.fontColour, options.text);
        text = QStringLiteral("<a action=\"%1\"%2>%3</a>").arg(linkAction(options), message, shown);
    }
    if (options.nextLine)
        text += QStringLiteral("\r\n");
    return text;
}
