#pragma once

#ifndef Q_MOC_RUN // moc cannot read the header
#include <compare>
#endif

// Plain types shared by the search engine, its matchers and the editor
// adapters. Lines and columns are 0-based; a column is an index into the
// line's QString (UTF-16 code units).

struct TextPos {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPos &, const TextPos &) = default;
    friend auto operator<=>(const TextPos &, const TextPos &) = default;
};

// The editor's selection as the engine sees it. start <= end; an empty
// selection has start == end at the caret. In column mode start and end are
// the block's corners on its first and last line, and leftColumn/rightColumn
// are its edges as display columns (tabs expanded), which the document turns
// into indexes per line.
struct SearchSelection {
    enum class Mode { Stream, Lines, Column };
    Mode mode = Mode::Stream;
    TextPos start;
    TextPos end;
    int leftColumn = 0;
    int rightColumn = 0;
    bool isEmpty() const { return start == end; }
    friend bool operator==(const SearchSelection &, const SearchSelection &) = default;
};

// The flags one search run hands to the engine.
struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
    bool entireScope = false;  // whole document instead of cutting it at the caret
    bool selectedOnly = false; // only inside the selection, if there is one
    bool replace = false;
    bool replaceAll = false;
    bool prompt = false; // ask before each replacement
    // With selectedOnly: search inside this earlier selection instead of the
    // present one, from the caret on (Find next and Find previous within the
    // selection a dialog's search started in).
    bool keepScope = false;
    SearchSelection scope;
};

// The answer to "replace this occurrence?".
enum class ReplaceAnswer { Replace, Skip, ReplaceAll, Cancel };
