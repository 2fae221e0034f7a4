#pragma once

#include "check/checkrules.h"
#include "check/finding.h"

#include <QList>
#include <QStringList>
#include <array>
#include <optional>

// Which findings a user wants to see, and at what severity. The command line
// and a page's .dravikcheck file fill it in; the command and the editor's
// findings panel both pass a page's findings through selectFindings().
struct FindingSelection {
    // A bit for each rule, by its place in CheckRule::kAll.
    quint32 ignoredRules = 0;
    quint32 selectedRules = ~0u; // all rules
    std::array<std::optional<Severity>, CheckRule::kCount> severityOf{};
    Severity minimumSeverity = Severity::Note; // all severities
    // Texture packages of the server's own client beyond those the client
    // ships (the .dravikcheck line "packages"): their names are not findings.
    QStringList ownTexturePackages;

    static constexpr quint32 bit(int ruleIndex) { return quint32(1) << ruleIndex; }
};

// The findings that the selection keeps, with their severities as it sets
// them, in their order. A comment "<!-- dravik-check: ignore RULE, ... -->"
// on a line hides the findings of those rules (of every rule when it names
// none) on the line after it.
QList<Finding> selectFindings(const QStringList &lines, QList<Finding> findings,
                              const FindingSelection &selection);

// The rules that "<!-- dravik-check: ignore ... -->" on lines[index] hides
// on the next line, as FindingSelection bits; 0 when the line has no such
// comment.
quint32 rulesIgnoredByComment(const QString &line);
