#pragma once

#include <QString>
#include <QStringList>

// The text of a page as the client shows it, for "Text without tags": the
// captions of buttons (their value) among the text as words of their own,
// the client's line breaks (<br>, <br1>, <br2>) as line breaks, paragraphs and
// table rows on lines of their own, every tag removed, the title (the window's caption), comments, scripts
// and styles left out, runs of white space and source line ends as one space, as the client flows text, and
// character references (&amp;, &lt;, &#65;, &#x41; ...) decoded. Lines carry no white space at their ends;
// the text has no blank lines at its start or end and ends with one '\n' unless it is empty. Pure.
QString pageText(const QStringList &lines);
