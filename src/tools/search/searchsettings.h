#pragma once

#include <QString>

// The search settings of one run of the program: what the last confirmed
// search or replace dialog asked for. Not stored between runs.
struct SearchSettings {
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = false;
    bool selectionOnly = false;
    bool wholeWords = false;
    bool regularExpression = false;
    QString searchText;
    QString searchTextHistory; // up to 10 entries joined by CR LF
    QString replaceText;
    QString replaceTextHistory;
};
