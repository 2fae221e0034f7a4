#pragma once

#include "searchdocument.h"
#include "searchmatcher.h"
#include "searchtypes.h"

#include <functional>

// Asked before each replacement while prompting: search text, replacement
// text, and the occurrence's line and start column (0-based). The occurrence
// is selected in the document when it is asked.
using ReplacePrompt =
    std::function<ReplaceAnswer(const QString &search, const QString &replace, int line, int column)>;

// The editor's search and replace operation, over any SearchDocument.
//
// The range is the selection when selectedOnly is set and text is selected
// (whole lines in line mode; the block in column mode unless it is less than
// one column wide), otherwise the whole document, cut at the caret unless
// entireScope is set: forwards it starts at the selection's end, backwards it
// ends at the selection's start (both the caret when nothing is selected).
//
// Lines are visited from first to last (backwards: last to first), and the
// occurrences of each line from left to right (backwards: right to left). An
// occurrence counts only inside the range; none spans a line break. Each one
// found is shown; without replace the run stops at the first.
//
// Replacing: with prompt, each occurrence is offered to the prompt. Each
// prompted replacement is one undo step; from a "replace all" answer on, the
// rest of the run is one undo step, and so is a whole run without prompt.
// Forwards, the caret ends directly after the inserted text and the
// occurrences still to come on that line move with it; backwards it ends at
// the start of the inserted text. The search never wraps around.
//
// Returns the number of occurrences found and offered, skipped and cancelled
// ones included.
class SearchEngine
{
public:
    static int run(SearchDocument &doc, const QString &searchText, const QString &replaceText,
                   const SearchOptions &options, const SearchMatcher &matcher,
                   const ReplacePrompt &prompt = {});
};
