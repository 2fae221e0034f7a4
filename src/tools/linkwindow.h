#pragma once

#include <QWidget>

// "Insert link...": the layout of a link builder (tabs "Main", "Additional"
// and "Options", the bypass type). It inserts nothing; "Cancel" closes it.
class LinkWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LinkWindow(QWidget *parent = nullptr);
    void showWindow();
};
