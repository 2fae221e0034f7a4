/*
 * Builds a gallery page in one of three kinds and turns the selected picture into the text to
 * insert. The library and custom kinds show a ThumbnailModel directly, while the client kind shows
 * a ClientTextureModel through a filter proxy, so its view rows must be mapped before the texture
 * model is asked. A new library, package or folder drops the selection and then refills the model;
 * for folders, loadEnd then rebuilds the find list and the hints. Changes of selection, model
 * reset and layout all end in updateState, which refreshes the preview and emits stateChanged. The
 * preview is reloaded only when the picture differs from m_lastImage.
 */
#include "gallerypage.h"
#include "boldlabel.h"

#include "casefoldedpath.h"
#include "client/clientfiles.h"
#include "clienttexturemodel.h"
#include "common/programfolder.h"
#include "dialect/texturepackages.h"
#include "thumbnailmodel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>

namespace {
// The object names of a page's controls: the first page's, the custom
// page's ("customX"), and the client page's ("clientX").
QString name(GalleryPage::Kind kind, const char *library, const char *custom)
{
    switch (kind) {
    case GalleryPage::Kind::Library:
        return QString::fromLatin1(library);
    case GalleryPage::Kind::Custom:
        return QString::fromLatin1(custom);
    case GalleryPage::Kind::Client:
        break;
    }
    // The custom name must begin with the six letters "custom", since mid(6) cuts them off
    // whatever they are: "customCustomSize" becomes "clientCustomSize".
    return QStringLiteral("client") + QString::fromLatin1(custom).mid(6);
}

// The folders of the program's own pictures: the top one, then the
// dialect's packages that have one, in name order.
QStringList libraryEntries()
{
    QStringList packages;
    for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
        // A package without a gallery entry has no pictures in the program's own folder, so it is
        // left out of the list.
        if (!package.galleryEntry.isEmpty())
            packages.append(package.galleryEntry);
    }
    std::sort(packages.begin(), packages.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The root entry is put in front after sorting, so it stays first whatever its name. The
    // library page relies on this when it starts with index 0.
    return QStringList{rootLibraryName()} + packages;
}

// The library entry of a folder named for a package: its gallery entry, or
// the name as it is for a package the table does not list.
QString libraryEntryOf(const QString &folderName)
{
    for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
        if (package.galleryEntry.isEmpty())
            continue;
        // The folder is compared without its last character, so a table folder "abc/" matches a
        // directory named "ABC". chopped(1) needs at least one character, so a package with a
        // gallery entry must also have a folder that is not empty.
        if (package.galleryEntry.compare(folderName, Qt::CaseInsensitive) == 0 ||
            QLatin1StringView(package.folder).chopped(1).compare(folderName, Qt::CaseInsensitive) == 0)
            return package.galleryEntry;
    }
    return folderName;
}

// Draws a thumbnail tile with a clear frame around the selected one.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class's painting is not called, so a cell shows only its background and the
        // picture: no caption and no focus rectangle.
        const QPixmap tile = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRect cell = option.rect;
        painter->save();
        // The background goes first and the tile over it, so the highlight is seen as a frame
        // where the tile leaves the cell free. Selection is tested before hovering and wins when
        // both apply.
        if (option.state & QStyle::State_Selected) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 4, 4);
        } else if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Midlight));
            painter->drawRect(cell.adjusted(1, 1, -1, -1));
        }
        // Centres the tile in its cell: one that is 6 pixels narrower than the cell starts 3
        // pixels from its left edge. An empty pixmap draws nothing.
        painter->drawPixmap(cell.x() + (cell.width() - tile.width()) / 2,
                            cell.y() + (cell.height() - tile.height()) / 2, tile);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The same size for all items, as setUniformItemSizes requires, and equal to the view's
        // grid size.
        return {ThumbnailModel::kCellSize, ThumbnailModel::kCellSize};
    }
};

