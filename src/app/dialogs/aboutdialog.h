#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class LinkLabel;

// The about box: product title, version and build, the freeware note, two
// pictures, links to the home and downloads pages, and Close.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Opens an address in the default web browser and answers whether that
    // worked. Tests put their own function here; empty means
    // QDesktopServices::openUrl.
    static std::function<bool(const QUrl &)> urlOpener;

private:
    void openLink(const QUrl &url);
};
