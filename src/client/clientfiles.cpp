#include "clientfiles.h"

#include "client/clientwrapper.h"
#include "client/packagefile.h"
#include "client/systemstrings.h"
#include "client/texturecache.h"
#include "client/texturedecoder.h"
#include "client/textureobject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>

#include <algorithm>

namespace {

// Limits on what one file may make the program hold.
constexpr qint64 MaxTableFile = qint64(16) << 20; // a string table, as stored and unpacked
constexpr qint64 CacheBytes = qint64(128) << 20;  // decoded pictures kept

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The entry of folder whose name is name in any letter case; empty when none.
QString entryIgnoringCase(const QString &folder, const QString &name, QDir::Filters filters)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString &entry : dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

struct PackageSlot {
    QString name; // the file's base name
    QString path;
    QMutex mutex; // held while the package is read
    bool tried = false;
    std::shared_ptr<const PackageFile> package;
    QString problem;
};

} // namespace

struct ClientFiles::Private {
    QString folder;
    QString language;

    mutable QMutex mutex; // guards what follows, up to the strings
    bool listed = false;
    QMap<QString, std::shared_ptr<PackageSlot>> packages; // by case-folded name
    QStringList problems;

    mutable QMutex stringsMutex;
    bool stringsRead = false;
    QHash<int, QString> strings;

    TextureCache cache{CacheBytes};

    void addProblem(const QString &problem)
    {
        QMutexLocker lock(&mutex);
        if (!problems.contains(problem))
            problems.append(problem);
    }

    void listPackages()
    {
        // (under mutex)
        if (listed)
            return;
        listed = true;
        const QString textures = entryIgnoringCase(folder, QStringLiteral("systextures"), QDir::Dirs);
        if (textures.isEmpty())
            return;
        const QFileInfoList files = QDir(textures).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &file : files) {
            if (file.suffix().compare(u"utx", Qt::CaseInsensitive) != 0)
                continue;
            const QString key = file.completeBaseName().toCaseFolded();
            if (packages.contains(key))
                continue;
            auto slot = std::make_shared<PackageSlot>();
            slot->name = file.completeBaseName();
            slot->path = file.filePath();
            packages.insert(key, slot);
        }
    }

    std::shared_ptr<PackageSlot> slot(QStringView package)
    {
        QMutexLocker lock(&mutex);
        listPackages();
        return packages.value(package.toString().toCaseFolded());
    }

    // The package read, or null with the reason in slot.problem. A package
    // whose file changed since it was read is read again when asked to.
    std::shared_ptr<const PackageFile> load(PackageSlot &slot, bool checkForChanges)
    {
        QMutexLocker lock(&slot.mutex);
        if (slot.tried && checkForChanges && slot.package && slot.package->changedOnDisk()) {
            slot.tried = false;
            slot.package.reset();
            cache.clear();
        }
        if (!slot.tried) {
            slot.tried = true;
            QString reason;
            slot.package = PackageFile::open(slot.path, &reason);
            if (!slot.package) {
                slot.problem = QStringLiteral("%1 cannot be read: %2.").arg(nativePath(slot.path), reason);
                addProblem(slot.problem);
            }
        }
        return slot.package;
    }

    ClientFiles::Texture decode(const PackageFile &package, int exportIndex, const QString &pageName)
    {
        const PackageIndex &index = package.index();
        const PackageIndex::Export &e = index.exports()[size_t(exportIndex)];
        ClientFiles::Texture texture;
        const auto unreadable = [&](const QString &reason) {
            texture.status = Texture::Status::Unreadable;
            texture.problem = QStringLiteral("%1 in %2 cannot be read: %3.")
                                  .arg(pageName, nativePath(package.path()), reason);
            addProblem(texture.problem);
            return texture;
        };

        QByteArray buffer;
        QString error;
        const std::optional<PackageBytes> bytes = package.objectBytes(e, &buffer, &error);
        if (!bytes)
            return unreadable(error);
        TextureObject::Header header;
        switch (TextureObject::readHeader(*bytes, e.offset, e.size, e.flags, index, &header, &error)) {
        case TextureObject::Outcome::Damaged:
            return unreadable(error);
        case TextureObject::Outcome::UnsupportedFormat:
            texture.status = Texture::Status::UnsupportedFormat;
            texture.problem =
                QStringLiteral("%1 in %2 is stored as %3, a texture format this program does not draw.")
                    .arg(pageName, nativePath(package.path()), TextureObject::formatName(header.format));
            return texture;
        case TextureObject::Outcome::Read:
            break;
        }

        std::optional<std::array<QRgb, 256>> palette;
        if (header.format == int(TextureObject::Format::P8)) {
            const PackageIndex::Export *paletteExport = index.exportAt(header.palette);
            QByteArray paletteBuffer;
            std::optional<PackageBytes> paletteBytes;
            if (paletteExport)
                paletteBytes = package.objectBytes(*paletteExport, &paletteBuffer, &error);
            if (paletteBytes)
                palette = TextureObject::readPalette(*paletteBytes, paletteExport->offset,
                                                     paletteExport->size, paletteExport->flags, index);
            if (!palette)
                return unreadable(QStringLiteral("its palette is missing or damaged"));
        }
        const uchar *mip = bytes->data + (header.mipOffset - bytes->base);
        texture.image =
            TextureDecoder::decode(header.format, mip, header.mipSize, header.width, header.height,
                                   palette ? palette->data() : nullptr, header.masked);
        if (texture.image.isNull())
            return unreadable(QStringLiteral("its picture could not be made"));
        texture.status = Texture::Status::Found;
        return texture;
    }

    void readStrings()
    {
        // (under stringsMutex)
        if (stringsRead)
            return;
        stringsRead = true;
        const QString fileName = QStringLiteral("sysstring-%1.dat").arg(language);
        const QString system = entryIgnoringCase(folder, QStringLiteral("system"), QDir::Dirs);
        const QString path = system.isEmpty() ? QString() : entryIgnoringCase(system, fileName, QDir::Files);
        if (path.isEmpty()) {
            addProblem(QStringLiteral("%1 has no system strings: system/%2 is missing.")
                           .arg(nativePath(folder), fileName));
            return;
        }
        const auto fail = [&](const QString &reason) {
            addProblem(QStringLiteral("%1 cannot be read: %2.").arg(nativePath(path), reason));
        };
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        if (file.size() > MaxTableFile)
            return fail(QStringLiteral("it is larger than this program reads (%1 bytes)").arg(file.size()));
        const QByteArray stored = file.readAll();
        QString reason;
        const std::optional<QByteArray> content = ClientWrapper::unwrap(
            stored, QFileInfo(path).fileName(), ClientWrapper::Content::Table, MaxTableFile, &reason);
        if (!content)
            return fail(reason);
        std::optional<QHash<int, QString>> parsed = SystemStrings::parse(*content, &reason);
        if (!parsed)
            return fail(reason);
        strings = std::move(*parsed);
    }
};

