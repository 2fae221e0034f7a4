#pragma once

#include <QStringList>

// dravik-devtools --preview-html FILE [--folder DIR]: writes the preview
// transform of FILE to standard output in the 8-bit code page. DIR defaults to
// the program folder. Answers the exit code.
int runPreviewHtmlCommand(const QStringList &arguments);
