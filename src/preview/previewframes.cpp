#include "previewframes.h"

#include "common/programfolder.h"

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
