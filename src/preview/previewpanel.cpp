#include "previewpanel.h"

#include "previewframes.h"
#include "previewhost.h"

#include <QLabel>

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(-3, -4, 358, 451);
    m_image->setPixmap(PreviewFrames::npcChat());

    m_browser = new PreviewHost(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setGeometry(28, 50, 298, 362);
    hide();
}

void PreviewPanel::SetHtml(const QString &html)
{
    m_browser->SetHtml(html);
}
