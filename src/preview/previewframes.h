#pragma once

#include <QPixmap>

// The pictures of the client's empty windows that frame the preview, from the
// program folder's frames/ folder: the NPC chat window (358x451) and the
// community board window (890x670). A missing file gives a null pixmap.
namespace PreviewFrames {
QPixmap npcChat();
QPixmap board();
} // namespace PreviewFrames
