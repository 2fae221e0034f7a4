/*
 * Lets the user fill in a link or button tag and puts the finished tag into the editor. The
 * constructor creates the fields and ties changes of the command and of the button box to
 * updateState, which decides what is enabled. Insert copies the widgets into a LinkOptions through
 * options, has linkInsertText build the tag and hands it to the host. The host may be null: the
 * window still opens, but Insert stays disabled.
 */
#include "linkwindow.h"
#include "common/editorhost.h"
#include "linktext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The edit is created without a parent; the page whose layout takes it in becomes its owner.
QLineEdit *namedEdit(const char *name, const QString &text = {})
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

QSpinBox *sizeBox(const char *name, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(QLatin1StringView(name));
    // The range comes before the value because QSpinBox clamps a value to the range in force,
    // which is 0 to 99 until it is set.
    box->setRange(1, 1000);
    box->setValue(value);
    return box;
}

} // namespace

LinkWindow::LinkWindow(EditorHost *host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("LinkWindow"));
    setWindowTitle(QStringLiteral("Insert link..."));
    // Supplies the starting size (75 by 21) and textures, so that those defaults live in the
    // struct alone.
    const LinkOptions defaults;

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));

    auto *main = new QWidget;
    auto *mainLayout = new QVBoxLayout(main);
    auto *fields = new QFormLayout;
    m_text = namedEdit("linkText");
    m_command = namedEdit("linkCommand");
    fields->addRow(QStringLiteral("Link text:"), m_text);
    fields->addRow(QStringLiteral("Command:"), m_command);
    mainLayout->addLayout(fields);
    auto *type = new QGroupBox(QStringLiteral(" Bypass type "));
    type->setObjectName(QStringLiteral("bypassTypeGroup"));
    auto *typeLayout = new QVBoxLayout(type);
    m_bypass = new QRadioButton(QStringLiteral("bypass"));
    m_bypassHidden = new QRadioButton(QStringLiteral("bypass -h"));
    m_link = new QRadioButton(QStringLiteral("link"));
    m_action = new QRadioButton(QStringLiteral("action"));
    // The window starts on plain bypass although a default LinkOptions holds BypassHidden; options
    // sets the kind from the radio buttons, so the struct's default does not come through.
    m_bypass->setChecked(true);
    // Radio buttons with the same parent exclude each other; the layout gives all four the group
    // box as parent.
    for (QRadioButton *radio : {m_bypass, m_bypassHidden, m_link, m_action})
        typeLayout->addWidget(radio);
    mainLayout->addWidget(type);
    mainLayout->addStretch(1);
    tabs->addTab(main, QStringLiteral("Main"));

    auto *additional = new QWidget;
    auto *additionalLayout = new QFormLayout(additional);
    m_fontColour = namedEdit("linkFontColour");
    m_message = namedEdit("linkMessage");
    additionalLayout->addRow(QStringLiteral("Font color:"), m_fontColour);
    additionalLayout->addRow(QStringLiteral("Message:"), m_message);
    tabs->addTab(additional, QStringLiteral("Additional"));

    auto *options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options);
    m_button = new QCheckBox(QStringLiteral("Make it a button"));
    m_button->setObjectName(QStringLiteral("makeItAButton"));
    optionsLayout->addWidget(m_button);
    auto *buttonFields = new QFormLayout;
    m_width = sizeBox("buttonWidth", defaults.width);
    m_height = sizeBox("buttonHeight", defaults.height);
    m_back = namedEdit("buttonBack", defaults.back);
    m_fore = namedEdit("buttonFore", defaults.fore);
    buttonFields->addRow(QStringLiteral("Width:"), m_width);
    buttonFields->addRow(QStringLiteral("Height:"), m_height);
    buttonFields->addRow(QStringLiteral("Texture (pressed):"), m_back);
    buttonFields->addRow(QStringLiteral("Texture:"), m_fore);
    optionsLayout->addLayout(buttonFields);
    m_nextLine = new QCheckBox(QStringLiteral("Move cursor to next line (editor)"));
    optionsLayout->addWidget(m_nextLine);
    optionsLayout->addStretch(1);
    tabs->addTab(options, QStringLiteral("Options"));

    m_insert = new QPushButton(QStringLiteral("Insert"));
    m_insert->setObjectName(QStringLiteral("insertButton"));
    m_insert->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_insert, &QPushButton::clicked, this, &LinkWindow::insert);
    connect(m_command, &QLineEdit::textChanged, this, &LinkWindow::updateState);
    connect(m_button, &QCheckBox::toggled, this, &LinkWindow::updateState);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_insert);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    // No signal has set the states yet. With an empty command and the box unchecked, this turns
    // off Insert and the size and texture fields and leaves the font colour on.
    updateState();
}

LinkOptions LinkWindow::options() const
{
    LinkOptions o;
    o.text = m_text->text();
    o.command = m_command->text();
    // Plain bypass is the fallback when none of the other three is checked.
    o.kind = m_bypassHidden->isChecked() ? LinkOptions::Kind::BypassHidden
             : m_link->isChecked()       ? LinkOptions::Kind::Link
             : m_action->isChecked()     ? LinkOptions::Kind::Action
                                         : LinkOptions::Kind::Bypass;
    // A colour of spaces only becomes empty here, and linkInsertText then leaves out the font tag.
    o.fontColour = m_fontColour->text().trimmed();
    o.message = m_message->text();
    o.button = m_button->isChecked();
    o.width = m_width->value();
    o.height = m_height->value();
    o.back = m_back->text().trimmed();
    o.fore = m_fore->text().trimmed();
    o.nextLine = m_nextLine->isChecked();
    return o;
}

void LinkWindow::updateState()
{
    m_insert->setEnabled(m_host && !m_command->text().trimmed().isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{m_width, m_height, m_back, m_fore})
        w->setEnabled(m_button->isChecked());
    // Buttons are built without the colour. The field keeps its text while disabled, so it counts
    // again once the box is unchecked.
    m_fontColour->setEnabled(!m_button->isChecked());
}

void LinkWindow::insert()
{
    // Repeats the condition that enables the button, so a call by any other route inserts nothing
    // and leaves the window open.
    if (!m_host || m_command->text().trimmed().isEmpty())
        return;
    m_host->replaceSelection(linkInsertText(options()));
    // The tag is built before this, while the window is still up. Closing comes before focusing
    // the editor, so that the user can type on right after the inserted tag.
    close();
    m_host->focusEditor();
}

void LinkWindow::showWindow()
{
    show();
    // A minimized window stays minimized after show, so it has to be restored before it can be
    // raised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_text->setFocus();
}
