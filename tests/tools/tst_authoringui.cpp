/*
 * Drives the image gallery, the multisell window, the colour button and the link window through
 * their own widgets, looked up by object name, and compares what they produce with exact text.
 * Tags for the editor end up in a FakeEditorHost, which records the inserted strings and counts
 * focus requests. Every test builds its own window, so what the tests share is the folder of small
 * pictures written by initTestCase() and the program folder path that points at it. That path has
 * to be set before a gallery is built, and main() has to prepare the environment before the
 * application object exists.
 */
#include "fakeeditorhost.h"

#include "client/clientfiles.h"
#include "common/programfolder.h"
#include "testclientfolder.h"
#include "tools/clienttexturemodel.h"
#include "tools/colourtoolbutton.h"
#include "tools/gallerypage.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisell.h"
#include "tools/multisellwindow.h"
#include "tools/thumbnailmodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QtTest>

#include <functional>

// Qt Test finds the private slots by name and runs them in the order declared here. A new test
// needs only a slot; helpers stay outside the slots section so that they are not run as tests.
class TestAuthoringUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last. If
    // a check fails in here, the tests are not run.
    void initTestCase();
    void cleanupTestCase();

    void galleryStartsOnRootLibrary();
    void galleryOpensCentredOnScreen();
    void galleryInsertsSelectedThumbnail();
    void galleryInsertWithOptions();
    void galleryLibrarySwitchClearsSelection();
    void galleryTypedLibraryKeepsThumbnails();
    void galleryFindListSelectsThumbnail();
    void galleryFindFiltersAsYouType();
    void galleryMovesOutFromUnderWindowsAbove();
    void galleryCustomFolderPage();
    void galleryShippedTextures();
    void galleryClientPage();
    void galleryContextMenuInserts();
    void galleryTranslucentWhileInactive();

    void multisellProcess();
    void multisellClearAsks();
    void multisellPasteFromClipboard();
    void multisellIngredientFields();
    void multisellCancelAndHelp();

    void colourButton();
    void linkWindowCancelCloses();
    // Paired by its name with linkWindowInserts(), which runs once for each row added here.
    void linkWindowInserts_data();
    void linkWindowInserts();

private:
    // Ends with a slash, so callers append relative names such as icon/a.png.png directly.
    QString imgPath() const { return m_dir.path() + QStringLiteral("/img/"); }
    static void savePicture(const QString &path, int width, int height, const char *format = nullptr);
    // The default name is the list of the library page. The custom and client pages have lists of
    // their own, so tests of those pages must pass the name.
    static QListView *viewOf(QWidget *form, const char *name = "libraryThumbnails");
    static void clickThumbnail(QListView *view, int row);

    // Holds the pictures for the whole run. The folder is deleted with the test object, so the
    // program folder may point into it only while this object lives.
    QTemporaryDir m_dir;
};

void TestAuthoringUi::savePicture(const QString &path, int width, int height, const char *format)
{
    // The whole image is one colour; the tests tell pictures apart by name and by size.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x60, 0x30));
    // A failed QVERIFY leaves only this helper: the failure is recorded, but the calling function
    // carries on with its next line.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // With a null format QImage takes the format from the file's suffix; a given format wins over
    // the suffix.
    QVERIFY(image.save(path, format));
}

QListView *TestAuthoringUi::viewOf(QWidget *form, const char *name)
{
    // Searches the whole tree of children and gives null when no list has that name.
    return form->findChild<QListView *>(QString::fromLatin1(name));
}

void TestAuthoringUi::clickThumbnail(QListView *view, int row)
{
    // The rectangle is in viewport coordinates, so the click must go to the viewport and not to
    // the view itself. The row must be laid out and not hidden, or the rectangle is empty and the
    // click misses.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestAuthoringUi::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Lower-case folders, as the textures ship.
    savePicture(imgPath() + QStringLiteral("br_cashtex.Name.png"), 32, 32);
    // The sizes differ between most pictures, so the width and height in an inserted tag show
    // which file was read: 8 by 8 can only be Alpha.
    savePicture(imgPath() + QStringLiteral("Alpha.png"), 8, 8);
    savePicture(imgPath() + QStringLiteral("icon/skill4300.png"), 32, 32);
    // The base name itself ends in .png: removing one suffix from a.png.png leaves a.png, removing
    // two would leave a.
    savePicture(imgPath() + QStringLiteral("icon/a.png.png"), 20, 10);
    savePicture(imgPath() + QStringLiteral("icon/Weapon_Bow02.png"), 1, 3);
    // The upper-case suffix checks that pictures are found whatever the case of their suffix, and
    // that this one stays in the inserted name.
    savePicture(imgPath() + QStringLiteral("icon/armor.BMP"), 24, 12, "BMP");
    savePicture(imgPath() + QStringLiteral("l2ui/SquareWhite.png"), 16, 16);
    savePicture(imgPath() + QStringLiteral("l2ui/bbs_folder.png"), 15, 13);
    // Real PNG data under a .txt name. The library must leave it out, which shows that files are
    // chosen by suffix and not by content.
    savePicture(imgPath() + QStringLiteral("l2ui/notes.txt"), 1, 1, "PNG");
    // The path is given with its closing slash, and the img folder lies directly below it.
    ProgramFolder::setPath(m_dir.path() + QLatin1Char('/'));
}

