#pragma once

#include <QPixmap>

// The two pictures of the about box, drawn rather than loaded.
namespace AboutPictures {

// The program's emblem: a quill over a page on a dark shield.
QPixmap emblem(int size);
// A small in-game dialog window: title bar, lines of text and a button.
QPixmap gameWindow(const QSize &size);

} // namespace AboutPictures
