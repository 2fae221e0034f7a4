// libFuzzer entry point; the check itself is in check_clientwrapper.cpp.
#include "fuzzchecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString error =
        FuzzChecks::clientWrapper(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "check failed: %s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}