void TestAuthoringUi::cleanupTestCase()
{
    // Lets go of the path into m_dir, whose folder disappears with the test object.
    ProgramFolder::setPath(QString());
}

void TestAuthoringUi::galleryStartsOnRootLibrary()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    QCOMPARE(form.objectName(), QStringLiteral("ImageGallery"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Insert image..."));
    QCOMPARE(form.findChild<QComboBox *>(QStringLiteral("libraryList"))->currentText(),
             QStringLiteral("(root)"));
    // The window is never shown in this test, so the list must already be filled when the
    // constructor returns. Only the two pictures directly in img count; those in icon and l2ui
    // belong to other libraries.
    QListView *view = viewOf(&form);
    QCOMPARE(view->model()->rowCount(), 2);
    // Alphabetical ignoring case: Alpha before br_cashtex.
    QCOMPARE(view->model()->index(0, 0).data(ThumbnailModel::FileNameRole).toString(),
             QStringLiteral("Alpha.png"));
    // Only the last suffix is dropped for the tool tip: br_cashtex.Name.png becomes
    // br_cashtex.Name, its inner dot kept.
    QCOMPARE(view->model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("br_cashtex.Name"));
    // The find list offers the same names in the same order as the thumbnails, without suffix.
    auto *find = form.findChild<QComboBox *>(QStringLiteral("libraryFind"));
    QCOMPARE(find->count(), 2);
    QCOMPARE(find->itemText(1), QStringLiteral("br_cashtex.Name"));
    QCOMPARE(form.lastImage(), QString());
}

// Centred on the screen when first shown; moved by the user, it stays there.
void TestAuthoringUi::galleryOpensCentredOnScreen()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Along each axis where the window fits the screen (a platform may keep
    // a larger window from reaching past the screen's edge).
    const QRect frame = form.frameGeometry();
    // This is the whole screen, including space that a task bar may take, and not the smaller
    // available area.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres are whole pixels, so an odd and an even width can round to centres one pixel apart;
    // hence the tolerance of 1.
    if (frame.width() <= screen.width())
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
    if (frame.height() <= screen.height())
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    // Hiding and showing again is what a user does between two uses. The second showWindow() must
    // not centre the window a second time.
    form.hide();
    form.move(12, 34);
    form.showWindow();
    QCOMPARE(form.pos(), QPoint(12, 34));
}

void TestAuthoringUi::galleryInsertsSelectedThumbnail()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *insert = form.findChild<QPushButton *>(QStringLiteral("insertButton"));
    // The QTRY checks keep the event loop running until the condition holds or time runs out, so
    // the button may follow the selection a little later than the click.
    QTRY_VERIFY(!insert->isEnabled());

    // Nothing selected: a double click or Insert inserts nothing.
    form.simpleInsert();
    QVERIFY(host.inserted.isEmpty());

    QListView *view = viewOf(&form);
    clickThumbnail(view, 1);
    QTRY_VERIFY(insert->isEnabled());
    QTRY_VERIFY(form.findChild<QLabel *>(QStringLiteral("libraryPreview"))->isVisible());
    // imgPath() ends in a slash; cleanPath() removes it before the next one is added, so the
    // expected path has no double slash.
    QCOMPARE(form.lastImage(), QDir::cleanPath(imgPath()) + QStringLiteral("/br_cashtex.Name.png"));
    QCOMPARE(form.findChild<QSpinBox *>(QStringLiteral("libraryWidth"))->value(), 32);

    // The tag carries the picture's own size, here 32 by 32, and ends with a carriage return while
    // the next-line option is on.
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(host.inserted,
             QStringList{QStringLiteral("<img src=\"br_cashtex.Name\" width=32 height=32>\r")});
    QCOMPARE(host.focusCount, 1);

    // A double click on a thumbnail inserts it too.
    const QRect rect = view->visualRect(view->model()->index(0, 0));
    // The first click selects row 0 and must insert nothing; the double click then inserts once.
    // Together with the earlier Insert that makes two entries, so a third would mean a click was
    // counted twice.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(host.inserted.size(), 2);
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"Alpha\" width=8 height=8>\r"));
}

