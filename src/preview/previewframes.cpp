#include "previewframes.h"

#include "common/programfolder.h"

#include <utility>

namespace PreviewFrames {

QPixmap npcChat()
{
    return QPixmap(ProgramFolder::path() + QStringLiteral("frames/npcchat.png"));
}

QPixmap board()
{
    return QPixmap(ProgramFolder::path() + QStringLiteral("frames/board.png"));
}

} // namespace PreviewFrames

FramePicture::FramePicture(QPixmap (*read)(), QWidget *parent) : QLabel(parent), m_read(read) {}

void FramePicture::showEvent(QShowEvent *event)
{
    if (m_read)
        setPixmap(std::exchange(m_read, nullptr)());
    QLabel::showEvent(event);
}
