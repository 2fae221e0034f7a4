/*
 * Shows a window that turns a typed or pasted list of item ids into a multisell list for the user
 * to copy. The constructor builds two pages under a tab bar and a row of buttons; the page
 * builders also create the fields that the other methods read. Process is the main path: it splits
 * the text into lines, takes the cost and attributes from options, and writes what
 * buildMultisellList returns to the output field. Nothing is recalculated while the user edits, so
 * the output reflects the last press of Process.
 */
#include "multisellwindow.h"
#include "boldlabel.h"

#include "multisell.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a text field for lists: lines are not wrapped, so one line on screen is one line of the
// list, and the scroll bars stay visible. The minimum width is fixed at 200 so that the window can
// be made narrower than the width passed in, while the height passed in is also the minimum.
QPlainTextEdit *memo(const char *name, int width, int height)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setMinimumSize(200, height);
    edit->resize(width, height);
    QFont mono(QStringLiteral("Monospace"));
    // Makes Qt look for another typewriter font when no family called Monospace is installed.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(9);
    edit->setFont(mono);
    return edit;
}
} // namespace

MultisellWindow::MultisellWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MultisellWindow"));
    setWindowTitle(QStringLiteral("Multisell / Shop Make"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *tabs = new QTabBar;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(QStringLiteral("Multisell (XML) shop/exchange"));
    tabs->addTab(QStringLiteral("EndEdit"));
    tabs->setDrawBase(false);
    auto *pages = new QStackedWidget;
    pages->setObjectName(QStringLiteral("pages"));
    // The pages must be added in the order of the tabs, since the tab's index is used directly as
    // the page's index. Both start at 0, so they agree before the first change of tab.
    pages->addWidget(makeMultisellPage());
    pages->addWidget(makeEndEditPage());
    connect(tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(pages, 1);
    layout->addWidget(makeBottomBar());

    resize(868, 772);
}

// Builds the page from top to bottom and sets the members that process and options read. It has to
// run in the constructor, before any button can be clicked. Widgets are created without a parent
// and become children of the page through its layout.
QWidget *MultisellWindow::makeMultisellPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 8, 10, 6);
    layout->setSpacing(5);
    layout->addWidget(boldLabel(QStringLiteral("The multisell/exchange generators/helpers"), 2));
    auto *about =
        new QLabel(QStringLiteral("This is the Multisell tool. It turns a list of production item IDs "
                                  "into a multisell list in which every item costs the same ingredient; "
                                  "copy the result from the field below."));
    about->setWordWrap(true);
    layout->addWidget(about);

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(boldLabel(QStringLiteral("Production items list")));
    auto *getIds = new QToolButton;
    getIds->setObjectName(QStringLiteral("getIdsButton"));
    getIds->setText(QStringLiteral("Get production item IDs"));
    // The button has no action of its own; pressing it opens the menu at once.
    getIds->setPopupMode(QToolButton::InstantPopup);
    getIds->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // along with the button.
    auto *menu = new QMenu(getIds);
    menu->setObjectName(QStringLiteral("contextMenu"));
    QAction *clear = menu->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("clearProductionList"));
    connect(clear, &QAction::triggered, this, &MultisellWindow::clearProductionList);
    menu->addSeparator();
    QAction *paste = menu->addAction(QStringLiteral("Paste from clipboard"));
    paste->setObjectName(QStringLiteral("pasteProductionList"));
    connect(paste, &QAction::triggered, this, &MultisellWindow::pasteProductionList);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Get previous used"))->setEnabled(false);
    QMenu *templates = menu->addMenu(QStringLiteral("From template"));
    templates->addAction(QStringLiteral("(none)"));
    templates->addSeparator();
    templates->addAction(QStringLiteral("Manage templates..."));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Load from other multisell..."))->setEnabled(false);
    menu->addAction(QStringLiteral("Load from shoplist..."))->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Import..."))->setEnabled(false);
    getIds->setMenu(menu);
    listRow->addWidget(getIds);
    listRow->addStretch(1);
    layout->addLayout(listRow);

    m_productionList = memo("productionList", 848, 118);
    // A fixed height keeps the input at 118 pixels, so that extra height of the window goes to the
    // output field, which is added with a stretch of 1.
    m_productionList->setFixedHeight(118);
    // Sample input to show the format, one id a line; pressing Process straight away gives three
    // items, with the ids 0, 1 and 2.
    m_productionList->setPlainText(QStringLiteral("0\n1\n2"));
    layout->addWidget(m_productionList);

    auto *processRow = new QHBoxLayout;
    auto *process = new QToolButton;
    process->setObjectName(QStringLiteral("processButton"));
    process->setText(QStringLiteral("Process"));
    process->setToolButtonStyle(Qt::ToolButtonTextOnly);
    process->setMinimumWidth(90);
    connect(process, &QToolButton::clicked, this, &MultisellWindow::process);
    processRow->addWidget(process);
    processRow->addStretch(1);
    layout->addLayout(processRow);

    m_output = memo("output", 848, 293);
    layout->addWidget(m_output, 1);

    // What every item costs, and the list's attributes.
    auto *options = new QHBoxLayout;
    options->setSpacing(6);
    // Adds a labelled spin box to the options row and returns it for the caller to keep. The buddy
    // makes the letter after "&" in the caption work as a shortcut to the box, as Alt+O for
    // "C&ount". The row is captured by reference, so the lambda must not outlive this function.
    const auto number = [&options](const char *name, const QString &caption, int minimum, int maximum,
                                   int value) {
        auto *label = new QLabel(caption);
        auto *spin = new QSpinBox;
        spin->setObjectName(QLatin1String(name));
        spin->setRange(minimum, maximum);
        spin->setValue(value);
        spin->setAccelerated(true);
        label->setBuddy(spin);
        options->addWidget(label);
        options->addWidget(spin);
        return spin;
    };
    // The starting values come from the struct, so the window and callers that pass no options
    // begin with the same cost.
    const MultisellOptions defaults;
    // QSpinBox works with int, so 2147483647 is the highest id the window accepts, although the
    // option is a 64-bit number. The cast is needed for the same reason, and the default of 6639
    // fits.
    m_ingredientId = number("ingredientIdSpin", QStringLiteral("Ingredient &ID"), 0, 2147483647,
                            int(defaults.ingredientId));
    // The count starts at 1, so an ingredient with a count of zero cannot be entered.
    m_ingredientCount = number("ingredientCountSpin", QStringLiteral("C&ount"), 1, 2147483647,
                               int(defaults.ingredientCount));
    m_enchantLevel = number("enchantLevelSpin", QStringLiteral("&Enchant level"), 0, 65535, defaults.enchantLevel);
    options->addSpacing(8);
    m_applyTaxes = new QCheckBox(QStringLiteral("Apply taxes"));
    m_applyTaxes->setObjectName(QStringLiteral("taxesCheck"));
    m_applyTaxes->setChecked(defaults.applyTaxes);
    options->addWidget(m_applyTaxes);
    m_maintainEnchantment = new QCheckBox(QStringLiteral("Maintain enchantment"));
    m_maintainEnchantment->setObjectName(QStringLiteral("maintainEnchantmentCheck"));
    m_maintainEnchantment->setChecked(defaults.maintainEnchantment);
    options->addWidget(m_maintainEnchantment);
    options->addStretch(1);
    layout->addLayout(options);
    return page;
}

