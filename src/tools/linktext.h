#pragma once

#include <QString>

// What the link window inserts: a link <a action="...">text</a> or, made a
// button, <button value="text" action="..." width=W height=H back="..."
// fore="...">.
struct LinkOptions {
    enum class Kind { Bypass, BypassHidden, Link, Action };
    QString text;
    Kind kind = Kind::BypassHidden;
    QString command;    // after the kind's keyword; Action: the whole action
    QString fontColour; // links only: the text inside <font color="...">
    QString message;    // msg="...": the question the client asks first
    bool button = false;
    int width = 75, height = 21;
    QString back = QStringLiteral("L2UI_CT1.Button_DF_Down");
    QString fore = QStringLiteral("L2UI_CT1.Button_DF");
    bool nextLine = false; // a line break after it
};

QString linkAction(const LinkOptions &options);
QString linkInsertText(const LinkOptions &options);
