#include "pagelook.h"

#include "dialect/actionmarker.h"
#include "dialect/clientcolours.h"
#include "dialect/clientfonts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The client's font where the system lacks it, and the client's text look for every page, whatever its first
// tags (the transform's style block reaches only pages that start with a plain <html> or <head>). Scroll
// bars: the face with a light outer and a dark inner bevel, the arrow buttons drawn as small triangles, the
// track in the page colour.
const char kLookCss[] = R"css(
@font-face { font-family: "Tahoma"; src: local("Tahoma"), url("dravik://preview/~font/tahoma.ttf"); }
@font-face { font-family: "Tahoma"; font-weight: bold; src: local("Tahoma Bold"), url("dravik://preview/~font/tahomabd.ttf"); }
html { background-color: PAGE_BACKGROUND; }
body, td, th { color: TEXT_COLOR; font-family: Tahoma; font-size: 9pt; line-height: LINE_HEIGHT; }
body { margin: 3px; }
/* A <font color> carries into the cells of a table inside it (a browser in quirks mode lets tables take
   the body's colour instead). */
font[color] table, font[color] td, font[color] th { color: inherit; }
/* Each <br> (a <p> once transformed) starts a line and adds one: no paragraph gaps, and an empty one
   still takes a line. */
p { margin-top: 0; margin-bottom: 0; }
p.dravik-line::before { content: "\200B"; }
/* A <br> that opens the body or a cell, or follows a table, has no line of its own to end: it adds its
   empty line all the same. A <br1> right after a table adds nothing. */
