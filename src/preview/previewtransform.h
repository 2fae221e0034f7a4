#pragma once

#include <QString>
#include <QStringList>

// Turns a page in the game client's HTML dialect into HTML that a browser
// shows close to the client: the client's line breaks, texture names mapped to
// PNG files under <folder>/img, the "level" colour, action links marked so that
// a click can be intercepted (dialect/actionmarker.h), and the client's dark style block. Every line of
// the result is followed by CR LF. Pure: no state, no input or output.
QString buildPreviewHtml(const QStringList &lines, const QString &folder);

// The style block put after the first <head> (or else the first <html>).
QString previewStyleBlock();

