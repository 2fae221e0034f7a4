#include "previewpanel.h"

#include "previewframes.h"
#include "previewhost.h"

#include <QLabel>

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewPanel"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_image = new FramePicture(PreviewFrames::npcChat, this);
    m_image->setObjectName(QStringLiteral("npcChatFrame"));
    m_image->setGeometry(-3, -4, 358, 451);

    // Hidden (the settings' default), the panel costs no page loads; the
    // preview window's chat page starts the engine.
    m_browser = new PreviewHost(this, PreviewHost::FirstPage::None);
    m_browser->setWaitsWhileHidden(true);
    m_browser->setObjectName(QStringLiteral("npcChatBrowser"));
    m_browser->setGeometry(28, 50, 298, 362);
    hide();
}

void PreviewPanel::showHtml(const QString &html)
{
    m_browser->showHtml(html);
}
