#pragma once

#include <QString>

#include <stdexcept>

// The TODO side file could not be written, deleted or read. Carries a message
// for the user that names the file and the reason. The change that caused the
// write stays in memory.
class TodoFileError : public std::runtime_error
{
public:
    TodoFileError(const QString &path, const QString &message)
        : std::runtime_error(message.toStdString()), path_(path), message_(message)
    {
    }
    const QString &path() const { return path_; }
    const QString &message() const { return message_; }

private:
    QString path_;
    QString message_;
};
