#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Marked action links of a transformed page (see buildPreviewHtml), and the
// message that a click on one of them shows.
//
// A browser hands a clicked link's target over percent-encoded, sometimes
// twice, and cuts an href at the first quote inside the action. So the page
// that the host serves carries a short token in place of each marked href,
// and the target is read back from the page text as the transform wrote it.
namespace ActionLinks {

struct TaggedPage {
    QString html;        // the page with every marked href replaced by a token
    QStringList targets; // the marked hrefs as written, by token number
};

// Replaces each marked href "$$disp_info:%%[X]%%" that buildPreviewHtml wrote
// by "$$disp_info:link-<generation>-<n>". Everything else stays as it is.
TaggedPage tagPage(const QString &html, int generation);

// Reads a token out of a navigation target; false when the target holds none.
bool parseToken(const QUrl &url, int *generation, int *index);

// Reads the number N out of the target "$$disp_info:button-N" that the look
// step gives the page's N-th button; false when the target is not of that form.
bool parseButtonToken(const QUrl &url, int *index);

// The navigation target from its first "$$dis" on, with the percent-encoding
// layers of the browser and of QUrl undone; for marked links that carry no
// token (for example a marker that the page's author wrote by hand).
QString decodeTarget(const QUrl &url);

// The text of the "Action clicked" box for a marked target T: "Selected link
// data:", LF CR LF CR, "[ Action=", S, " ]", where S is T from its first
// "$$dis" on with every "$$disp_info:%%[" and every "]%%" made a double quote.
QString messageText(const QString &target);

} // namespace ActionLinks
