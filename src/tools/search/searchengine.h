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

// Called before each line is searched with the number of lines searched so
// far; answering false stops the run there (the user stopped a long search).
using SearchProgress = std::function<bool(int linesSearched)>;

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
// the start of the inserted text. A replacement may hold line breaks (CR LF,
// CR or LF, handed to the document as LF): the lines it inserts are not
// searched again, and the rest of the range moves down with them. The search
// never wraps around.
//
// An empty occurrence (a regular expression such as ^ or $) counts like any
// other, except that Find next and Find previous pass over the one at the
// caret they start from.
//
// Returns the number of occurrences found and offered, skipped and cancelled
// ones included.
class SearchEngine
{
public:
    static int run(SearchDocument &doc, const QString &searchText, const QString &replaceText,
                   const SearchOptions &options, const SearchMatcher &matcher,
                   const ReplacePrompt &prompt = {}, const SearchProgress &progress = {},
                   bool *stopped = nullptr);
};
