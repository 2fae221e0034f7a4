#include "pagereader.h"

#include "text/codepage.h"
#include "text/textfile.h"

PageEncoding PageEncoding::current()
{
    return {CodePage::current(), CodePage::current()};
}

PageRead readPage(const QString &path, const PageEncoding &encoding)
{
    PageRead read;
    if (!TextFile::readBytes(path, &read.bytes, &read.error))
        return read;
    read.page = DocumentCodec::decode(read.bytes, encoding.preferred, encoding.fallbackCodePage);
    read.ok = true;
    return read;
}
