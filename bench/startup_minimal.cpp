// The least a program must do to show a page in Qt WebEngine: start the
// application, create one QWebEngineView, give it the page and end when it
// has loaded. bench_startup measures the editor's start-up against it.
//
//   startup_minimal <file with the page's HTML>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString html = QString::fromUtf8(file.readAll());

    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool ok) {
        QTimer::singleShot(0, qApp, [ok] { QCoreApplication::exit(ok ? 0 : 1); });
    });
    view.setHtml(html);
    view.resize(800, 600);
    view.show();
    return app.exec();
}
