#pragma once

#include <QWidget>

// "Insert link...": the layout of a link builder (tabs "Main", "Additional"
// and "Options", the bypass type). It inserts nothing; "Cancel" closes it.
class TLinkForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLinkForm(QWidget *parent = nullptr);
    void showForm();
};