// The thumbnail view selects the thumbnail under the mouse before its
// context menu opens.
class ThumbnailView : public QListView
{
public:
    std::function<void(const QPoint &)> onContextMenu;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A click on empty space leaves the selection as it was, and the menu still opens. The
        // callback runs last, so that its receiver already finds the new selection.
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            setCurrentIndex(index);
        if (onContextMenu)
            onContextMenu(event->globalPos());
    }
};
} // namespace

// The controls are built first, then laid out, then connected to updateState. The library list is
// connected near the end, so that filling it loads nothing; the library and custom pages then
// start their first load themselves, while the client page waits for setClient.
GalleryPage::GalleryPage(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    const bool custom = kind == Kind::Custom;
    const bool client = kind == Kind::Client;
    m_model = new ThumbnailModel(this);

    auto *view = new ThumbnailView;
    view->onContextMenu = [this](const QPoint &pos) { Q_EMIT contextMenuRequested(pos); };
    m_view = view;
    m_view->setObjectName(name(kind, "libraryThumbnails", "customThumbnails"));
    m_view->setViewMode(QListView::IconMode);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setUniformItemSizes(true);
    m_view->setGridSize(QSize(ThumbnailModel::kCellSize, ThumbnailModel::kCellSize));
    m_view->setIconSize(QSize(ThumbnailModel::kCellSize - 6, ThumbnailModel::kCellSize - 6));
    m_view->setSpacing(0);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    if (client) {
        // The proxy stands between the view and the texture model, so a row of the view is a proxy
        // row. clientRow translates it before m_clientModel is asked about it.
        m_clientModel = new ClientTextureModel(this);
        m_clientFilter = new QSortFilterProxyModel(this);
        m_clientFilter->setSourceModel(m_clientModel);
        m_clientFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_view->setModel(m_clientFilter);
    } else {
        m_view->setModel(m_model);
    }
    // A view does not take ownership of its delegate, so the view is also made its parent and
    // deletes it.
    m_view->setItemDelegate(new ThumbnailDelegate(m_view));
    m_view->setMouseTracking(true);
    m_view->setMinimumSize(300, 200);
    connect(m_view, &QListView::doubleClicked, this,
            [this](const QModelIndex &) { Q_EMIT insertRequested(); });
    connect(m_model, &ThumbnailModel::loadFinished, this, &GalleryPage::loadEnd);

    m_find = new QComboBox;
    m_find->setObjectName(name(kind, "libraryFind", "customFind"));
    m_find->setEditable(true);
    m_find->setInsertPolicy(QComboBox::NoInsert);
    m_find->lineEdit()->setPlaceholderText(QStringLiteral("(enter name to find...)"));
    // The text filters as it is typed: no name completed into it.
    m_find->setCompleter(nullptr);
    m_find->setMaxVisibleItems(20);
    // A name picked from the list and Enter in the field both lead to findChosen. On the client
    // page that selects nothing, as typing there already filters through the proxy.
    connect(m_find, &QComboBox::activated, this, [this](int row) { findChosen(m_find->itemText(row)); });
    connect(m_find->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { findChosen(m_find->currentText()); });

    m_library = new QComboBox;
    m_library->setObjectName(name(kind, "libraryList", "customLibraryList"));
    m_library->setMinimumWidth(180);
    if (client) {
        // The client's packages, in two groups under headings (setClient).
        m_library->setModel(new QStandardItemModel(m_library));
        // This list is not editable, unlike the one on the other pages, so only a package in the
        // list can be chosen.
        m_library->setMaxVisibleItems(25);
        m_library->view()->setMinimumWidth(240); // the headings in full
        // Typed text filters the thumbnails.
        connect(m_find, &QComboBox::editTextChanged, m_clientFilter,
                [this](const QString &text) { m_clientFilter->setFilterFixedString(text.trimmed()); });
    } else {
        // Being editable, the list reports each change of its text, so libraryChanged also runs
        // for half-typed names and has to cope with them.
        m_library->setEditable(true);
        m_library->setInsertPolicy(QComboBox::NoInsert);
        m_library->addItems(libraryEntries());
        // Typed text filters the thumbnails; Enter or a chosen name selects one.
        connect(m_find, &QComboBox::editTextChanged, this, &GalleryPage::filterThumbnails);
    }

    // The client's empty NPC chat window with the preview inside it.
    m_chatWindow = new QLabel;
    m_chatWindow->setObjectName(name(kind, "libraryChatWindow", "customChatWindow"));
    m_chatWindow->setFixedSize(358, 451);
    m_chatWindow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QPixmap frame(ProgramFolder::path() + QStringLiteral("frames/npcchat.png"));
    // Without the frame picture the label stays blank but keeps its fixed size, so the layout and
    // the preview's place do not change.
    if (!frame.isNull())
        m_chatWindow->setPixmap(frame);
    m_preview = new QLabel(m_chatWindow);
    m_preview->setObjectName(name(kind, "libraryPreview", "customPreview"));
    // Relative to the chat window label: the preview spans x 31 to 328 and y 58 to 418, inside the
    // label's 358 by 451.
    m_preview->setGeometry(31, 58, 297, 360);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setToolTip(QStringLiteral("(Image preview)"));
    m_preview->hide();

    m_customSize = new QCheckBox(QStringLiteral("Apply custom width/height"));
    m_customSize->setObjectName(name(kind, "libraryCustomSize", "customCustomSize"));
    m_width = new QSpinBox;
    m_width->setObjectName(name(kind, "libraryWidth", "customWidth"));
    m_height = new QSpinBox;
    m_height->setObjectName(name(kind, "libraryHeight", "customHeight"));
    for (QSpinBox *spin : {m_width, m_height}) {
        spin->setRange(0, 99999);
        spin->setEnabled(false);
        spin->setMinimumWidth(64);
    }
    // The fields can be edited only while the box is ticked. Otherwise they just display the size
    // of the picture in the preview.
    connect(m_customSize, &QCheckBox::toggled, this, [this](bool on) {
        m_width->setEnabled(on);
        m_height->setEnabled(on);
    });
    m_center = new QCheckBox(QStringLiteral("<center> image"));
    m_center->setObjectName(name(kind, "libraryCenter", "customCenter"));
    m_appendEnd = new QCheckBox(QStringLiteral("Insert at the end:"));
    m_appendEnd->setObjectName(name(kind, "libraryAppendEnd", "customAppendEnd"));
    m_endText = new QComboBox;
    m_endText->setObjectName(name(kind, "libraryEndText", "customEndText"));
    m_endText->addItems(
        {QStringLiteral("<br1>"), QStringLiteral("<br>"), QStringLiteral("</td>"), QStringLiteral("</a>")});
    m_endText->setCurrentIndex(-1);
    m_endText->setEnabled(false);
    m_endText->setMinimumWidth(80);
    m_nextLine = new QCheckBox(QStringLiteral("Move cursor to next line (editor)"));
    m_nextLine->setObjectName(name(kind, "libraryNextLine", "customNextLine"));
    m_nextLine->setChecked(true);

    // Left: texts, find list, thumbnails and options.
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(boldLabel(client   ? QStringLiteral("Inserting textures of your game client")
                              : custom ? QStringLiteral("Inserting images from gallery/custom collection")
                                       : QStringLiteral("Inserting image (raw)"),
                              2));
    auto *about = new QLabel(
        client   ? QStringLiteral("Every texture of the game client named in Settings > Preview settings, a "
                                    "package at a time. Type in the find field to filter them by name.")
        : custom ? QStringLiteral(
                       "Browse a folder of your own, for example textures extracted from your game client, "
                       "and insert its pictures. The library text is used as the texture package.")
                 : QStringLiteral(
                       "This is the Image tool. You can use it to insert any image available, into your "
                       "document. Use Galleries to make your own galleries."));
    about->setWordWrap(true);
    left->addWidget(about);
    if (client) {
        // Exists on the client page only and is null on the others, so setClient touches it only
        // after checking the kind.
        m_clientNote = new QLabel(QStringLiteral("No game client is named: name its folder in Settings > "
                                                 "Preview settings to browse its textures."));
        m_clientNote->setObjectName(QStringLiteral("clientNote"));
        m_clientNote->setWordWrap(true);
        left->addWidget(m_clientNote);
    }
    if (custom) {
        auto *folderRow = new QHBoxLayout;
        folderRow->addWidget(boldLabel(QStringLiteral("Folder")));
        // Created for the custom page only, which is why setCustomFolder tests the pointer before
        // it writes the path back.
        m_folderEdit = new QLineEdit;
        m_folderEdit->setObjectName(QStringLiteral("CustomFolderEdit"));
        folderRow->addWidget(m_folderEdit, 1);
        auto *browse = new QPushButton(QStringLiteral("Browse..."));
        browse->setObjectName(QStringLiteral("CustomFolderBrowse"));
        folderRow->addWidget(browse);
        left->addLayout(folderRow);
        connect(browse, &QPushButton::clicked, this, &GalleryPage::chooseFolder);
        // The typed path is taken on Enter, not while typing; setCustomFolder ignores one that is
        // not a folder.
        connect(m_folderEdit, &QLineEdit::returnPressed, this,
                [this] { setCustomFolder(m_folderEdit->text()); });
    }
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(boldLabel(QStringLiteral("Find & filtering")));
    findRow->addWidget(m_find, 1);
    left->addLayout(findRow);
    left->addWidget(m_view, 1);

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(8);
    options->setVerticalSpacing(2);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_customSize);
    sizeRow->addSpacing(6);
    sizeRow->addWidget(new QLabel(QStringLiteral("Width")));
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(new QLabel(QStringLiteral("Height")));
    sizeRow->addWidget(m_height);
    sizeRow->addStretch(1);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(m_center);
    tagRow->addSpacing(12);
    tagRow->addWidget(m_appendEnd);
    tagRow->addWidget(m_endText);
    tagRow->addStretch(1);
    options->addLayout(sizeRow, 0, 0);
    options->addLayout(tagRow, 1, 0);
    options->addWidget(m_nextLine, 2, 0);
    left->addLayout(options);

    // Right: library and preview.
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    auto *libraryRow = new QHBoxLayout;
    libraryRow->addStretch(1);
    libraryRow->addWidget(boldLabel(client ? QStringLiteral("Package") : QStringLiteral("Library")));
    libraryRow->addWidget(m_library);
    right->addLayout(libraryRow);
    right->addWidget(boldLabel(QStringLiteral("Image Preview:")));
    right->addWidget(m_chatWindow);
    right->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(10);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // The preview and the options follow the selection, the shown pictures
    // and the options themselves.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &GalleryPage::updateState);
    // A selection model that is reset along with its model emits no selectionChanged, so the reset
    // itself has to refresh the preview and the options.
    connect(m_view->model(), &QAbstractItemModel::modelReset, this, &GalleryPage::updateState);
    connect(m_view->model(), &QAbstractItemModel::layoutChanged, this, &GalleryPage::updateState);
    connect(m_appendEnd, &QCheckBox::toggled, this, &GalleryPage::updateState);
    // Brings the controls into their first consistent state: no selection, a hidden preview and an
    // end text already chosen.
    updateState();

    if (client) {
        connect(m_library, &QComboBox::currentTextChanged, this, &GalleryPage::libraryChanged);
        return;
    }
    connect(m_library, &QComboBox::editTextChanged, this, &GalleryPage::libraryChanged);

    if (custom) {
        // The package is set before the folder is loaded, because loadEnd builds the thumbnails'
        // hints from the library text. At this point the model has no rows, so the change itself
        // does nothing more.
        m_library->setEditText(QStringLiteral("icon"));
        const QString icons = galleryLibraryFolder(ProgramFolder::imgFolder(), QStringLiteral("icon"));
        // Falls back on the whole img folder when there is no icon folder. If that is missing too,
        // setCustomFolder returns and the page stays empty.
        setCustomFolder(icons.isEmpty() ? ProgramFolder::imgFolder() : icons);
    } else {
        m_library->setCurrentIndex(0);
        // Called directly, because addItems has already made the first entry current: setting
        // index 0 again changes no text and sends no signal.
        libraryChanged(m_library->currentText());
    }
}

