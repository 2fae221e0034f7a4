/*
 * Checks the version line and the About dialog's contents, closing and links without starting a
 * browser. init() swaps AboutDialog::urlOpener for a recorder, so a clicked link ends up in
 * m_opened and m_openSucceeds decides what the dialog is told. Tests that need the dialog or its
 * message box answered arm whenModalShown() first, because the call that opens the window does not
 * return until it is closed. cleanup() drops waits left over and removes the recorder.
 */
#include "app/dialogs/aboutdialog.h"
#include "app/dialogs/aboutinfo.h"
#include "dialogtestsupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

class TestAboutDialog : public QObject
{
    Q_OBJECT

    PrivateConfigHome m_config;
    // Addresses handed to the replaced opener, in order; a duplicate call shows up as a second
    // entry.
    QList<QUrl> m_opened;
    bool m_openSucceeds = true;

private slots:
    void init();
    void cleanup();
    void versionText_data();
    void versionText();
    void showsTitleVersionNoteAndPictures();
    void closeButtonCloses_data();
    void closeButtonCloses();
    void linksOpenTheirAddress_data();
    void linksOpenTheirAddress();
    void failedOpenIsReported();
};

void TestAboutDialog::init()
{
    m_opened.clear();
    m_openSucceeds = true;
    // urlOpener is static and the lambda holds this, so it is set afresh for each test row and
    // taken away again in cleanup().
    AboutDialog::urlOpener = [this](const QUrl &url) {
        m_opened << url;
        return m_openSucceeds;
    };
}

void TestAboutDialog::cleanup()
{
    // Runs after a failed test too, so a wait whose callback refers to that test's locals cannot
    // fire during the next one.
    cancelModalWaits();
    AboutDialog::urlOpener = nullptr;
}

void TestAboutDialog::versionText_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("line");
    // The third part is dropped: "1.6.0" becomes "1.6", while versions with one or two parts stay
    // as they are.
    QTest::newRow("three parts") << "1.6.0"
                                 << "20240517"
                                 << "Version 1.6 (build 20240517)";
    QTest::newRow("two parts") << "1.6"
                               << "7"
                               << "Version 1.6 (build 7)";
    QTest::newRow("one part") << "2"
                              << "7"
                              << "Version 2 (build 7)";
}

void TestAboutDialog::versionText()
{
    QFETCH(QString, full);
    QFETCH(QString, build);
    QFETCH(QString, line);
    QCOMPARE(AboutInfo::versionLine(full, build), line);
}

void TestAboutDialog::showsTitleVersionNoteAndPictures()
{
    AboutDialog form;
    QCOMPARE(form.objectName(), QStringLiteral("AboutDialog"));
    QVERIFY(form.isModal());
    auto text = [&form](const char *name) {
        auto *label = form.findChild<QLabel *>(QLatin1String(name));
        // A missing label yields a readable text instead of a null access, so the comparison fails
        // with the label's name.
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    };
    QCOMPARE(text("ProductTitleLabel"), QStringLiteral("Tervan Dravik Dev Tools"));
    const QString version = text("VersionLabel");
    QVERIFY2(version.startsWith(QStringLiteral("Version 1.6 (build ")), qPrintable(version));
    // An empty build number would be contained in any version text, so it is ruled out before the
    // contains() check.
    QVERIFY(!AboutInfo::buildNumber().isEmpty());
    QVERIFY(version.contains(AboutInfo::buildNumber()));
    QVERIFY(text("FreewareLabel").contains(QStringLiteral("freeware")));

    for (const char *name : {"EmblemImage", "GameWindowImage"}) {
        auto *picture = form.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(picture, name);
        const QImage image = picture->pixmap().toImage();
        QVERIFY(!image.isNull());
        // Drawn, not blank: more than a handful of colours.
        QSet<QRgb> colours;
        // Looks at every third pixel in both directions, which is enough to count colours and
        // quicker than a full scan.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 8, name);
    }

    for (const auto &[name, caption] :
         {std::pair{"HomePageLink", "Home page"}, std::pair{"DownloadsLink", "Downloads"}}) {
        auto *link = form.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(link, name);
        QCOMPARE(link->text(), QLatin1String(caption));
        QVERIFY(link->font().underline());
    }

    auto *close = form.findChild<QPushButton *>(QStringLiteral("CloseButton"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(close->isDefault());
}

void TestAboutDialog::closeButtonCloses_data()
{
    QTest::addColumn<int>("how"); // 0 click Close, 1 Escape, 2 Enter
    QTest::newRow("Close button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("Enter") << 2;
}

void TestAboutDialog::closeButtonCloses()
{
    QFETCH(int, how);
    AboutDialog form;
    bool wasShown = false;
    // Capturing locals by reference works because exec() keeps this function alive until the
    // dialog closes. wasShown proves that the callback ran on this very dialog.
    whenModalShown([&](QWidget *modal) {
        wasShown = modal == &form;
        if (how == 0)
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
        else
            QTest::keyClick(modal, how == 1 ? Qt::Key_Escape : Qt::Key_Return);
    });
    form.exec();
    QVERIFY(wasShown);
    QVERIFY(!form.isVisible());
    // Closing, by whichever way, must not open a link.
    QVERIFY(m_opened.isEmpty());
}

void TestAboutDialog::linksOpenTheirAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("home page") << "HomePageLink" << QUrl(QLatin1String(AboutInfo::kHomePageUrl)) << false;
    QTest::newRow("downloads") << "DownloadsLink" << QUrl(QLatin1String(AboutInfo::kDownloadsUrl)) << false;
    QTest::newRow("downloads, Space key")
        << "DownloadsLink" << QUrl(QLatin1String(AboutInfo::kDownloadsUrl)) << true;
}

void TestAboutDialog::linksOpenTheirAddress()
{
    QFETCH(QString, link);
    QFETCH(QUrl, url);
    QFETCH(bool, byKey);
    AboutDialog form;
    // show() returns at once, unlike exec(), so the link can be used directly from the test.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *label = form.findChild<QLabel *>(link);
    QVERIFY(label);
    if (byKey) {
        // The key is sent to the label itself, which checks that a link also works without the
        // mouse.
        label->setFocus();
        QTest::keyClick(label, Qt::Key_Space);
    } else {
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    // Comparing the whole list demands exactly one call with exactly this address.
    QCOMPARE(m_opened, QList<QUrl>{url});
    QVERIFY(form.isVisible());
}

void TestAboutDialog::failedOpenIsReported()
{
    m_openSucceeds = false;
    AboutDialog form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString message;
    // Armed before the click, since message is read right after it: the box has to appear and be
    // accepted while the click is still being handled.
    whenModalShown([&message](QWidget *box) {
        if (auto *mb = qobject_cast<QMessageBox *>(box)) {
            message = mb->text();
            mb->accept();
        }
    });
    QTest::mouseClick(form.findChild<QLabel *>(QStringLiteral("HomePageLink")), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    // The message must name the address, so the user can still open it by hand.
    QVERIFY2(message.contains(QLatin1String(AboutInfo::kHomePageUrl)), qPrintable(message));
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