namespace {

// "Package.Group.Name" -> "Package", "Group.Name"; false without both.
bool splitPageName(const QString &pageName, QStringView *package, QStringView *objectPath)
{
    const QStringView name = QStringView(pageName).trimmed();
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    *package = name.first(dot);
    *objectPath = name.sliced(dot + 1);
    return true;
}

} // namespace

ClientFiles::ClientFiles(const QString &clientFolder, const QString &language)
    : d(std::make_unique<Private>())
{
    d->folder = clientFolder;
    d->language = language;
}

ClientFiles::~ClientFiles() = default;

QString ClientFiles::folder() const
{
    return d->folder;
}

QString ClientFiles::language() const
{
    return d->language;
}

ClientFiles::Texture ClientFiles::texture(const QString &pageName) const
{
    QStringView packageName, objectPath;
    if (!splitPageName(pageName, &packageName, &objectPath))
        return Texture();
    const std::shared_ptr<PackageSlot> slot = d->slot(packageName);
    if (!slot)
        return Texture();
    // (a package replaced on disk empties the cache here)
    const std::shared_ptr<const PackageFile> package = d->load(*slot, true);
    if (!package) {
        Texture texture;
        texture.status = Texture::Status::Unreadable;
        QMutexLocker lock(&slot->mutex);
        texture.problem = slot->problem;
        return texture;
    }
    // Keyed by the opened file too, so that a picture decoded from a file
    // that has since been replaced is never served for the new one.
    const QString key =
        QString::number(quintptr(package.get()), 16) + QLatin1Char('/') + pageName.trimmed().toCaseFolded();
    if (std::optional<Texture> cached = d->cache.find(key))
        return *cached;
    const int exportIndex = package->index().findTexture(objectPath);
    if (exportIndex < 0)
        return Texture();
    const Texture texture = d->decode(*package, exportIndex, pageName.trimmed());
    d->cache.insert(key, texture);
    return texture;
}

bool ClientFiles::hasTexture(const QString &pageName) const
{
    QStringView packageName, objectPath;
    if (!splitPageName(pageName, &packageName, &objectPath))
        return false;
    const std::shared_ptr<PackageSlot> slot = d->slot(packageName);
    if (!slot)
        return false;
    const std::shared_ptr<const PackageFile> package = d->load(*slot, false);
    return package && package->index().findTexture(objectPath) >= 0;
}

QStringList ClientFiles::texturePackages() const
{
    QMutexLocker lock(&d->mutex);
    d->listPackages();
    QStringList names;
    for (const std::shared_ptr<PackageSlot> &slot : std::as_const(d->packages))
        names.append(slot->name);
    return names;
}

QStringList ClientFiles::textureNames(const QString &package) const
{
    const std::shared_ptr<PackageSlot> slot = d->slot(QStringView(package).trimmed());
    if (!slot)
        return {};
    const std::shared_ptr<const PackageFile> loaded = d->load(*slot, false);
    if (!loaded)
        return {};
    QStringList names = loaded->index().textureNames();
    for (QString &name : names)
        name.prepend(slot->name + QLatin1Char('.'));
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

std::optional<QString> ClientFiles::systemString(int id) const
{
    QMutexLocker lock(&d->stringsMutex);
    d->readStrings();
    const auto it = d->strings.constFind(id);
    if (it == d->strings.cend())
        return std::nullopt;
    return *it;
}

QString ClientFiles::packageProblem(const QString &package) const
{
    const std::shared_ptr<PackageSlot> slot = d->slot(QStringView(package).trimmed());
    if (!slot)
        return QString();
    if (d->load(*slot, false))
        return QString();
    QMutexLocker lock(&slot->mutex);
    return slot->problem;
}

QStringList ClientFiles::problems() const
{
    QMutexLocker lock(&d->mutex);
    return d->problems;
}
