#pragma once

// A small game client for the tests that need one: texture packages of
// losslessly stored pictures and a system string table, written with the
// client file writer (tests/client). Nothing in it comes from a real client.
#include "clientfilewriter.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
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

// Writes the client into folder: system/l2.ini, systextures/<package>.utx and
// system/sysstring-e.dat. False when a file could not be written.
inline bool write(const QString &folder, const QList<Texture> &textures,
                  const QList<QPair<int, QString>> &strings = {})
{
    QMap<QString, ClientFileWriter::Package> packages;
    for (const Texture &t : textures) {
        ClientFileWriter::Texture texture;
        texture.name = t.name;
        texture.group = t.group;
        texture.format = ClientFileWriter::RGBA8;
        texture.width = t.image.width();
        texture.height = t.image.height();
        texture.mip = ClientFileWriter::rgba8(t.image);
        packages[t.package].textures.append(texture);
    }
    bool ok = ClientFileWriter::writeFile(folder + QStringLiteral("/system/l2.ini"), "[Engine]\r\n");
    for (auto it = packages.constBegin(); it != packages.constEnd(); ++it)
        ok = ok && ClientFileWriter::writeFile(folder + QStringLiteral("/systextures/") + it.key() +
                                                   QStringLiteral(".utx"),
                                               ClientFileWriter::package(it.value()));
    ok = ok && ClientFileWriter::writeFile(folder + QStringLiteral("/system/sysstring-e.dat"),
                                           ClientFileWriter::stringTable(strings));
    return ok;
}

} // namespace TestClientFolder
