#pragma once

// Support for tests of the main window: a main() that gives the test its own
// settings and program folder before the application exists, and helpers that
// answer modal dialogs.
#include "common/programfolder.h"
#include "preview/previewhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace AppTest {

// The text of the last modal dialog a handler saw.
inline QString &lastDialogText()
{
    static QString text;
    return text;
}

// Dialogs already answered, so that two waiting answers never take the same.
inline QList<QPointer<QWidget>> &answeredDialogs()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// Answers the next modal dialog of type Dialog with handler, from a timer,
// while the code under test runs its modal loop. Call before the code that
// opens it. Gives up after timeoutMs.
template <typename Dialog = QWidget>
inline void answerNext(std::function<void(Dialog *)> handler, int timeoutMs = 60000)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, handler, timeoutMs] {
        auto *modal = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (modal && answeredDialogs().contains(QPointer<QWidget>(modal)))
            modal = nullptr;
        if (!modal && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        answeredDialogs().append(QPointer<QWidget>(modal));
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            lastDialogText() = box->text();
        handler(modal);
    });
    timer->start();
}

inline void answerNextModal(std::function<void(QWidget *)> handler, int timeoutMs = 60000)
{
    answerNext<QWidget>(std::move(handler), timeoutMs);
}

// Answers the next message box by clicking its button with the given role.
inline void clickMessageBoxButton(QMessageBox::StandardButton which)
{
    answerNext<QMessageBox>([which](QMessageBox *box) {
        if (box->button(which))
            box->button(which)->click();
        else
            box->reject();
    });
}

// Clicks the button of the next message box whose text contains caption.
inline void clickMessageBoxButton(const QString &caption)
{
    answerNext<QMessageBox>([caption](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons()) {
            if (b->text().remove(QLatin1Char('&')).contains(caption)) {
                b->click();
                return;
            }
        }
        box->reject();
    });
}

// A program folder of the test's own, with the repository's pictures.
inline QString makeProgramFolder(QTemporaryDir &dir)
{
    QFile::link(QStringLiteral(DRAVIK_ASSETS_DIR "/img"), dir.filePath(QStringLiteral("img")));
    QFile::link(QStringLiteral(DRAVIK_ASSETS_DIR "/frames"), dir.filePath(QStringLiteral("frames")));
    return dir.path() + QLatin1Char('/');
}

} // namespace AppTest

#define DRAVIK_APP_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char **argv)                                                                         \
    {                                                                                                       \
        QTemporaryDir config;                                                                               \
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());                                                 \
        if (::geteuid() == 0)                                                                               \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                    \
        PreviewHost::registerSchemes();                                                                     \
        QApplication app(argc, argv);                                                                       \
        QApplication::setOrganizationName(QStringLiteral("Quenfield"));                                     \
        QApplication::setApplicationName(QStringLiteral("DRAVIK Dev Tools"));                               \
        QTemporaryDir programFolder;                                                                        \
        ProgramFolder::setPath(AppTest::makeProgramFolder(programFolder));                                  \
        TestClass test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                          \
        return QTest::qExec(&test, argc, argv);                                                             \
    }
