#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

class QWebEngineProfile;

// The browser profile that every preview host shares: an in-memory profile
// with JavaScript off, whose pages come from the program's own URL scheme and
// which fetches nothing from the network.
namespace PreviewProfile {

// The scheme of preview pages and of the pictures they show.
inline constexpr char kScheme[] = "dravik";

// Registers the scheme; must run before the QApplication is created.
void registerSchemes();

QWebEngineProfile *profile();

// Pages served from memory: put() answers the address under which the page
// can be loaded (any size), drop() forgets it.
QUrl putPage(const QString &key, const QByteArray &utf8Html);
void dropPage(const QString &key);
// Whether url names a page held in memory (one that put() answered).
bool holdsPage(const QUrl &url);

// The pictures that pages asked for and that neither the user's client
// textures nor the shipped pictures have: lower-case request path to the
// texture name the page gave. They were answered with a transparent pixel.
QHash<QString, QString> missingPictures();

} // namespace PreviewProfile
