#pragma once

#include <QString>

// How the image gallery names the pictures of the img folder: the reverse of
// the preview's texture look-up. L is the library text (the gallery's library
// list, "(root)" for img itself), F a file name without folders.

// "(root)": the img folder itself, whose files carry their package in their
// own names (br_cashtex.Name.png).
QString rootLibraryName();

// Texture name: F without its first ".png" (exact case), prefixed by L and a
// dot unless L is "(root)". The package keeps the letter case of L.
QString textureName(const QString &library, const QString &fileName);

// Tool tip of a thumbnail: F up to the first occurrence of its own extension,
// prefixed like the texture name.
QString textureHintName(const QString &library, const QString &fileName);

// Entry of the find list: F without its extension (the part from the last dot).
QString textureBaseName(const QString &fileName);

struct ImageInsertOptions {
    bool center = false;    // "<center> image"
    bool appendEnd = false; // "Insert at the end:"
    QString endText;        // the text shown in the end list
    bool nextLine = true;   // "Move cursor to next line (editor)"
};

// The text the gallery inserts: [<center>]<img src="T" width=W height=H>
// [</center>][end text][CR]. W and H are used as given.
QString imageInsertText(const QString &texture, const QString &width, const QString &height,
                        const ImageInsertOptions &options);