QString GalleryPage::libraryText() const
{
    return m_library->currentText();
}

void GalleryPage::setLibraryText(const QString &text)
{
    // On the library and custom pages a new text also runs libraryChanged. The client page's list
    // has no edit field, so there the call has no effect.
    m_library->setEditText(text);
}

QString GalleryPage::shownFolder() const
{
    return m_model->folder();
}

void GalleryPage::setCustomFolder(const QString &folder)
{
    // Something that is not an existing folder changes nothing: the folder shown before, its
    // thumbnails and the selection all stay.
    QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return;
    // The trailing '/' is part of the stored path, because showPreview appends the file name to it
    // without adding a separator.
    QString path = QDir::cleanPath(info.absoluteFilePath()) + QLatin1Char('/');
    m_customFolder = path;
    if (m_folderEdit)
        m_folderEdit->setText(QDir::toNativeSeparators(path));
    setSelectedIndex(-1);
    m_view->scrollToTop();
    m_view->horizontalScrollBar()->setValue(0);
    m_model->loadFolder(path);
}

void GalleryPage::setClient(std::shared_ptr<const ClientFiles> client)
{
    // The client model, filter and note exist only on the client page, so on the others the call
    // must end here.
    if (m_kind != Kind::Client)
        return;
    m_clientModel->setClient(client);
    m_clientNote->setVisible(!client);
    // The packages that pages use first, then the client's others.
    auto *packages = static_cast<QStandardItemModel *>(m_library->model());
    // Clearing and refilling the list would report changes of the current text, and libraryChanged
    // would then load packages from a half-built list. The signals stay blocked to the end of the
    // method, which sets the package itself.
    const QSignalBlocker quiet(m_library);
    packages->clear();
    const QStringList all = client ? client->texturePackages() : QStringList();
    QStringList used, others;
    // Splits the packages by whether the dialect's table knows them; each group keeps the order in
    // which the client lists them.
    for (const QString &package : all)
        (Dialect::findTexturePackage(package) ? used : others).append(package);
    auto addGroup = [packages](const QString &heading, const QStringList &names) {
        if (names.isEmpty())
            return;
        auto *title = new QStandardItem(heading);
        // Without flags a heading can be neither chosen nor counted as enabled. The search for the
        // first package below depends on the latter.
        title->setFlags(Qt::NoItemFlags);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        packages->appendRow(title);
        for (const QString &name : names)
            packages->appendRow(new QStandardItem(name));
    };
    addGroup(QStringLiteral("Packages that pages use"), used);
    addGroup(QStringLiteral("Other packages"), others);
    // Adding rows to an empty list makes its first row current, and that is a heading. With one
    // group of two packages, row 0 is the heading and the loop settles on row 1; with no packages
    // the index stays at -1.
    m_library->setCurrentIndex(-1);
    for (int row = 0; row < packages->rowCount(); ++row) {
        if (packages->item(row)->isEnabled()) {
            m_library->setCurrentIndex(row);
            break;
        }
    }
    setSelectedIndex(-1);
    // Another client may hold a different picture under the same name. If the old name were kept,
    // showClientPreview would take the picture for the one already shown and not load it.
    m_lastImage.clear();
    // Stands in for the blocked signal. An empty name is passed when there is no package to show.
    m_clientModel->setPackage(m_library->currentIndex() >= 0 ? m_library->currentText() : QString());
}

