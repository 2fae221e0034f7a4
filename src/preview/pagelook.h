#pragma once

#include <QString>

// The script that gives a loaded preview page the client's look. It runs in
// the host's own isolated script world, so it works while the page's own
// JavaScript is off, and it may run any number of times on one page:
// - the page background #1C1B17, no horizontal scrolling, no border, zoom 1;
// - scroll bars in the client's colours (arrows and 3-D light #909090, dark
//   shadow #101010, face #303030, highlight #252525, shadow #151515, track
//   #1C1B17);
// - the client's own controls, which a browser does not draw: <button> with
//   its width, height, caption and fore texture, and <edit>, <combobox> and
//   <multiedit> as dark input boxes of their width and height.
// It answers true once the page has a body.
QString pageLookScript();
