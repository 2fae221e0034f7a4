#pragma once

#include <QIcon>

// The pictures of the TODO window, drawn in code so that they need no files.
namespace TodoIcons {

// 11 x 14: low priority (a blue arrow down), high priority (a red exclamation
// mark); normal priority has no picture (a null icon).
QIcon priority(int priority);
// 11 x 14: a stored line that cannot be read.
QIcon unreadable();

enum class Tool { Add, Edit, Remove, Refresh, Goto, Options, AutoPos };
QIcon tool(Tool which); // 16 x 16

} // namespace TodoIcons
