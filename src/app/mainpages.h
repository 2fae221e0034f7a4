#pragma once

class QWidget;

// The main window's passive parts: the welcome page, the template panel above
// the editor and the narrow side bar. None of them carries behaviour.
QWidget *createWelcomePage(QWidget *parent);
QWidget *createTemplatePanel(QWidget *parent);
QWidget *createSideBar(QWidget *parent);
