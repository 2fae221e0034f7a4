#pragma once

#include <QStringList>
#include <QStringView>

class TextureCatalog;

// What the editor offers at the caret: the client's tags after '<', a tag's
// attributes inside it, texture names inside src=, back=, fore= and
// background= (a package's names once its name and dot are typed, see
// TextureCatalog::completionNames), LEVEL inside color= and bgcolor=.
struct Completion {
    enum class Kind { None, Tag, Attribute, Texture, Colour };
    Kind kind = Kind::None;
    qsizetype typed = 0; // characters before the caret that a choice replaces
    QStringList choices;
};

// textBeforeCaret: the page up to the caret (the last lines suffice).
// anywhere: asked for with Ctrl+Space: outside a tag it offers the tags, to
// be written with their '<'.
Completion completionAt(QStringView textBeforeCaret, const TextureCatalog *textures, bool anywhere);
