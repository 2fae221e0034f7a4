#pragma once

// A small game client for the tests that need one: texture packages of
// losslessly stored pictures and a system string table, written with the
// client file writer (tests/client). Nothing in it comes from a real client.
#include "clientfilewriter.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace TestClientFolder {

struct Texture {
    QString package; // "L2UI_CT1"
    QString group;   // "" at the top of the package, or "Windows"
    QString name;
    QImage image;
};

// A picture of w by h that no other seed gives: a gradient with a frame and
// a half-transparent corner, so that a wrong, shifted or scaled picture shows.
inline QImage picture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int alpha = x < w / 4 && y < h / 4 ? 128 : 255;
            image.setPixel(x, y,
                           frame ? qRgba(255, 255 - seed * 20 % 256, seed * 40 % 256, 255)
                                 : qRgba((x * 255 / qMax(1, w - 1) + seed * 37) % 256,
                                         (y * 255 / qMax(1, h - 1) + seed * 71) % 256, (seed * 53) % 256,
                                         alpha));
        }
    }
    return image;
}

// Writes the client into folder as an installation lays it out (see
// ClientFileWriter::writeClientFolder), its packages in the order their
// textures come. False when a file could not be written.
inline bool write(const QString &folder, const QList<Texture> &textures,
                  const QList<QPair<int, QString>> &strings = {})
{
    QList<QPair<QString, ClientFileWriter::Package>> packages;
    for (const Texture &t : textures) {
        qsizetype at = 0;
        while (at < packages.size() && packages[at].first != t.package)
            ++at;
        if (at == packages.size())
            packages.append({t.package, ClientFileWriter::Package()});
        packages[at].second.textures.append(ClientFileWriter::fromImage(t.name, t.image, t.group));
    }
    return ClientFileWriter::writeClientFolder(folder, packages, strings);
}

} // namespace TestClientFolder