void TestAuthoringUi::galleryInsertWithOptions()
{
    FakeEditorHost host;
    // Has to be set before the first insertion, as the focus check below depends on it: with a
    // visible host an insertion asks for focus once, with a hidden one not at all.
    host.visible = false;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *library = form.findChild<QComboBox *>(QStringLiteral("libraryList"));
    // findText() gives -1 for a missing library, which would clear the box; the row count checked
    // below would then be wrong.
    library->setCurrentIndex(library->findText(QStringLiteral("icon")));
    QListView *view = viewOf(&form);
    QCOMPARE(view->model()->rowCount(), 4);
    // Order ignores case: a.png.png, armor.BMP, skill4300.png, Weapon_Bow02.png.
    QCOMPARE(view->model()->index(1, 0).data(ThumbnailModel::FileNameRole).toString(),
             QStringLiteral("armor.BMP"));

    auto *center = form.findChild<QAbstractButton *>(QStringLiteral("libraryCenter"));
    auto *appendEnd = form.findChild<QAbstractButton *>(QStringLiteral("libraryAppendEnd"));
    auto *endText = form.findChild<QComboBox *>(QStringLiteral("libraryEndText"));
    auto *customSize = form.findChild<QAbstractButton *>(QStringLiteral("libraryCustomSize"));
    auto *width = form.findChild<QSpinBox *>(QStringLiteral("libraryWidth"));
    auto *height = form.findChild<QSpinBox *>(QStringLiteral("libraryHeight"));
    // The text to append and the two size fields stay disabled until their check boxes are on.
    QVERIFY(!endText->isEnabled());
    QVERIFY(!width->isEnabled());
    QTRY_COMPARE(endText->currentText(), QStringLiteral("<br1>"));

    // These clicks toggle. The same two buttons are clicked again further down to switch the
    // options off.
    center->click();
    appendEnd->click();
    QTRY_VERIFY(endText->isEnabled());
    clickThumbnail(view, 2); // skill4300.png
    QTRY_COMPARE(width->value(), 32);
    // Traced: the image tag is built first, center tags go around it, the end text follows the
    // closing center tag, and the carriage return comes last.
    form.simpleInsert();
    QCOMPARE(host.inserted.last(),
             QStringLiteral("<center><img src=\"icon.skill4300\" width=32 height=32></center><br1>\r"));
    QCOMPARE(host.focusCount, 0); // main window hidden: focus stays

    // Custom sizes exactly as typed; BMP keeps its extension in the name.
    customSize->click();
    QVERIFY(width->isEnabled() && height->isEnabled());
    // The numbers are typed, not set, so that the text path of the fields is tested. The picture
    // chosen next is 24 by 12, so 265 and 1 in the tag can only come from the fields.
    width->clear();
    QTest::keyClicks(width, QStringLiteral("265"));
    height->clear();
    QTest::keyClicks(height, QStringLiteral("1"));
    // Switches centring and the end text off again, so the next tag stands bare.
    center->click();
    appendEnd->click();
    // This option starts switched on, as the carriage return in the earlier tag shows. The click
    // turns it off, so the last expected tag has no line end.
    form.findChild<QAbstractButton *>(QStringLiteral("libraryNextLine"))->click();
    clickThumbnail(view, 1);
    QTRY_VERIFY(form.lastImage().endsWith(QStringLiteral("armor.BMP")));
    QCOMPARE(width->text(), QStringLiteral("265")); // not overwritten while custom size is on
    form.simpleInsert();
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"icon.armor.BMP\" width=265 height=1>"));
    // One row has two names: the tag says icon.armor.BMP, while the tool tip drops the suffix and
    // says icon.armor.
    QCOMPARE(view->model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("icon.armor"));
}

void TestAuthoringUi::galleryLibrarySwitchClearsSelection()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *insert = form.findChild<QPushButton *>(QStringLiteral("insertButton"));
    auto *library = form.findChild<QComboBox *>(QStringLiteral("libraryList"));
    QListView *view = viewOf(&form);
    // A thumbnail is selected first so that the switch of library has a selection to clear.
    clickThumbnail(view, 0);
    QTRY_VERIFY(insert->isEnabled());

    // "L2UI" finds the lower-case folder l2ui; only pictures are listed.
    library->setCurrentIndex(library->findText(QStringLiteral("L2UI")));
    // Two rows from three files: notes.txt is not listed.
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(form.libraryPage()->selectedIndex(), -1);
    QTRY_VERIFY(!insert->isEnabled());
    QTRY_VERIFY(!form.findChild<QLabel *>(QStringLiteral("libraryPreview"))->isVisible());
    // The package name is written as the library box spells it, L2UI, and not as the folder on
    // disk does. Ignoring case, bbs_folder comes before SquareWhite, which puts the latter in row
    // 1.
    QCOMPARE(view->model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("L2UI.SquareWhite"));

    clickThumbnail(view, 1);
    QTRY_VERIFY(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"L2UI.SquareWhite\" width=16 height=16>\r"));
}

void TestAuthoringUi::galleryTypedLibraryKeepsThumbnails()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *library = form.findChild<QComboBox *>(QStringLiteral("libraryList"));
    QListView *view = viewOf(&form);
    library->lineEdit()->clear();
    // The letters arrive one at a time. I, IC and ICO match no folder; the whole word brings in
    // the four pictures.
    QTest::keyClicks(library->lineEdit(), QStringLiteral("ICON"));
    QCOMPARE(view->model()->rowCount(), 4); // "ICON" found the folder icon
    clickThumbnail(view, 2);
    QTRY_VERIFY(form.lastImage().endsWith(QStringLiteral("icon/skill4300.png")));

    QTest::keyClicks(library->lineEdit(), QStringLiteral("X")); // "ICONX": no such folder
    QCOMPARE(view->model()->rowCount(), 4);
    QCOMPARE(form.libraryPage()->selectedIndex(), 2);
    // The picture and its size still come from the folder last found, but the package name comes
    // from the text in the box. So skill4300 out of icon is inserted as ICONX.skill4300.
    form.simpleInsert();
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"ICONX.skill4300\" width=32 height=32>\r"));
}