int GalleryPage::clientRow(int viewRow) const
{
    // For example, if the filter leaves rows 4 and 9 of the texture model, view row 1 gives 9. A
    // view row that does not exist gives -1.
    return m_clientFilter->mapToSource(m_clientFilter->index(viewRow, 0)).row();
}

void GalleryPage::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Choose a folder of pictures"), m_customFolder);
    // An empty path means that the dialog was cancelled, so both library text and folder stay.
    if (folder.isEmpty())
        return;
    // The folder's name is the usual package of its pictures.
    const QString base = QFileInfo(QDir::cleanPath(folder)).fileName();
    // The text is set before the folder is loaded, so that loadEnd already builds the hints for
    // the new package. The root library's name is kept as it is and not looked up among the
    // packages.
    m_library->setEditText(base == rootLibraryName() ? base : libraryEntryOf(base));
    setCustomFolder(folder);
}

void GalleryPage::libraryChanged(const QString &text)
{
    if (m_kind == Kind::Client) {
        // The selected row belongs to the old package and would point at an unrelated texture, or
        // at none, in the new one.
        setSelectedIndex(-1);
        m_view->scrollToTop();
        m_clientModel->setPackage(text);
        return;
    }
    if (m_kind == Kind::Custom) {
        // Only the package changes; the folder stays.
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_model->setHint(row, textureHintName(text, m_model->fileName(row)));
        return;
    }
    // While a name is being typed, most of its beginnings match no folder. The return below lets
    // the old thumbnails stand until the text names one.
    const QString folder = galleryLibraryFolder(ProgramFolder::imgFolder(), text);
    if (folder.isEmpty())
        return; // no such folder: the thumbnails of the previous one stay
    // Deselecting comes before the model is emptied and refilled, because pictureFolder already
    // follows the new library text and would be joined with a file name from the old folder.
    setSelectedIndex(-1);
    m_view->scrollToTop();
    m_view->horizontalScrollBar()->setValue(0);
    m_model->clear();
    m_model->loadFolder(folder);
}

