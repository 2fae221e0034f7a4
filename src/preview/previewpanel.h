#pragma once

#include <QWidget>

class PreviewHost;
class QLabel;

// The preview beside the code editor: 351 pixels wide, white, with the
// picture of the client's NPC chat window (358x451 at (-3,-4)) and
// over its inner area the browser (298x362 at (28,50)). Created
// hidden; the main window shows and hides it with its divider. While hidden
// it loads no pages (it takes the newest one as it is shown).
class PreviewPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 351;

    explicit PreviewPanel(QWidget *parent = nullptr);

    PreviewHost *browser() const { return m_browser; }
    void showHtml(const QString &html);

private:
    QLabel *m_image;
    PreviewHost *m_browser;
};
