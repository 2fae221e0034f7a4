#pragma once

// Small datapack folders that the tests write for themselves.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace DatapackFolder {

inline bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace DatapackFolder