void GalleryPage::loadEnd()
{
    m_find->setEnabled(false);
    m_find->clear();
    QStringList names;
    const QString library = libraryText();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString file = m_model->fileName(row);
        // The find list holds base names, which are also what filterThumbnails and
        // selectByBaseName compare with.
        names << textureBaseName(file);
        m_model->setHint(row, textureHintName(library, file));
    }
    // Only the find list is sorted, not the thumbnails, so its row numbers do not match theirs.
    // That is why a choice is looked up by name and not by row.
    names.sort(Qt::CaseInsensitive);
    m_find->addItems(names);
    // Adding names to the emptied list makes the first one current and puts it into the field,
    // where it would act as a filter. Index and text are therefore both reset.
    m_find->setCurrentIndex(-1);
    m_find->setEditText(QString());
    // Called directly because an unchanged text sends no signal, and rows hidden by an earlier
    // filter must be shown again.
    filterThumbnails(QString());
    m_find->setEnabled(true);
}

void GalleryPage::filterThumbnails(const QString &typed)
{
    const QString text = typed.trimmed();
    const int selected = selectedIndex();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Spaces around the typed text do not count, and a match may be anywhere in the base name:
        // " ab " keeps "Cabin" visible.
        const bool shown = text.isEmpty() || textureBaseName(m_model->fileName(row)).contains(text, Qt::CaseInsensitive);
        m_view->setRowHidden(row, !shown);
    }
    // A hidden thumbnail must not stay selected, or an insertion would use a picture that the user
    // no longer sees.
    if (selected >= 0 && m_view->isRowHidden(selected))
        setSelectedIndex(-1);
}

