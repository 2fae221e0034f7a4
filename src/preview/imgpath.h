#pragma once

#include <QString>

// Finds the file that a picture request of a preview page names. Pages write
// texture names in any letter case while the folders under img/ are lower
// case, so every folder and file name below the program folder is looked up
// ignoring case; a name without ".png" also finds the PNG file of that name
// (buttons name their textures without it). Only regular files inside
// imgFolder are answered, whatever "..", links or odd names the request
// holds; anything else gives an empty string.
//
// requestPath: the decoded path of the request, e.g. "/opt/x/img/icon/a.png".
// programFolder: the program folder with its trailing '/'.
QString resolvePreviewPicture(const QString &requestPath, const QString &programFolder);

// The name of the client texture that a picture request of a preview page
// stands for: "l2ui_ct1.Button_DF" for "<programFolder>img/l2ui_ct1/Button_DF.png",
// "br_cashtex.item" for ".../img/br_cashtex.item.png", and a name that the page
// left as it was ("sek.cbui355") for any other request path ending in it.
// Empty when the request names no texture.
QString textureNameOf(const QString &requestPath, const QString &programFolder);
