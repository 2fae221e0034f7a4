#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

enum class Severity { Error, Warning, Note };

// One thing a check found on a page, at a line and column counted from 1.
struct Finding {
    int line = 0;
    int column = 0;
    Severity severity = Severity::Warning;
    QLatin1StringView rule;
    QString message;

    bool operator==(const Finding &) const = default;
};

// "error", "warning", "note".
QLatin1StringView severityName(Severity severity);
