#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// The 8-bit code page in which text files without a byte-order mark are read
// and written. Windows-1252 unless the user picks another Windows code page.
// Every byte value maps to exactly one character and back, so any file
// survives a read and a write unchanged.
class CodePage
{
public:
    struct Info {
        QString name;  // "windows-1252"
        QString label; // "Western European (Windows-1252)"
    };

    static QList<Info> available();
    static bool isKnown(const QString &name);

    // The process-wide code page; an unknown name leaves it unchanged.
    static bool setCurrent(const QString &name);
    static QString current();

    static QString decode(QByteArrayView bytes);
    static QString decode(QByteArrayView bytes, const QString &name);

    // Characters the code page cannot hold become '?'; *lossy tells whether
    // that happened.
    static QByteArray encode(QStringView text, bool *lossy = nullptr);
    static QByteArray encode(QStringView text, const QString &name, bool *lossy = nullptr);
    // Appends the bytes of text to out, as encode() gives them; *lossy is set
    // when a character became '?' and left as it was otherwise, so that the
    // pieces of one text can be appended in turn.
    static void appendEncoded(QByteArray &out, QStringView text, bool *lossy = nullptr);
    static void appendEncoded(QByteArray &out, QStringView text, const QString &name, bool *lossy = nullptr);

    static bool canEncode(QStringView text);
    // The index of the first code unit in text that the code page cannot
    // hold, or -1 when it holds them all.
    static qsizetype indexOfUnencodable(QStringView text, const QString &name);
};
