#include "previewfiles.h"

#include "common/programfolder.h"

#include <QFile>

void deletePreviewFiles()
{
    for (const char *name : {"$preview.htm", "$previewc.htm"}) {
        const QString path = ProgramFolder::path() + QLatin1StringView(name);
        if (QFile::exists(path))
            QFile::remove(path);
    }
}