void TestAuthoringUi::galleryFindListSelectsThumbnail()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    auto *library = form.findChild<QComboBox *>(QStringLiteral("libraryList"));
    library->setCurrentIndex(library->findText(QStringLiteral("icon")));
    auto *find = form.findChild<QComboBox *>(QStringLiteral("libraryFind"));
    QCOMPARE(find->count(), 4);
    QCOMPARE(find->lineEdit()->placeholderText(), QStringLiteral("(enter name to find...)"));
    const int row = find->findText(QStringLiteral("skill4300"));
    QVERIFY(row >= 0);
    find->setCurrentIndex(row);
    // Setting the index from code does not send activated(), which Qt keeps for a choice made by
    // the user, so the test sends it itself.
    Q_EMIT find->activated(row);
    QCOMPARE(form.libraryPage()->selectedIndex(), 2);
    // The lower-case text must find Weapon_Bow02, so the search by name ignores case.
    find->lineEdit()->setText(QStringLiteral("weapon_bow02"));
    QTest::keyClick(find->lineEdit(), Qt::Key_Return);
    QCOMPARE(form.libraryPage()->selectedIndex(), 3);
}

// Typing in "Find & filtering" shows only the thumbnails whose name holds
// the text; Enter selects the first of them.
void TestAuthoringUi::galleryFindFiltersAsYouType()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *library = form.findChild<QComboBox *>(QStringLiteral("libraryList"));
    library->setCurrentIndex(library->findText(QStringLiteral("icon")));
    QListView *view = viewOf(&form);
    auto *find = form.findChild<QComboBox *>(QStringLiteral("libraryFind"));
    // Asks the view which rows are hidden. On this page filtering leaves the model alone, so row
    // numbers mean the same pictures before and after: row 3 stays Weapon_Bow02 even when row 2 is
    // hidden.
    const auto shown = [view] {
        QList<int> rows;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (!view->isRowHidden(row))
                rows << row;
        }
        return rows;
    };
    QCOMPARE(shown(), (QList<int>{0, 1, 2, 3}));
    find->lineEdit()->setFocus();
    QTest::keyClick(find->lineEdit(), 'A');
    QCOMPARE(shown(), (QList<int>{0, 1, 3})); // a.png, armor, Weapon_Bow02
    // The field now holds Ar. Of the four names only armor contains it; a.png and Weapon_Bow02
    // have an a but no r after it.
    QTest::keyClick(find->lineEdit(), 'r');
    QCOMPARE(shown(), QList<int>{1});
    // Typing only filters; the selection waits for Enter.
    QCOMPARE(form.libraryPage()->selectedIndex(), -1);
    QTest::keyClick(find->lineEdit(), Qt::Key_Return);
    QCOMPARE(form.libraryPage()->selectedIndex(), 1);
    // A hidden row has an empty rectangle, so this shows that the selected thumbnail is really
    // laid out.
    QVERIFY(!view->visualRect(view->model()->index(1, 0)).isEmpty());

    // A filter that hides the selected thumbnail clears the selection.
    find->lineEdit()->selectAll();
    // With the old text selected, the typed word replaces it; otherwise the filter would become
    // Arskill and match nothing.
    QTest::keyClicks(find->lineEdit(), QStringLiteral("skill"));
    QCOMPARE(shown(), QList<int>{2});
    QCOMPARE(form.libraryPage()->selectedIndex(), -1);
    // Emptied, it shows them all; another library starts unfiltered.
    find->lineEdit()->clear();
    QCOMPARE(shown(), (QList<int>{0, 1, 2, 3}));
    // Neither picture in L2UI contains bow, so both rows would be hidden if this filter survived
    // the change of library.
    QTest::keyClicks(find->lineEdit(), QStringLiteral("bow"));
    library->setCurrentIndex(library->findText(QStringLiteral("L2UI")));
    QCOMPARE(shown(), (QList<int>{0, 1}));
    QCOMPARE(find->currentText(), QString());
}

// A window kept above all others (the preview) does not cover the gallery:
// shown, the gallery moves out from under it.
void TestAuthoringUi::galleryMovesOutFromUnderWindowsAbove()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A window without a parent and with the stay-on-top flag stands in for the preview.
    QWidget above(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    above.resize(362, 509);
    // On a screen of 1366 by 768 this puts the left edge at 1365 - 64 - 362 = 939 and the top at
    // 767 - 64 - 509 = 194. The screen's centre is near x 682, so a centred gallery more than
    // about 514 pixels wide would reach under this window.
    above.move(screen.right() - 64 - 362, screen.bottom() - 64 - 509);
    above.show();
    QVERIFY(QTest::qWaitForWindowExposed(&above));

    FakeEditorHost host;
    ImageGallery form(&host);
    form.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A precondition of the test and not of the gallery: side by side, the two frames must fit the
    // width of the screen.
    QVERIFY2(form.frameGeometry().width() + above.frameGeometry().width() < screen.width(),
             "the test's screen is too small for both windows");
    QVERIFY(!form.frameGeometry().intersects(above.frameGeometry()));
    QVERIFY(screen.contains(form.frameGeometry()));
    // Its buttons are where the user can click them.
    const auto *insert = form.findChild<QPushButton *>(QStringLiteral("insertButton"));
    // The button's position is relative to its parent, so it is mapped to screen coordinates
    // before it is compared with the other window's frame.
    const QRect button(insert->mapToGlobal(QPoint(0, 0)), insert->size());
    QVERIFY(!button.intersects(above.frameGeometry()));

    // Moved by the user away from it, it stays where it was put.
    form.hide();
    form.move(12, 34);
    form.showWindow();
    QCOMPARE(form.pos(), QPoint(12, 34));
}

