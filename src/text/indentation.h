#pragma once

#include <QStringView>

// How a text indents its lines: with tabs, with spaces, or it does not tell
// (no indented lines, or as many of each). A line counts when its indentation
// starts with a tab, or with two spaces or more (a single space is mostly
// alignment of a continued tag).
enum class IndentStyle { Unknown, Tabs, Spaces };

IndentStyle detectIndentStyle(QStringView text);
