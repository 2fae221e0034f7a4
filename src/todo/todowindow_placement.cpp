// Where the TODO list stands: its placement is stored in the program's
// settings ("1.6/WndLeft" ...) when it closes and read when it is made.
#include "todowindow.h"

#include <QSettings>

namespace {

int readPlacementValue(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : 0;
}

QSettings programSettings()
{
    return QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
}

} // namespace

void TodoWindow::loadPlacement()
{
    const QSettings settings = programSettings();
    const int left = readPlacementValue(settings, QStringLiteral("1.6/WndLeft"));
    const int top = readPlacementValue(settings, QStringLiteral("1.6/WndTop"));
    const int width = readPlacementValue(settings, QStringLiteral("1.6/WndWidth"));
    const int height = readPlacementValue(settings, QStringLiteral("1.6/WndHeight"));
    move(left != 0 ? left : 32, top != 0 ? top : 32);
    resize(width > 0 ? width : this->width(), height > 0 ? height : this->height());
}

void TodoWindow::savePlacement()
{
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("1.6/WndLeft"), x());
    settings.setValue(QStringLiteral("1.6/WndTop"), y());
    settings.setValue(QStringLiteral("1.6/WndWidth"), width());
    settings.setValue(QStringLiteral("1.6/WndHeight"), height());
}