void TestAuthoringUi::galleryCustomFolderPage()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The custom page starts on img/icon with the package "icon".
    GalleryPage *page = form.customPage();
    QCOMPARE(page->libraryText(), QStringLiteral("icon"));
    QCOMPARE(page->model()->rowCount(), 4);

    // Folder and package name are separate on this page: the folder decides which pictures are
    // listed, the text only what stands before the dot in the tag.
    page->setCustomFolder(imgPath() + QStringLiteral("l2ui"));
    page->setLibraryText(QStringLiteral("L2UI"));
    QCOMPARE(page->model()->rowCount(), 2);
    // Tab 0 is the library page, 1 the custom folder and 2 the client. The one Insert button
    // serves the page in front, so the tab must be changed before clicking it.
    form.findChild<QTabBar *>(QStringLiteral("tabs"))->setCurrentIndex(1);
    QListView *view = viewOf(&form, "customThumbnails");
    QVERIFY(view->isVisible());
    clickThumbnail(view, 0);
    auto *insert = form.findChild<QPushButton *>(QStringLiteral("insertButton"));
    QTRY_VERIFY(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"L2UI.bbs_folder\" width=15 height=13>\r"));
    QCOMPARE(view->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("L2UI.bbs_folder"));
}

void TestAuthoringUi::galleryShippedTextures()
{
    // Replaces the shared path for this test only. The last line puts the temporary folder back,
    // because later gallery tests expect the small pictures.
    ProgramFolder::setPath(QStringLiteral(DRAVIK_ASSETS_DIR));
    FakeEditorHost host;
    ImageGallery form(&host);
    GalleryPage *page = form.libraryPage();
    page->setLibraryText(QStringLiteral("icon"));
    QVERIFY(page->selectByBaseName(QStringLiteral("skill4300")));
    QCOMPARE(page->insertionText(), QStringLiteral("<img src=\"icon.skill4300\" width=32 height=32>\r"));
    page->setLibraryText(QStringLiteral("L2UI_CT1"));
    // Only a lower bound is checked, so adding textures to this package does not break the test.
    QVERIFY(page->model()->rowCount() >= 2);
    page->setLibraryText(QStringLiteral("(root)"));
    QVERIFY(page->model()->rowCount() >= 1);
    ProgramFolder::setPath(m_dir.path() + QLatin1Char('/'));
}

// The page of the user's client: its packages, those that pages use first;
// thumbnails that arrive from a worker; the find field filters; names are
// inserted as pages write them, with the texture's size.
void TestAuthoringUi::galleryClientPage()
{
    QTemporaryDir client;
    using TestClientFolder::picture;
    // Kept in a variable because the thumbnail is compared with it later.
    const QImage tooltip = picture(16, 12, 2);
    // An entry gives the package, a middle name, the texture and its picture. Pages leave the
    // middle name out: L2UI_CT1, Button and Button_DF become L2UI_CT1.Button_DF.
    QVERIFY(TestClientFolder::write(client.path(), {{"L2UI_CT1", "Button", "Button_DF", picture(40, 20, 1)},
                                                    {"L2UI_CT1", "Windows", "Windows_DF_TooltipBG", tooltip},
                                                    {"L2UI_CT1", "", "Frame_DF", picture(8, 8, 3)},
                                                    {"Interface", "", "Panel", picture(10, 10, 4)}}));
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *tabs = form.findChild<QTabBar *>(QStringLiteral("tabs"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Your client"));
    tabs->setCurrentIndex(2);
    GalleryPage *page = form.clientPage();
    // Without a client the page says where to name one.
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("clientNote"))->isVisible());
    QListView *view = viewOf(&form, "clientThumbnails");
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), 0);

    // The client is set while the page is in front, so the page must fill itself at once without
    // being opened again.
    form.setClient(std::make_shared<const ClientFiles>(client.path()));
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("clientNote"))->isVisible());
    auto *packages = form.findChild<QComboBox *>(QStringLiteral("clientLibraryList"));
    QStringList listed;
    for (int i = 0; i < packages->count(); ++i)
        listed << packages->itemText(i);
    // The headings are items of the box too and count as rows, so the first package sits at index
    // 1. It is the one chosen at the start.
    QCOMPARE(listed, (QStringList{"Packages that pages use", "L2UI_CT1", "Other packages", "Interface"}));
    QCOMPARE(packages->currentText(), QStringLiteral("L2UI_CT1"));
    QCOMPARE(view->model()->rowCount(), 3);
    // The textures were written as Button, Windows, Frame. The rows are sorted by name, so
    // Button_DF is row 0 and Windows_DF_TooltipBG is row 2.
    QCOMPARE(view->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("L2UI_CT1.Button_DF"));

    // The thumbnails come from the worker: the texture on the dark tile.
    ClientTextureModel *model = page->clientModel();
    const QModelIndex second = model->index(2);
    QCOMPARE(model->pageName(2), QStringLiteral("L2UI_CT1.Windows_DF_TooltipBG"));
    // Comparing images also compares their pixel format, so both sides are converted to the same
    // one first.
    const QImage expected = ThumbnailModel::tileFor(tooltip).convertToFormat(QImage::Format_ARGB32);
    // The decoration is asked for anew on each try, because the picture from the worker arrives
    // through the event loop some time after the first request.
    QTRY_COMPARE(
        second.data(Qt::DecorationRole).value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32),
        expected);

    // Typing filters by name; the thumbnail left is inserted by its name.
    auto *find = form.findChild<QComboBox *>(QStringLiteral("clientFind"));
    // Here the model itself shrinks, unlike the library page, where rows are hidden in the view.
    // The texture that was row 2 is therefore row 0 from now on.
    find->setEditText(QStringLiteral("tooltip"));
    QCOMPARE(view->model()->rowCount(), 1);
    clickThumbnail(view, 0);
    auto *insert = form.findChild<QPushButton *>(QStringLiteral("insertButton"));
    QTRY_VERIFY(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(host.inserted.last(),
             QStringLiteral("<img src=\"L2UI_CT1.Windows_DF_TooltipBG\" width=16 height=12>\r"));
    QCOMPARE(form.findChild<QSpinBox *>(QStringLiteral("clientWidth"))->value(), 16);

    // Another package: its textures, the selection gone.
    find->setEditText(QString());
    // The filter was emptied first, since tooltip matches no name in Interface and the single row
    // expected here is Panel.
    packages->setCurrentIndex(packages->findText(QStringLiteral("Interface")));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(page->selectedIndex(), -1);
    QTRY_VERIFY(!insert->isEnabled());
    // The signal is sent directly because a real double click would select the thumbnail on its
    // first press.
    Q_EMIT view->doubleClicked(view->model()->index(0, 0)); // nothing selected: nothing inserted
    QCOMPARE(host.inserted.size(), 1);
    clickThumbnail(view, 0);
    Q_EMIT view->doubleClicked(view->model()->index(0, 0));
    QCOMPARE(host.inserted.last(), QStringLiteral("<img src=\"Interface.Panel\" width=10 height=10>\r"));
}