int GalleryPage::selectedIndex() const
{
    // Goes by the selection, not by the view's current item. The result is a row of the view's
    // model, so on the client page it needs clientRow before it is used with the texture model.
    const QModelIndexList rows = m_view->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void GalleryPage::setSelectedIndex(int row)
{
    // A row outside the model, such as -1, means no selection. The current item is dropped as
    // well, so that it does not linger on the old row.
    if (row < 0 || row >= m_view->model()->rowCount()) {
        m_view->selectionModel()->clearSelection();
        m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = m_view->model()->index(row, 0);
    // Selecting the row that is already selected changes nothing, so no selectionChanged follows
    // and updateState does not run.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

bool GalleryPage::selectByBaseName(const QString &name)
{
    if (name.isEmpty() || m_kind == Kind::Client)
        return false;
    // Remembers the first partial match while the search for an exact one goes on. With "sword_a"
    // in row 0 and "sword" in row 1, looking for "sword" selects row 1; without row 1 it would
    // select row 0.
    int contains = -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString base = textureBaseName(m_model->fileName(row));
        if (base.compare(name, Qt::CaseInsensitive) == 0) {
            setSelectedIndex(row);
            return true;
        }
        if (contains < 0 && base.contains(name, Qt::CaseInsensitive))
            contains = row;
    }
    if (contains < 0)
        return false;
    setSelectedIndex(contains);
    return true;
}

void GalleryPage::findChosen(const QString &text)
{
    selectByBaseName(text);
}

QString GalleryPage::pictureFolder() const
{
    // The custom page's library text is only a package name and says nothing about where its files
    // are.
    if (m_kind == Kind::Custom)
        return m_customFolder;
    const QString library = libraryText();
    const QString folder = galleryLibraryFolder(ProgramFolder::imgFolder(), library);
    if (!folder.isEmpty())
        return folder;
    // A typed library that names no folder: its pictures cannot be found.
    return ProgramFolder::imgFolder() +
           (library == rootLibraryName() ? QString() : library + QLatin1Char('/'));
}

void GalleryPage::updateState()
{
    m_endText->setEnabled(m_appendEnd->isChecked());
    // With no entry current the first one, "<br1>", is taken, so the end text has a value before
    // the user has chosen one.
    if (m_endText->currentIndex() < 0)
        m_endText->setCurrentIndex(0);
    const int row = selectedIndex();
    // Hiding the preview leaves its pixmap and m_lastImage alone, so selecting the same picture
    // again only has to show the label.
    m_preview->setVisible(row >= 0);
    if (row >= 0)
        showPreview(row);
    Q_EMIT stateChanged();
}

void GalleryPage::showPreview(int row)
{
    if (m_kind == Kind::Client) {
        showClientPreview(clientRow(row));
        return;
    }
    const QString path = pictureFolder() + m_model->fileName(row);
    if (path == m_lastImage)
        return;
    m_lastImage = path;
    // A ticked box protects the user's own numbers from being overwritten when another picture is
    // selected. An invalid size, which is negative, is shown as 0.
    if (!m_customSize->isChecked()) {
        const QSize size = m_model->pictureSize(row);
        m_width->setValue(qMax(0, size.width()));
        m_height->setValue(qMax(0, size.height()));
    }
    if (QFileInfo::exists(path))
        m_preview->setPixmap(QPixmap(path));
}

void GalleryPage::showClientPreview(int row)
{
    // The texture's name stands for its file.
    const QString name = m_clientModel->pageName(row);
    if (name == m_lastImage)
        return;
    m_lastImage = name;
    // The row is one of the texture model, already mapped by showPreview. A null image gives the
    // size 0 by 0 and leaves the preview blank.
    const QImage picture = m_clientModel->picture(row);
    if (!m_customSize->isChecked()) {
        m_width->setValue(qMax(0, picture.width()));
        m_height->setValue(qMax(0, picture.height()));
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
}

QString GalleryPage::insertionText() const
{
    const int row = selectedIndex();
    if (row < 0)
        return {};
    const bool client = m_kind == Kind::Client;
    // From here on there are two row numbers: the view's row, which is also ThumbnailModel's, and
    // the mapped one, which only the client's texture model understands.
    const int modelRow = client ? clientRow(row) : row;
    // The client page inserts names as pages write them.
    const QString texture =
        client ? m_clientModel->pageName(modelRow) : textureName(libraryText(), m_model->fileName(row));
    QString width, height;
    if (m_customSize->isChecked()) {
        width = m_width->text();
        height = m_height->text();
    } else {
        // The size comes from the model, not from the disabled fields, which may still hold
        // numbers typed before the box was unticked. A size that is not known is written as 0 and
        // not as -1.
        const QSize size = client ? m_clientModel->pictureSize(modelRow) : m_model->pictureSize(row);
        width = QString::number(qMax(0, size.width()));
        height = QString::number(qMax(0, size.height()));
    }
    ImageInsertOptions options;
    options.center = m_center->isChecked();
    options.appendEnd = m_appendEnd->isChecked();
    options.endText = m_endText->currentText();
    options.nextLine = m_nextLine->isChecked();
    return imageInsertText(texture, width, height, options);
}
