#pragma once

#include <QWidget>

class EditorHost;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct LinkOptions;

// "Insert link...": builds a link or a button from its text, kind (bypass,
// bypass -h, link, or an action as written), command, font colour and
// confirmation message, and "Make it a button" with its size and textures.
// "Insert" puts it at the editor's caret; "Cancel" closes the window.
class LinkWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LinkWindow(EditorHost *host = nullptr, QWidget *parent = nullptr);
    void showWindow();
    LinkOptions options() const;

private:
    void insert();
    void updateState();

    EditorHost *m_host;
    QLineEdit *m_text, *m_command, *m_fontColour, *m_message, *m_back, *m_fore;
    QRadioButton *m_bypass, *m_bypassHidden, *m_link, *m_action;
    QCheckBox *m_button, *m_nextLine;
    QSpinBox *m_width, *m_height;
    QPushButton *m_insert;
};
