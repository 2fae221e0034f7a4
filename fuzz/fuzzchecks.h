#pragma once

#include <QByteArrayView>
#include <QString>

// One input through one part of the program, with the properties that must
// hold for every input. Each answers an empty text when they all held, else
// which one did not. The fuzz targets abort on an answer; in the normal build
// the same targets replay their seeds and the inputs that fuzzing found
// (fuzz/CMakeLists.txt).
namespace FuzzChecks {

// Bytes -> TextFile::decode -> buildPreviewHtml.
QString transform(QByteArrayView input);

// Bytes in any encoding and every code page -> decode -> encode -> decode.
QString textFile(QByteArrayView input);

// The bytes as a TODO side file -> store -> every entry -> written back and
// read again.
QString todoFile(QByteArrayView input);

// Options, pattern, replacement and text -> plain and regular-expression
// search and replace over a document in memory.
QString search(QByteArrayView input);

// Bytes as a client file -> the wrapper's header, its XOR schemes, its RSA
// blocks (with a test key) and the compressed stream inside.
QString clientWrapper(QByteArrayView input);

// Bytes as an unwrapped texture package -> index, every texture's name
// looked up, every texture read and decoded.
QString texturePackage(QByteArrayView input);

// A format, a size and bytes -> the texture decoders.
QString textureDecode(QByteArrayView input);

// Bytes as an unwrapped system string table.
QString stringTable(QByteArrayView input);

} // namespace FuzzChecks
