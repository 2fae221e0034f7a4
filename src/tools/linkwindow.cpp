#include "linkwindow.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

LinkWindow::LinkWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LinkWindow"));
    setWindowTitle(QStringLiteral("Insert link..."));

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));

    auto *main = new QWidget;
    auto *mainLayout = new QVBoxLayout(main);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Link text:"), new QLineEdit);
    fields->addRow(QStringLiteral("Command:"), new QLineEdit);
    mainLayout->addLayout(fields);
    auto *type = new QGroupBox(QStringLiteral(" Bypass type "));
    type->setObjectName(QStringLiteral("bypassTypeGroup"));
    auto *typeLayout = new QVBoxLayout(type);
    auto *bypass = new QRadioButton(QStringLiteral("bypass"));
    bypass->setChecked(true);
    typeLayout->addWidget(bypass);
    typeLayout->addWidget(new QRadioButton(QStringLiteral("bypass -h")));
    typeLayout->addWidget(new QRadioButton(QStringLiteral("link")));
    typeLayout->addWidget(new QRadioButton(QStringLiteral("action")));
    mainLayout->addWidget(type);
    mainLayout->addStretch(1);
    tabs->addTab(main, QStringLiteral("Main"));

    auto *additional = new QWidget;
    auto *additionalLayout = new QFormLayout(additional);
    additionalLayout->addRow(QStringLiteral("Font color:"), new QLineEdit);
    additionalLayout->addRow(QStringLiteral("Message:"), new QLineEdit);
    tabs->addTab(additional, QStringLiteral("Additional"));

    auto *options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(new QCheckBox(QStringLiteral("Make it a button")));
    optionsLayout->addWidget(new QCheckBox(QStringLiteral("Move cursor to next line (editor)")));
    optionsLayout->addStretch(1);
    tabs->addTab(options, QStringLiteral("Options"));

    auto *insert = new QPushButton(QStringLiteral("Insert"));
    insert->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(insert);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(420, 330);
}

void LinkWindow::showWindow()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
