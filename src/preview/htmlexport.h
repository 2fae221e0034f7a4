#pragma once

#include "texturesources.h"

#include <QString>

// Writes a preview page as an HTML document that any browser opens: the
// pictures it shows (texture <img>, table backgrounds, the button faces that
// the look draws) are put into a folder beside the document, named after it
// ("page.html" gets "page_files/"), and the page refers to them there:
// pictures files are copied, the client's textures written as PNG files.
// Action links, which only the game server understands, lead nowhere ("#");
// their action stays in the page. The document refers to nothing of the
// program: a picture that no source has, and the preview's own fonts, are
// left out ("data:,"); references elsewhere stay as written.
namespace HtmlExport {

struct Result {
    bool ok = false;
    QString error;    // why nothing or not everything was written
    int pictures = 0; // pictures copied
};

// documentHtml: the loaded preview page's document as the browser holds it
// (look applied), pageUrl the address it was loaded from, sources where its
// textures come from (programFolder: the folder holding img/, with '/'),
// file the document to write.
Result write(const QString &documentHtml, const QString &pageUrl, const TextureSources &sources,
             const QString &file);
// The same with the program's own pictures only.
Result write(const QString &documentHtml, const QString &pageUrl, const QString &programFolder,
             const QString &file);

// The folder beside file that holds its pictures ("x/page.html" gives
// "x/page_files").
QString picturesFolder(const QString &file);

} // namespace HtmlExport
