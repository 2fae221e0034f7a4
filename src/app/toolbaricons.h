#pragma once

#include <QIcon>
#include <QString>

// The toolbar's pictures, drawn by the program itself at 24x24: "new",
// "neweditor", "open", "save", "saveas", "cut", "copy", "paste", "all", "find",
// "next", "prev", "replace", "chat", "community", "todo", "image".
QIcon toolbarIcon(const QString &name);
