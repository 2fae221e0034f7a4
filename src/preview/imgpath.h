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
