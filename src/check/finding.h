#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

enum class Severity { Error, Warning, Note };

// A place that helps to understand a finding, as compilers show them after
// it: "the <table> opened here". It follows its finding wherever that goes
// and counts for nothing on its own.
struct FindingNote {
    int line = 0;
    int column = 0;
    QString message;

    bool operator==(const FindingNote &) const = default;
};

// One thing a check found on a page, at a line and column counted from 1.
struct Finding {
    int line = 0;
    int column = 0;
    Severity severity = Severity::Warning;
    QLatin1StringView rule;
    QString message;
    QList<FindingNote> notes;

    bool operator==(const Finding &) const = default;
};

// "error", "warning", "note".
QLatin1StringView severityName(Severity severity);