QWidget *MultisellWindow::makeEndEditPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 8, 10, 6);
    auto *row = new QHBoxLayout;
    auto *parse = new QPushButton(QStringLiteral("Paste & Parse"));
    parse->setObjectName(QStringLiteral("PasteParseButton"));
    row->addWidget(parse);
    row->addStretch(1);
    layout->addLayout(row);
    auto *grid = new QTableWidget(22, 15);
    grid->setObjectName(QStringLiteral("pasteGrid"));
    grid->verticalHeader()->hide();
    // Fifteen columns of 128 pixels take 1920, more than the window's initial width of 868, so the
    // grid scrolls sideways.
    grid->horizontalHeader()->setDefaultSectionSize(128);
    layout->addWidget(grid, 1);
    return page;
}

// Builds the row below the pages. It belongs to the window and not to a page, so it stays in view
// whichever tab is chosen.
QWidget *MultisellWindow::makeBottomBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 8);
    auto *categories = new QPushButton(QStringLiteral("Categories"));
    categories->setEnabled(false);
    auto *insert = new QPushButton(QStringLiteral("Insert"));
    insert->setToolTip(QStringLiteral("Inserts image into document."));
    insert->setEnabled(false);
    layout->addWidget(categories);
    layout->addStretch(1);
    layout->addWidget(insert);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Closing by itself only hides the window, so the list, the options and the output are still
    // there when it is shown again.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(cancel);
    auto *help = new QPushButton(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    connect(help, &QPushButton::clicked, this, &MultisellWindow::showHelp);
    layout->addWidget(help);
    return bar;
}

// Serves the first opening as well as a repeated one. Showing alone does not restore a minimized
// window or bring a covered one to the front, hence the further steps.
void MultisellWindow::showWindow()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Replaces the whole output, so changes the user made there by hand are lost. The input list is
// left as it is and can be processed again with other options.
void MultisellWindow::process()
{
    m_output->clear();
    // productionItemLines decides what counts as an item: "5\n\n7" gives three lines, the empty
    // one included, while a line break at the very end adds none.
    const QStringList lines = buildMultisellList(productionItemLines(m_productionList->toPlainText()), options());
    // Every line ends with a line break, the last one too.
    m_output->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Reads the widgets at the moment of the call. The ranges of the spin boxes already limit the
// numbers, so no further check is made here.
MultisellOptions MultisellWindow::options() const
{
    MultisellOptions options;
    options.ingredientId = m_ingredientId->value();
    options.ingredientCount = m_ingredientCount->value();
    options.enchantLevel = m_enchantLevel->value();
    options.applyTaxes = m_applyTaxes->isChecked();
    options.maintainEnchantment = m_maintainEnchantment->isChecked();
    return options;
}

// The message box is modal and blocks until it is dismissed. Its text describes what process and
// options do, so a change to either may need a change here.
void MultisellWindow::showHelp()
{
    QMessageBox::information(
        this, windowTitle(),
        QStringLiteral("Type or paste the IDs of the items the shop gives, one a line, and press "
                       "\"Process\". Every item of the list costs the ingredient below the list: its "
                       "item ID, count and enchant level. \"Apply taxes\" lets the castle's tax apply "
                       "to the prices; \"Maintain enchantment\" keeps the enchant level of an "
                       "ingredient on the item made. Copy the list from the lower field into the "
                       "server's multisell folder."));
}

// Asks first, because clearing by code also empties the field's undo history and the list could
// not be brought back. No is the default button, so pressing Enter by reflex keeps the list.
void MultisellWindow::clearProductionList()
{
    const auto answer = QMessageBox::question(this, QStringLiteral("Continue?"),
                                              QStringLiteral("Clear current production items list?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_productionList->clear();
}

// Replaces the list instead of adding to it, and does so without a question.
void MultisellWindow::pasteProductionList()
{
    const QString text = QApplication::clipboard()->text();
    // A clipboard without text, such as one holding an image, gives an empty string; the check
    // keeps the present list in that case.
    if (!text.isEmpty())
        m_productionList->setPlainText(text);
}