void TestAuthoringUi::galleryContextMenuInserts()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListView *view = viewOf(&form);
    QCOMPARE(form.libraryPage()->selectedIndex(), -1);
    QString defaultEntry;
    // The menu runs modally: choose its default entry once it is open.
    QTimer::singleShot(50, [&] {
        // Runs inside the menu's own event loop, so the timer has to be started before the event
        // below opens the menu.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The text is copied out now, while the menu is known to exist.
        defaultEntry = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        menu->defaultAction()->trigger();
        // Closing the menu ends its loop and lets sendEvent() below return.
        menu->close();
    });
    // A right click selects the thumbnail under the mouse before the menu opens.
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    // Carries the point twice: in viewport coordinates to find the thumbnail, and in screen
    // coordinates to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(defaultEntry, QStringLiteral("Simple Insert"));
    QCOMPARE(form.libraryPage()->selectedIndex(), 1);
    QCOMPARE(host.inserted,
             QStringList{QStringLiteral("<img src=\"br_cashtex.Name\" width=32 height=32>\r")});
}

void TestAuthoringUi::galleryTranslucentWhileInactive()
{
    FakeEditorHost host;
    ImageGallery form(&host);
    form.show();
    // Sent by hand, so the test does not depend on another window taking the focus. The same event
    // is sent twice with the setting changed between, so the setting must be read at each event
    // and not once at the start.
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &deactivated);
    QCOMPARE(form.windowOpacity(), 1.0); // setting off: stays opaque
    host.transparent = true;
    QApplication::sendEvent(&form, &deactivated);
    // 220 / 255 is about 0.863. The margin of 0.01 leaves room for rounding to one of 255 steps,
    // which are about 0.004 wide.
    QVERIFY(qAbs(form.windowOpacity() - 220.0 / 255.0) < 0.01);
    form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    QVERIFY(!form.isVisible());
}

namespace {
// Answers the next modal message box with the given button.
void answerNextMessageBox(QMessageBox::StandardButton button, QString *seenText, QString *seenTitle)
{
    // Must be called before the action that opens the box, because that action blocks until the
    // box is closed. The timer fires inside the box's event loop. Both pointers are written later,
    // so the strings must outlive the call.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // No box is open yet, so it tries again on the next pass of the event loop. It goes on
            // until one appears; call it only when a box is sure to follow.
            answerNextMessageBox(button, seenText, seenTitle);
            return;
        }
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        // The box must have the button asked for, as button() gives null for one it lacks. The
        // click closes the box and lets the blocked caller continue.
        box->button(button)->click();
    });
}
} // namespace

