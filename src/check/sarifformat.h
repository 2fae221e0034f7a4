#pragma once

#include "check/pagefindings.h"

#include <QByteArray>
#include <span>

// The findings of all pages as a SARIF 2.1.0 log, the form that code hosting
// sites show as annotations: one run of the tool "dravik-devtools" with every
// check rule, a result for each finding. Files named by a relative path keep
// it as a relative URI (against the folder the check ran in, as a host
// expects for a repository); others become file: URIs.
QByteArray sarifLog(std::span<const PageFindings> pages, const QString &toolVersion);

// The URI of a page named as the user named it.
QString sarifUri(const QString &file);
