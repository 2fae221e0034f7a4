#pragma once

// What benchmarks of the running program set up before their application
// exists: the offscreen platform unless another is named, no browser sandbox
// when running as root (it refuses to start there), and, for those that keep
// settings, a settings folder of their own (never the user's).
#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

namespace BenchEnvironment {

inline void prepareDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Settings go into the folder answered, which lasts as long as it is kept.
inline std::unique_ptr<QTemporaryDir> privateSettings()
{
    auto folder = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit());
    return folder;
}

// The program's names, under which it keeps its settings; after the
// application exists.
inline void nameProgram()
{
    QApplication::setApplicationName(QStringLiteral("DRAVIK Dev Tools"));
    QApplication::setOrganizationName(QStringLiteral("Quenfield"));
}

} // namespace BenchEnvironment
