#pragma once

#include <QByteArray>

class LinkIndex;

// The link graph of a folder as the --links command prints it. Paths are
// relative to the folder, with '/' between names.
//
// text: one link a line, by page and then in page order:
//   FROM:LINE: TARGET, then " (missing)" when the datapack lacks the page
//   where the action puts it, " (not found)" when no page was found and
//   nothing tells where it should be.
// json: {"folder", "pages", "links": [{from, line, column, action, to,
//   state: found|missing|not-found}]}
// dot: a Graphviz digraph, one node for each page that takes part in a link
//   and one edge for each pair of pages that a link joins; targets that do
//   not exist are drawn dashed and red.
QByteArray linkGraphText(const LinkIndex &index);
QByteArray linkGraphJson(const LinkIndex &index);
QByteArray linkGraphDot(const LinkIndex &index);