p.dravik-break-before { margin-top: LINE_HEIGHT; }
br.dravik-gone { display: none; }
/* Action links in the client's light blue, lighter under the mouse. */
a:not(.dravik-button) { color: #8EC1F5; font-family: Tahoma; font-size: 9pt; }
a:not(.dravik-button):hover { color: #D6EAFF; }
/* noscrollbar (on <html> or <body>): no scroll bar, and what does not fit is cut. */
html.dravik-noscrollbar, html.dravik-noscrollbar body { overflow: hidden !important; }
html.dravik-noscrollbar::-webkit-scrollbar, html.dravik-noscrollbar body::-webkit-scrollbar { width: 0; height: 0; }
/* border=N: N flat lines around the table and around each cell, in one colour. */
table.dravik-bordered, table.dravik-bordered > * > tr > td, table.dravik-bordered > * > tr > th {
  border-style: solid; border-color: BORDER_COLOR;
}
/* Negative cellspacing or cellpadding: the cells move up and left by them (see the DOM pass). */
table.dravik-overlay { position: relative; }
table.dravik-overlay.dravik-no-spacing { border-spacing: 0; }
table.dravik-overlay.dravik-no-padding > * > tr > td, table.dravik-overlay.dravik-no-padding > * > tr > th { padding: 0; }
span.dravik-sysstring {
  display: inline-block; margin: 0 1px; padding: 0 3px; border: 1px solid #7A6F52; border-radius: 3px;
  background-color: #2E2A20; color: #E3D3A4; font-family: Tahoma; font-size: 8pt; line-height: 12px;
  vertical-align: baseline;
}
img.dravik-missing {
  outline: 1px dashed rgba(190, 178, 150, 0.28); outline-offset: -1px; background-color: rgba(255, 255, 255, 0.03);
}
/* Too thin for a frame (a separator line): a faint line of its size. A
   dashed outline there is drawn differently from one document to the next. */
img.dravik-missing.dravik-thin { outline: none; background-color: rgba(190, 178, 150, 0.28); }
::-webkit-scrollbar { width: 16px; height: 16px; background-color: PAGE_BACKGROUND; }
::-webkit-scrollbar-track { background-color: PAGE_BACKGROUND; }
::-webkit-scrollbar-corner { background-color: PAGE_BACKGROUND; }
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
a.dravik-button {
  display: inline-block; box-sizing: border-box; margin: 0; padding: 0 4px; border: 0;
  border-radius: 2px; vertical-align: middle; overflow: hidden; white-space: nowrap;
  color: #E8E4D8; font-family: Tahoma; font-size: 9pt; line-height: normal; text-align: center;
  background-color: #4A4436; background-repeat: no-repeat; background-position: 0 0;
  background-size: 100% 100%, 100% 100%;
  box-shadow: inset 1px 1px 0 #8C8270, inset -1px -1px 0 #1A1710;
  text-decoration: none; cursor: default;
}
edit.dravik-input, combobox.dravik-input, multiedit.dravik-input {
  display: inline-block; box-sizing: border-box; vertical-align: middle; position: relative;
  background-color: #0A0A08; border: 1px solid #5C574C; box-shadow: inset 1px 1px 0 #000000;
  overflow: hidden; white-space: nowrap; color: #E8E4D8; font-family: Tahoma; font-size: 9pt;
  text-align: left; padding: 0 16px 0 3px;
}
combobox.dravik-input::after {
  content: ""; position: absolute; right: 0; top: 0; bottom: 0; width: 14px;
  background: #303030 url("data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'><path d='M0 0 L4 4 L8 0 Z' fill='%23909090'/></svg>") no-repeat center;
  border-left: 1px solid #5C574C;
}
)css";

// Runs in the isolated world; the DOM is shared with the page. missing: the
// pictures that were answered with a transparent pixel (lower-case path to
// texture name); strings: the texts of the system strings the page refers to;
// scroll: [x, y] to scroll to, or null. Answers how many missing pictures
// the page has (false without a body).
const char kScript[] = R"js(
(function (missing, strings, scroll) {
  var d = document;
  if (!d.body) return false;
  var root = d.documentElement;
  d.bgColor = PAGE_BACKGROUND_TEXT;
  var s = d.body.style;
  s.overflowX = 'hidden';
  s.borderStyle = 'none';
  s.zoom = 1;
  if (!d.getElementById('dravik-look')) {
    var st = d.createElement('style');
    st.id = 'dravik-look';
    // The empty first page may not load the preview's fonts (and has no
    // text to draw with them).
    st.textContent = location.protocol === 'about:' ? CSS_TEXT.replace(/@font-face[^}]*}/g, '') : CSS_TEXT;
    (d.head || root).appendChild(st);
  }
  root.classList.toggle('dravik-noscrollbar', root.hasAttribute('noscrollbar') || d.body.hasAttribute('noscrollbar'));
  function px(el, name) {
    var v = parseInt(el.getAttribute(name), 10);
    return isNaN(v) || v <= 0 ? null : v + 'px';
  }
  // A size as written, 0 included; null when the attribute says none.
  function size(el, name) {
    var v = parseInt(el.getAttribute(name), 10);
    return isNaN(v) ? null : Math.max(0, v);
  }
  // The node before n that shows something: blank text, comments and
  // breaks the look hid do not count.
  function previousShown(n) {
    for (n = n.previousSibling; n; n = n.previousSibling) {
      if (n.nodeType === 8 || (n.nodeType === 3 && !/\S/.test(n.data))) continue;
      if (n.nodeType === 1 && n.classList.contains('dravik-gone')) continue;
      return n;
    }
    return null;
  }
  // Whether nothing is drawn before n in its body or cell.
  function opensBlock(n) {
    for (;;) {
      if (previousShown(n)) return false;
      var up = n.parentNode;
      if (!up || up === d.body || up.nodeName === 'TD' || up.nodeName === 'TH') return !!up;
      n = up;
    }
  }
  function isTable(n) {
    return !!n && n.nodeName === 'TABLE';
  }
  function texture(name) {
    if (!name) return null;
    name = name.replace(/["\\\n\r]/g, '');
    return 'url("' + name + '")';
  }
  function moveChildrenBehind(e) {
    while (e.lastChild) e.parentNode.insertBefore(e.lastChild, e.nextSibling);
  }
  // The client's named colours (LEVEL), read as the client reads them: the
  // name alone, in any letter case.
  var named = NAMED_COLOURS;
  var colored = d.querySelectorAll('[color]');
  for (var c = 0; c < colored.length; ++c) {
    var name = colored[c].getAttribute('color').toLowerCase();
    if (Object.prototype.hasOwnProperty.call(named, name))
      colored[c].setAttribute('color', named[name]);
  }
  // A paragraph with nothing in it is a <br> of the page: it keeps its line.
  var brs = d.body.getElementsByTagName('br');
  for (var r = 0; r < brs.length; ++r) {
    if (isTable(previousShown(brs[r]))) brs[r].classList.add('dravik-gone');
  }
  var ps = d.getElementsByTagName('p');
  for (var k = 0; k < ps.length; ++k) {
    var p = ps[k];
    p.classList.toggle('dravik-line', !p.firstElementChild && !/\S/.test(p.textContent));
    p.classList.toggle('dravik-break-before', isTable(previousShown(p)) || opensBlock(p));
  }
  var tables = d.getElementsByTagName('table');
  for (var tn = 0; tn < tables.length; ++tn) {
    var table = tables[tn];
    var border = size(table, 'border');
    if (border && !table.classList.contains('dravik-bordered')) {
      table.classList.add('dravik-bordered');
      table.style.borderWidth = border + 'px';
      for (var row = 0; row < table.rows.length; ++row)
        for (var cell = 0; cell < table.rows[row].cells.length; ++cell)
          table.rows[row].cells[cell].style.borderWidth = border + 'px';
    }
    // The client lays cells at cellspacing from the table's corner and their
    // content at cellpadding inside them, negative values too: pages use a
    // large negative pair to draw text over the picture before the table.
    // The table keeps the room the client gives it, its content height and
    // twice the shift, never less than none.
    var spacing = parseInt(table.getAttribute('cellspacing'), 10);
    var padding = parseInt(table.getAttribute('cellpadding'), 10);
    var shift = (spacing < 0 ? spacing : 0) + (padding < 0 ? padding : 0);
    if (shift < 0 && !table.classList.contains('dravik-overlay')) {
      table.classList.add('dravik-overlay');
      table.classList.toggle('dravik-no-spacing', spacing < 0);
      table.classList.toggle('dravik-no-padding', padding < 0);
      table.style.left = shift + 'px';
      table.style.top = shift + 'px';
      table.style.marginBottom = Math.max(-table.offsetHeight, 2 * shift) + 'px';
    }
  }
  // The client's buttons: drawn with their size, caption and texture, and
  // made links, so that a click shows their action as a link's click does.
  var buttons = Array.prototype.slice.call(d.getElementsByTagName('button'));
  var made = d.querySelectorAll('a.dravik-button').length;
  for (var i = 0; i < buttons.length; ++i) {
    var old = buttons[i];
    // The client's button has no content: whatever the parser put inside
    // belongs behind it.
    moveChildrenBehind(old);
    var b = d.createElement('a');
    for (var at = 0; at < old.attributes.length; ++at)
      b.setAttribute(old.attributes[at].name, old.attributes[at].value);
    b.className = 'dravik-button';
    b.setAttribute('data-dravik-button', String(made));
    // The transform's ".png" (see the caption below) may stand behind the
    // action too; the click shows the action as the author wrote it.
    var action = old.getAttribute('action');
    if (action !== null) {
      b.setAttribute('action', action.replace(/\.png$/, ''));
      b.setAttribute('href', BUTTON_TOKEN + made);
    }
    ++made;
    old.parentNode.replaceChild(b, old);
    // The transform puts ".png" behind every quoted value followed by
    // " width=" on a line with a texture, a button's caption included; the
    // client shows the caption as the author wrote it.
    b.textContent = (b.getAttribute('value') || '').replace(/\.png$/, '');
    // A button is as large as its width and height say, 0 and 1 too.
    var w = size(b, 'width'), h = size(b, 'height');
    if (w !== null) b.style.width = w + 'px';
    if (w !== null && w < 12) b.style.padding = '0';
    b.style.height = h !== null ? h + 'px' : '21px';
    b.style.lineHeight = b.style.height;
    var fore = texture(b.getAttribute('fore'));
    var face = 'linear-gradient(#706652, #4A4436 50%, #2E2A22)';
    b.style.backgroundImage = fore ? fore + ', ' + face : face;
  }
  // <edit>, <combobox> and <multiedit> are empty controls: what the parser
  // laid inside them follows them.
  var inputs = d.querySelectorAll('edit, combobox, multiedit');
  for (var j = 0; j < inputs.length; ++j) {
    var e = inputs[j];
    if (e.classList.contains('dravik-input')) continue;
    e.classList.add('dravik-input');
    moveChildrenBehind(e);
    var tag = e.tagName.toLowerCase();
    var ew = px(e, 'width'), eh = px(e, 'height');
    e.style.width = ew || (tag === 'multiedit' ? '200px' : '100px');
    e.style.height = eh || (tag === 'multiedit' ? '48px' : '17px');
    if (tag === 'combobox') {
      e.textContent = (e.getAttribute('list') || '').split(';')[0];
      e.style.lineHeight = (parseInt(e.style.height, 10) - 2) + 'px';
    }
  }
  // The client's system strings, &$NNN;: a chip with the number, or the
  // text from the user's table.
  var walker = d.createTreeWalker(d.body, NodeFilter.SHOW_TEXT);
  var found = [];
  while (walker.nextNode()) {
    var t = walker.currentNode;
    if (t.data.indexOf('&$') >= 0 && t.parentNode.nodeName !== 'STYLE' &&
        !(t.parentNode.classList && t.parentNode.classList.contains('dravik-sysstring')))
      found.push(t);
  }
  for (var f = 0; f < found.length; ++f) {
    var node = found[f], parts = node.data.split(/&\$(\d+);/);
    if (parts.length < 2) continue;
    var frag = d.createDocumentFragment();
    for (var q = 0; q < parts.length; ++q) {
      if (q % 2 === 0) {
        if (parts[q]) frag.appendChild(d.createTextNode(parts[q]));
        continue;
      }
      var chip = d.createElement('span');
      chip.className = 'dravik-sysstring';
      chip.setAttribute('data-n', parts[q]);
      chip.title = 'System string ' + parts[q];
      chip.textContent = '$' + parts[q];
      frag.appendChild(chip);
    }
    node.parentNode.replaceChild(frag, node);
  }
  // A string whose text is known becomes that text, as the client shows
  // it: plain text of the line it stands in, as if written there.
  var chips = d.querySelectorAll('span.dravik-sysstring');
  for (var n = 0; n < chips.length; ++n) {
    var text = strings[chips[n].getAttribute('data-n')];
    if (text === undefined) continue;
    var around = chips[n].parentNode;
    around.replaceChild(d.createTextNode(text), chips[n]);
    around.normalize();
  }
  // Pictures that no folder has: a quiet frame of their size, the texture's
  // name under the mouse. The answer is how many there are.
  var marked = 0;
  for (var m = 0; m < d.images.length; ++m) {
    var img = d.images[m], key;
    try {
      key = decodeURIComponent(new URL(img.src).pathname).toLowerCase();
    } catch (err) {
      continue;
    }
    if (!Object.prototype.hasOwnProperty.call(missing, key)) continue;
    img.classList.add('dravik-missing');
    if (img.height <= 2) img.classList.add('dravik-thin');
    ++marked;
    if (!img.title) img.title = missing[key];
  }
  // A page replaced in place opens where the reader left the previous one.
  if (scroll && (window.scrollX < scroll[0] || window.scrollY < scroll[1])) window.scrollTo(scroll[0], scroll[1]);
  return marked;
})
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

// A colour as the page's style sheet and DOM write it: "#1c1b17".
QString pageColour(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// The look's style sheet with the rules for the client's named fonts.
QString lookCss()
{
    QString css =
        QString::fromUtf8(kLookCss)
            .replace(QLatin1StringView("PAGE_BACKGROUND"), pageColour(Dialect::kPageBackgroundRgb))
            .replace(QLatin1StringView("TEXT_COLOR"), pageColour(Dialect::kTextRgb))
            .replace(QLatin1StringView("BORDER_COLOR"), pageColour(Dialect::kTableBorderRgb))
            .replace(QLatin1StringView("LINE_HEIGHT"), QStringLiteral("%1px").arg(Dialect::kLineHeight));
    for (const Dialect::ClientFont &font : Dialect::fonts())
        css +=
            QStringLiteral("font[name=\"%1\" i] { font-size: %2px; font-weight: %3; line-height: normal; }\n")
                .arg(font.name)
                .arg(font.pixelSize)
                .arg(font.bold ? QLatin1StringView("bold") : QLatin1StringView("normal"));
    return css;
}

// The client's named colours as a script object: lower-case name to #RRGGBB.
QString namedColoursObject()
{
    QJsonObject colours;
    for (const Dialect::NamedColour &colour : Dialect::namedColours())
        colours.insert(QString(colour.name).toLower(), QStringLiteral("#%1").arg(colour.rgb, 6, 16, QLatin1Char('0')));
    return QString::fromUtf8(QJsonDocument(colours).toJson(QJsonDocument::Compact));
}

QString pageLookFunction()
{
    static const QString script = QString::fromUtf8(kScript)
                                      .replace(QLatin1StringView("CSS_TEXT"), jsString(lookCss()))
                                      .replace(QLatin1StringView("PAGE_BACKGROUND_TEXT"),
                                               jsString(pageColour(Dialect::kPageBackgroundRgb)))
                                      .replace(QLatin1StringView("NAMED_COLOURS"), namedColoursObject())
                                      .replace(QLatin1StringView("BUTTON_TOKEN"),
                                               jsString(QLatin1StringView(Dialect::kActionButtonToken)));
    return script;
}

QString jsonObject(const QHash<QString, QString> &missingPictures)
{
    QJsonObject missing;
    for (auto it = missingPictures.constBegin(); it != missingPictures.constEnd(); ++it)
        missing.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(missing).toJson(QJsonDocument::Compact));
}

QString jsonObject(const QHash<int, QString> &systemStrings)
{
    QJsonObject strings;
    for (auto it = systemStrings.constBegin(); it != systemStrings.constEnd(); ++it)
        strings.insert(QString::number(it.key()), it.value());
    return QString::fromUtf8(QJsonDocument(strings).toJson(QJsonDocument::Compact));
}

} // namespace

