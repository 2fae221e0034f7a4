#pragma once

#include <QLabel>
#include <QPixmap>

// The pictures of the client's empty windows that frame the preview, from the
// program folder's frames/ folder: the NPC chat window (358x451) and the
// community board window (890x670). A missing file gives a null pixmap.
namespace PreviewFrames {
QPixmap npcChat();
QPixmap board();
} // namespace PreviewFrames

// A frame picture read from its file when it is first shown: the frames of
// pages and panels that a session never shows cost nothing at start-up.
class FramePicture : public QLabel
{
public:
    FramePicture(QPixmap (*read)(), QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPixmap (*m_read)();
};
