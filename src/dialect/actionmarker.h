#pragma once

// How a preview marks what carries an action, so that a click shows the
// action in place of following it. The transform writes
// href="$$disp_info:%%[ACTION]%%" in front of a link's action="; the preview
// host serves the page with a token "$$disp_info:link-G-N" in place of each
// marked href, and the look step gives the N-th button the target
// "$$disp_info:button-N".
namespace Dialect {

// What every marked target begins with.
inline constexpr char kActionScheme[] = "$$disp_info:";
// Put in front of a link's action, and behind it.
inline constexpr char kActionMarker[] = "$$disp_info:%%[";
inline constexpr char kActionMarkerEnd[] = "]%%";
// The tokens of the links and buttons of a served page.
inline constexpr char kActionLinkToken[] = "$$disp_info:link-";
inline constexpr char kActionButtonToken[] = "$$disp_info:button-";
// Where the marked part of a navigation target starts, however the browser
// encoded what follows.
inline constexpr char kActionTargetStart[] = "$$dis";

} // namespace Dialect
