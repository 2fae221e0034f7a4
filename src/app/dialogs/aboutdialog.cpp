#include "aboutdialog.h"

#include "aboutinfo.h"
#include "aboutpictures.h"
#include "linklabel.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef DRAVIK_VERSION
#define DRAVIK_VERSION "1.6.0"
#endif

std::function<bool(const QUrl &)> AboutDialog::urlOpener;

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(tr("About %1").arg(QLatin1String(AboutInfo::kProductTitle)));
    setModal(true);

    auto *emblem = new QLabel(this);
    emblem->setObjectName(QStringLiteral("EmblemImage"));
    emblem->setPixmap(AboutPictures::emblem(96));
    emblem->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *title = new QLabel(QLatin1String(AboutInfo::kProductTitle), this);
    title->setObjectName(QStringLiteral("ProductTitleLabel"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *version =
        new QLabel(AboutInfo::versionLine(QStringLiteral(DRAVIK_VERSION), AboutInfo::buildNumber()), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *blurb = new QLabel(tr("An editor for the HTML dialog pages of the game client,\n"
                                "with a live preview and authoring tools."),
                             this);
    blurb->setObjectName(QStringLiteral("DescriptionLabel"));

    auto *freeware =
        new QLabel(tr("This program is freeware: you may use and pass it on free of charge."), this);
    freeware->setObjectName(QStringLiteral("FreewareLabel"));
    freeware->setWordWrap(true);

    auto *home = new LinkLabel(tr("Home page"), QUrl(QLatin1String(AboutInfo::kHomePageUrl)), this);
    home->setObjectName(QStringLiteral("HomePageLink"));
    auto *downloads = new LinkLabel(tr("Downloads"), QUrl(QLatin1String(AboutInfo::kDownloadsUrl)), this);
    downloads->setObjectName(QStringLiteral("DownloadsLink"));
    connect(home, &LinkLabel::activated, this, &AboutDialog::openLink);
    connect(downloads, &LinkLabel::activated, this, &AboutDialog::openLink);

    auto *window = new QLabel(this);
    window->setObjectName(QStringLiteral("GameWindowImage"));
    window->setPixmap(AboutPictures::gameWindow(QSize(150, 118)));
    window->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);

    auto *links = new QHBoxLayout;
    links->addWidget(home);
    links->addSpacing(18);
    links->addWidget(downloads);
    links->addStretch(1);

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(10);
    text->addWidget(blurb);
    text->addSpacing(6);
    text->addWidget(freeware);
    text->addSpacing(10);
    text->addLayout(links);
    text->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(emblem, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    top->addSpacing(12);
    top->addWidget(window, 0, Qt::AlignBottom);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    close->setFocus();
}

void AboutDialog::openLink(const QUrl &url)
{
    const bool opened = urlOpener ? urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        QMessageBox::warning(this, windowTitle(), tr("The page %1 could not be opened.").arg(url.toString()));
}
