#pragma once

#include "check/pagefindings.h"

#include <QByteArray>
#include <span>

// The findings of all pages as one JSON array, in page and line order:
// [{"file", "line", "column", "severity", "rule", "message"}, ...].
QByteArray jsonFindings(std::span<const PageFindings> pages);
