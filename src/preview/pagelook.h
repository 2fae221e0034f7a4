#pragma once

#include <QHash>
#include <QPoint>
#include <QString>

#include <optional>

// The script that gives a loaded preview page the client's look. It runs in
// the host's own isolated script world, so it works while the page's own
// JavaScript is off, and it may run any number of times on one page:
// - the client's text look on every page, whatever its first tags: the page
//   background #1C1B17, 9 pt Tahoma in the client's light grey, no horizontal
//   scrolling, zoom 1; no scroll bar and nothing to scroll to where <html> or
//   <body> says noscrollbar;
// - action links in a light blue, lighter under the mouse;
// - each <br> its own line (the transform makes them paragraphs), also where
//   it opens the body or a cell or follows a table; no line for a <br1>
//   right after a table;
// - tables with border=N framed by N flat lines; tables with a negative
//   cellspacing or cellpadding moved up and left by them, over what stands
//   before them;
// - the client's named colours (color="LEVEL") read as the client reads them
//   (dialect/clientcolours.h); a <font color> that
//   reaches into the cells of a table; the client's named fonts (hs12 ...);
// - scroll bars in the client's colours (arrows and 3-D light #909090, dark
//   shadow #101010, face #303030, highlight #252525, shadow #151515, track
//   #1C1B17);
// - the client's own controls, which a browser does not draw: <button> with
//   its width, height (0 and 1 too), caption and fore texture (made a link whose target
//   "$$disp_info:button-N" names the N-th button, data-dravik-button="N"),
//   and <edit>, <combobox> (with its first list entry) and <multiedit> as
//   empty dark input boxes of their width and height;
// - &$NNN; as a chip with the number, or as the text that the table or the
//   client gives it (plain text, as the client shows it);
// - pictures that were not found as quiet frames with the texture's name as
//   their tooltip;
// It answers true once the page has a body.
QString pageLookScript();

// The same with what only the host knows once the page has loaded: the
// pictures answered as missing (see PreviewProfile::missingPictures) and the
// texts of the page's system strings.
// scroll, when given, is the position to scroll to.
QString pageLookScript(const QHash<QString, QString> &missingPictures,
                       const QHash<int, QString> &systemStrings, std::optional<QPoint> scroll = std::nullopt);

// Replaces the document of the loaded page by html in place (no navigation:
// far cheaper than loading a new page), keeps its scroll position (or scrolls
// to the top) and gives it the look. Answers ["loading", scrollX, scrollY]:
// the host then waits for the pictures and applies the look once more with
// what it then knows.
QString pageRewriteScript(const QString &html, const QHash<QString, QString> &missingPictures,
                          const QHash<int, QString> &systemStrings, bool keepScroll = true);
