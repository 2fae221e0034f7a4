#pragma once

#include <QString>

// The search settings of one run of the program: what the last confirmed
// search or replace dialog asked for. Not stored between runs.
struct SearchSettings {
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCaret = false;
    bool SelectionOnly = false;
    bool WholeWords = false;
    bool RegularExpression = false;
    QString SearchText;
    QString SearchTextHistory; // up to 10 entries joined by CR LF
    QString ReplaceText;
    QString ReplaceTextHistory;
};