QString pageLookScript()
{
    static const QString script = pageLookFunction() + QStringLiteral("({}, {}, null)");
    return script;
}

QString pageLookScript(const QHash<QString, QString> &missingPictures,
                       const QHash<int, QString> &systemStrings, std::optional<QPoint> scroll)
{
    const QString at =
        scroll ? QStringLiteral("[%1, %2]").arg(scroll->x()).arg(scroll->y()) : QStringLiteral("null");
    return pageLookFunction() + QLatin1Char('(') + jsonObject(missingPictures) + QStringLiteral(", ") +
           jsonObject(systemStrings) + QStringLiteral(", ") + at + QLatin1Char(')');
}

QString pageRewriteScript(const QString &html, const QHash<QString, QString> &missingPictures,
                          const QHash<int, QString> &systemStrings, bool keepScroll)
{
    const QByteArray text = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (html) { var at = ") +
           (keepScroll ? QStringLiteral("[Math.floor(window.scrollX), Math.floor(window.scrollY)]")
                       : QStringLiteral("[0, 0]")) +
           QStringLiteral("; document.open(); document.write(html); document.close(); ") +
           pageLookFunction() + QLatin1Char('(') + jsonObject(missingPictures) + QStringLiteral(", ") +
           jsonObject(systemStrings) + QStringLiteral(", at); return ['loading', at[0], at[1]]; })(") +
           QString::fromUtf8(text.mid(1, text.size() - 2)) + QLatin1Char(')');
}
