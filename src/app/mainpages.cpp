/*
 * Builds the fixed surroundings of the editor as plain widget trees. Each function hangs its
 * widgets on the given parent, so Qt deletes them with it and the caller keeps no list. No signals
 * are connected here; controls that could act are disabled, hidden or left without a handler. The
 * side bar alone paints itself, the other two are made of standard widgets in layouts.
 */
#include "mainpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *createWelcomePage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("welcomePage"));
    // A plain child widget doesn't fill its background by itself; without this the white set below
    // would not show.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 16, 12);
    auto *heading = new QLabel(QStringLiteral("Welcome to Dravik Dev Tools"), page);
    QFont hf = heading->font();
    hf.setPointSize(16);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color: #3A4A5C;"));
    layout->addWidget(heading);

    auto *group = new QGroupBox(QStringLiteral(" Quick Start - Guides and main functions "), page);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("Select an option to quick start..."), group));
    auto *skip = new QCheckBox(QStringLiteral("Skip Welcome Page"), group);
    skip->setObjectName(QStringLiteral("skipWelcomeCheck"));
    skip->setChecked(true);
    // Checked and disabled: it shows the state but can't be changed.
    skip->setEnabled(false);
    gl->addWidget(skip);
    auto *cont = new QPushButton(QStringLiteral("Continue to Source Editor"), group);
    cont->setObjectName(QStringLiteral("continueButton"));
    // Explicitly hidden, so it stays out of sight when the page is shown, and the layout gives it
    // no room.
    cont->setVisible(false);
    gl->addWidget(cont);
    gl->addStretch();
    layout->addWidget(group, 1);

    auto *version = new QLabel(QStringLiteral("Version 1.6 BETA / Prerelease"), page);
    version->setStyleSheet(QStringLiteral("color: #808080;"));
    layout->addWidget(version, 0, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

QWidget *createTemplatePanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("TemplatePanel"));
    panel->setFixedHeight(96);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(new QLabel(QStringLiteral("Template category"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Subcategory"), panel), 0, 1);
    auto *category = new QListWidget(panel);
    category->addItems({"Bypass", "Link", "Design", "Function", "Special", "Other"});
    // The lists span rows 1 and 2 below their captions; the description box further down spans
    // rows 0 to 2.
    grid->addWidget(category, 1, 0, 2, 1);
    grid->addWidget(new QListWidget(panel), 1, 1, 2, 1);
    grid->addWidget(new QListWidget(panel), 1, 2, 2, 1);
    auto *insert = new QPushButton(QStringLiteral("Insert"), panel);
    insert->setEnabled(false);
    grid->addWidget(insert, 1, 3);
    auto *desc = new QGroupBox(QStringLiteral(" Short Description "), panel);
    auto *dl = new QVBoxLayout(desc);
    dl->setContentsMargins(6, 2, 6, 2);
    dl->addWidget(new QLabel(QStringLiteral("(nothing selected)"), desc));
    grid->addWidget(desc, 0, 4, 3, 1);
    // Column 3, with the button, gets no stretch and keeps its natural width. The spare width is
    // shared 2:2:2:3 among the others.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(4, 3);
    return panel;
}

namespace {

// A vertical strip of page tabs, drawn rotated like a docked side bar.
class SideBar : public QWidget
{
public:
    explicit SideBar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SideBar"));
        setFixedWidth(26);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(104));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(width() - 1, 0, width() - 1, height());
        int y = 6;
        for (const QString &page : {QStringLiteral("Recent"), QStringLiteral("Favourities"),
                                    QStringLiteral("Project"), QStringLiteral("Local Disks")}) {
            // The length follows the text in the current font. A word 40 pixels wide makes a tab
            // of 56, so the first one starts at 6 and the next at 6 + 56 + 4 = 66.
            const int len = fontMetrics().horizontalAdvance(page) + 16;
            const QRect tab(2, y, width() - 5, len);
            p.setPen(palette().color(QPalette::Mid));
            p.setBrush(palette().color(QPalette::Button));
            p.drawRoundedRect(tab, 3, 3);
            p.save();
            // The origin moves to the tab's middle before the quarter turn, so the text rectangle
            // is centred on zero with its sides swapped: as wide as the tab is long. save() and
            // restore() bring the next tab back to upright coordinates.
            p.translate(tab.center());
            p.rotate(90);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(QRect(-len / 2, -tab.width() / 2, len, tab.width()), Qt::AlignCenter, page);
            p.restore();
            y += len + 4;
        }
    }
};

} // namespace

// The class stays private to this file; callers get a plain QWidget.
QWidget *createSideBar(QWidget *parent)
{
    return new SideBar(parent);
}