void TestAuthoringUi::multisellProcess()
{
    MultisellWindow form;
    QCOMPARE(form.objectName(), QStringLiteral("MultisellWindow"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Multisell / Shop Make"));
    // Its introduction speaks of itself, not of the image gallery.
    for (const QLabel *label : form.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(QLatin1String("Image tool")), qPrintable(label->text()));
    auto *productionList = form.findChild<QPlainTextEdit *>(QStringLiteral("productionList"));
    auto *output = form.findChild<QPlainTextEdit *>(QStringLiteral("output"));
    auto *process = form.findChild<QToolButton *>(QStringLiteral("processButton"));
    QCOMPARE(productionList->toPlainText(), QStringLiteral("0\n1\n2"));

    // The expected text comes from the list builder itself, so this test checks how the window
    // feeds and shows the list, not the list's contents. The lines are joined by line feeds with
    // one more at the end.
    const QString expected = buildMultisellList({"0", "1", "2"}).join(QLatin1Char('\n')) + QLatin1Char('\n');
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(output->toPlainText(), expected);
    QTest::mouseClick(process, Qt::LeftButton); // replaces, never appends
    QCOMPARE(output->toPlainText(), expected);

    // The closing line feed must not count as a third, empty item: the text gives 7 and 8 only.
    productionList->setPlainText(QStringLiteral("7\n8\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(output->toPlainText(),
             buildMultisellList({"7", "8"}).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestAuthoringUi::multisellClearAsks()
{
    MultisellWindow form;
    form.show();
    auto *productionList = form.findChild<QPlainTextEdit *>(QStringLiteral("productionList"));
    auto *clear = form.findChild<QAction *>(QStringLiteral("clearProductionList"));
    QVERIFY(clear);
    QString text, title;
    // Prepared before the trigger, which does not return until the box is answered.
    answerNextMessageBox(QMessageBox::No, &text, &title);
    clear->trigger();
    QCOMPARE(text, QStringLiteral("Clear current production items list?"));
    QCOMPARE(title, QStringLiteral("Continue?"));
    QCOMPARE(productionList->toPlainText(), QStringLiteral("0\n1\n2"));

    answerNextMessageBox(QMessageBox::Yes, &text, &title);
    clear->trigger();
    QCOMPARE(productionList->toPlainText(), QString());
}

void TestAuthoringUi::multisellPasteFromClipboard()
{
    MultisellWindow form;
    // The text ends in a line feed, and pasting must keep it. The clipboard is shared by the whole
    // application, so the test sets its own text first.
    QApplication::clipboard()->setText(QStringLiteral("57\n1864\n"));
    form.findChild<QAction *>(QStringLiteral("pasteProductionList"))->trigger();
    QCOMPARE(form.findChild<QPlainTextEdit *>(QStringLiteral("productionList"))->toPlainText(),
             QStringLiteral("57\n1864\n"));
}

// The fields below the output give every item's ingredient and the list's
// attributes; their start values give the list the defaults give.
void TestAuthoringUi::multisellIngredientFields()
{
    MultisellWindow form;
    form.show();
    auto *output = form.findChild<QPlainTextEdit *>(QStringLiteral("output"));
    auto *process = form.findChild<QToolButton *>(QStringLiteral("processButton"));
    auto *id = form.findChild<QSpinBox *>(QStringLiteral("ingredientIdSpin"));
    auto *count = form.findChild<QSpinBox *>(QStringLiteral("ingredientCountSpin"));
    auto *enchant = form.findChild<QSpinBox *>(QStringLiteral("enchantLevelSpin"));
    auto *taxes = form.findChild<QCheckBox *>(QStringLiteral("taxesCheck"));
    auto *keep = form.findChild<QCheckBox *>(QStringLiteral("maintainEnchantmentCheck"));
    QVERIFY(id && count && enchant && taxes && keep);
    QVERIFY(taxes->isChecked() && keep->isChecked());
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(output->toPlainText(), buildMultisellList({"0", "1", "2"}).join(u'\n') + u'\n');

    // Typed into the fields as a user does.
    for (const auto &[spin, text] : {std::pair{id, "57"}, std::pair{count, "1500"}, std::pair{enchant, "3"}}) {
        // Selecting the old number makes the typed digits replace it instead of joining it.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(text));
    }
    // Both boxes start checked, so one click on each turns the attribute to false.
    QTest::mouseClick(taxes, Qt::LeftButton);
    QTest::mouseClick(keep, Qt::LeftButton);
    QTest::mouseClick(process, Qt::LeftButton);
    // Lines count from 0, so at(5) is the sixth line. The two ingredient lines checked are ten
    // apart and carry the same values, because the fields apply to the whole list and not to one
    // item.
    const QStringList lines = output->toPlainText().split(u'\n');
    QCOMPARE(lines.at(5), QStringLiteral("<list applyTaxes=\"false\" maintainEnchantment=\"false\">"));
    QCOMPARE(lines.at(9), QStringLiteral("    <ingredient id=\"57\" count=\"1500\" enchant=\"3\"/>"));
    QCOMPARE(lines.at(19), QStringLiteral("    <ingredient id=\"57\" count=\"1500\" enchant=\"3\"/>"));
}

void TestAuthoringUi::multisellCancelAndHelp()
{
    MultisellWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString text, title;
    // The help is a modal box too, so its answer has to be waiting before the button is clicked.
    answerNextMessageBox(QMessageBox::Ok, &text, &title);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("helpButton")), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Multisell / Shop Make"));
    QVERIFY(text.contains(QStringLiteral("Maintain enchantment")));
    QVERIFY(form.isVisible());
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // Hidden, it keeps its lists.
    QCOMPARE(form.findChild<QPlainTextEdit *>(QStringLiteral("productionList"))->toPlainText(),
             QStringLiteral("0\n1\n2"));
}

void TestAuthoringUi::colourButton()
{
    ColourToolButton button;
    QCOMPARE(button.objectName(), QStringLiteral("colourButton"));
    QCOMPARE(button.popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(button.colourValue(), kAutomaticColour);
    // Watches from before the first click, so the counts below cover the button's whole life on
    // screen.
    QSignalSpy clicked(&button, &ColourToolButton::colourClicked);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 18)); // the face, not the arrow
    QCOMPARE(clicked.size(), 1);
    // The first index picks the emission, the second its argument: the signal carries the colour
    // in force at the click.
    QCOMPARE(clicked.at(0).at(0).value<ColourValue>(), kAutomaticColour);

    // Choosing in the palette changes the colour only.
    auto *noColour = button.paletteMenu()->findChild<QAbstractButton *>(QStringLiteral("NoColourButton"));
    QVERIFY(noColour);
    noColour->click();
    QCOMPARE(button.colourValue(), kNoColour);
    // Still the single click on the face: a choice in the palette must not send the signal that
    // applies a colour.
    QCOMPARE(clicked.size(), 1);
    auto swatches = button.paletteMenu()->findChildren<QToolButton *>();
    // The swatches are told apart by their tool tips. The colour code has six hexadecimal digits
    // and no leading mark.
    auto red = std::find_if(swatches.begin(), swatches.end(),
                            [](QToolButton *b) { return b->toolTip() == QStringLiteral("Red"); });
    QVERIFY(red != swatches.end());
    (*red)->click();
    QCOMPARE(colourCode(button.colourValue()), QStringLiteral("FF0000"));
}

void TestAuthoringUi::linkWindowCancelCloses()
{
    // Built without a host, since cancelling inserts nothing.
    LinkWindow form;
    QCOMPARE(form.objectName(), QStringLiteral("LinkWindow"));
    form.show();
    QVERIFY(form.isVisible());
    form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    QVERIFY(!form.isVisible());
}

void TestAuthoringUi::linkWindowInserts_data()
{
    // The values in a row follow the order of these columns, and the types must match those that
    // linkWindowInserts() fetches.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QString>("expected");
    // The kind is the text of the radio button and also the start of the action: bypass -h, a
    // space, then the command.
    QTest::newRow("bypass -h link") << "bypass -h" << false
                                    << "<a action=\"bypass -h npc_%objectId%_Chat 1\" msg=\"Sure?\"><font "
                                       "color=\"LEVEL\">Talk</font></a>";
    QTest::newRow("link") << "link" << false
                          << "<a action=\"link npc_%objectId%_Chat 1\" msg=\"Sure?\"><font "
                             "color=\"LEVEL\">Talk</font></a>";
    // As a button the same input gives no font tag, so the colour LEVEL is left out, and only here
    // do the width 90 and height 25 appear.
    QTest::newRow("button") << "bypass" << true
                            << "<button value=\"Talk\" action=\"bypass npc_%objectId%_Chat 1\" msg=\"Sure?\" "
                               "width=90 height=25 back=\"L2UI_CT1.Button_DF_Down\" fore=\"L2UI_CT1.Button_DF\">";
}

void TestAuthoringUi::linkWindowInserts()
{
    QFETCH(QString, kind);
    QFETCH(bool, button);
    QFETCH(QString, expected);
    FakeEditorHost host;
    LinkWindow window(&host);
    window.showWindow();
    auto *insert = window.findChild<QPushButton *>(QStringLiteral("insertButton"));
    // An insertion needs a command, so the button stays disabled until one is filled in.
    QVERIFY(!insert->isEnabled()); // no command yet
    window.findChild<QLineEdit *>(QStringLiteral("linkText"))->setText(QStringLiteral("Talk"));
    window.findChild<QLineEdit *>(QStringLiteral("linkCommand"))->setText(QStringLiteral("npc_%objectId%_Chat 1"));
    window.findChild<QLineEdit *>(QStringLiteral("linkFontColour"))->setText(QStringLiteral("LEVEL"));
    window.findChild<QLineEdit *>(QStringLiteral("linkMessage"))->setText(QStringLiteral("Sure?"));
    for (auto *radio : window.findChildren<QRadioButton *>()) {
        // The whole text is compared, so bypass does not also pick the button for bypass -h.
        if (radio->text() == kind)
            radio->setChecked(true);
    }
    window.findChild<QCheckBox *>(QStringLiteral("makeItAButton"))->setChecked(button);
    // Set for every row, though the two link rows must ignore both sizes.
    window.findChild<QSpinBox *>(QStringLiteral("buttonWidth"))->setValue(90);
    window.findChild<QSpinBox *>(QStringLiteral("buttonHeight"))->setValue(25);
    QVERIFY(insert->isEnabled());
    insert->click();
    QCOMPARE(host.inserted, QStringList{expected});
    // This window closes once it has inserted, while the gallery stays open for the next picture.
    QVERIFY(!window.isVisible());
    QCOMPARE(host.focusCount, 1);
}

// Written out instead of using Qt's ready-made test main, because the environment must be changed
// before the QApplication is built and reads it.
int main(int argc, char **argv)
{
    // Own settings: never the user's.
    QTemporaryDir config;
    // On Unix, QSettings looks for its files below this folder. The folder lasts until main()
    // returns, so it outlives both the test and the application.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Without a display: a laptop's screen, on which the gallery and the
    // preview beside it both fit.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        // Reached only when the variable is exactly offscreen; a value that brings its own options
        // is left as it is. If the file cannot be opened, the platform's default screen is used.
        QFile screens(config.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly)) {
            screens.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            // Closing writes out what is still buffered, so the file is complete when the platform
            // plugin reads it.
            screens.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
        }
    }
    QApplication app(argc, argv);
    // Built after the application, so it is destroyed before it, and its picture folder goes with
    // it.
    TestAuthoringUi test;
    // The result is the process's exit code: zero when all tests pass, otherwise the number that
    // failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_authoringui.moc"
