#include "pagelook.h"

namespace {

// The client's font where the system lacks it. Scroll bars: the face with a light outer and a dark inner
// bevel, the arrow buttons drawn as small triangles, the track in the page colour.
const char kScrollbarCss[] = R"css(
@font-face { font-family: "Tahoma"; src: local("Tahoma"), url("dravik://preview/~font/tahoma.ttf"); }
@font-face { font-family: "Tahoma"; font-weight: bold; src: local("Tahoma Bold"), url("dravik://preview/~font/tahomabd.ttf"); }
::-webkit-scrollbar { width: 16px; height: 16px; background-color: #1C1B17; }
::-webkit-scrollbar-track { background-color: #1C1B17; }
::-webkit-scrollbar-corner { background-color: #1C1B17; }
::-webkit-scrollbar-thumb {
  background-color: #303030; border-style: solid; border-width: 1px;
  border-color: #909090 #101010 #101010 #909090;
  box-shadow: inset 1px 1px 0 #252525, inset -1px -1px 0 #151515;
}
::-webkit-scrollbar-button:single-button {
  display: block; width: 16px; height: 16px; background-color: #303030;
  border-style: solid; border-width: 1px; border-color: #909090 #101010 #101010 #909090;
  box-shadow: inset 1px 1px 0 #252525, inset -1px -1px 0 #151515;
  background-repeat: no-repeat; background-position: center;
}
::-webkit-scrollbar-button:single-button:vertical:decrement {
  background-image: url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'><path d='M0 5 L4 1 L8 5 Z' fill='%23909090'/></svg>");
}
::-webkit-scrollbar-button:single-button:vertical:increment {
  background-image: url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'><path d='M0 0 L4 4 L8 0 Z' fill='%23909090'/></svg>");
}
::-webkit-scrollbar-button:single-button:horizontal:decrement {
  background-image: url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='5' height='8'><path d='M5 0 L1 4 L5 8 Z' fill='%23909090'/></svg>");
}
::-webkit-scrollbar-button:single-button:horizontal:increment {
  background-image: url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='5' height='8'><path d='M0 0 L4 4 L0 8 Z' fill='%23909090'/></svg>");
}
button.dravik-button {
  display: inline-block; box-sizing: border-box; margin: 0; padding: 0 4px; border: 0;
  border-radius: 2px; vertical-align: middle; overflow: hidden; white-space: nowrap;
  color: #E8E4D8; font-family: Tahoma; font-size: 9pt; line-height: normal; text-align: center;
  background-color: #4A4436; background-repeat: no-repeat; background-position: 0 0;
  background-size: 100% 100%, 100% 100%;
  box-shadow: inset 1px 1px 0 #8C8270, inset -1px -1px 0 #1A1710;
  cursor: default;
}
edit.dravik-input, combobox.dravik-input, multiedit.dravik-input {
  display: inline-block; box-sizing: border-box; vertical-align: middle; position: relative;
  background-color: #0A0A08; border: 1px solid #5C574C; box-shadow: inset 1px 1px 0 #000000;
}
combobox.dravik-input::after {
  content: ""; position: absolute; right: 0; top: 0; bottom: 0; width: 14px;
  background: #303030 url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'><path d='M0 0 L4 4 L8 0 Z' fill='%23909090'/></svg>") no-repeat center;
  border-left: 1px solid #5C574C;
}
)css";

// Runs in the isolated world; the DOM is shared with the page.
const char kScript[] = R"js(
(function () {
  var d = document;
  if (!d.body) return false;
  d.bgColor = '#1C1B17';
  var s = d.body.style;
  s.overflowX = 'hidden';
  s.borderStyle = 'none';
  s.zoom = 1;
  if (!d.getElementById('dravik-look')) {
    var st = d.createElement('style');
    st.id = 'dravik-look';
    st.textContent = CSS_TEXT;
    (d.head || d.documentElement).appendChild(st);
  }
  function px(el, name) {
    var v = parseInt(el.getAttribute(name), 10);
    return isNaN(v) || v <= 0 ? null : v + 'px';
  }
  function texture(name) {
    if (!name) return null;
    name = name.replace(/["\\\n\r]/g, '');
    return 'url("' + name + '")';
  }
  var buttons = d.getElementsByTagName('button');
  for (var i = 0; i < buttons.length; ++i) {
    var b = buttons[i];
    if (b.classList.contains('dravik-button')) continue;
    b.classList.add('dravik-button');
    // The client's button has no content: whatever the parser put inside
    // belongs behind it.
    while (b.lastChild) b.parentNode.insertBefore(b.lastChild, b.nextSibling);
    // The transform puts ".png" behind every quoted value followed by
    // " width=" on a line with a texture, a button's caption included; the
    // client shows the caption as the author wrote it.
    b.textContent = (b.getAttribute('value') || '').replace(/\.png$/, '');
    var w = px(b, 'width'), h = px(b, 'height');
    if (w) b.style.width = w;
    if (h) b.style.height = h; else b.style.height = '21px';
    var fore = texture(b.getAttribute('fore'));
    var face = 'linear-gradient(#706652, #4A4436 50%, #2E2A22)';
    b.style.backgroundImage = fore ? fore + ', ' + face : face;
  }
  var inputs = d.querySelectorAll('edit, combobox, multiedit');
  for (var j = 0; j < inputs.length; ++j) {
    var e = inputs[j];
    if (e.classList.contains('dravik-input')) continue;
    e.classList.add('dravik-input');
    var tag = e.tagName.toLowerCase();
    var ew = px(e, 'width'), eh = px(e, 'height');
    e.style.width = ew || (tag === 'multiedit' ? '200px' : '100px');
    e.style.height = eh || (tag === 'multiedit' ? '48px' : '17px');
  }
  return true;
})()
)js";

QString jsString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QLatin1StringView("\\n");
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

QString pageLookScript()
{
    static const QString script = QString::fromUtf8(kScript).replace(
        QLatin1StringView("CSS_TEXT"), jsString(QString::fromUtf8(kScrollbarCss)));
    return script;
}
