#include "packageindex.h"

#include "client/clientwrapper.h"

#include <QSet>

namespace {

// Smallest table rows: a name is a length and 4 bytes of flags; an import
// four fields of which one has 4 bytes; an export six fields, two of 4 bytes.
constexpr qint64 MinNameSize = 5;
constexpr qint64 MinImportSize = 7;
constexpr qint64 MinExportSize = 12;
// Packages older than this keep their names without lengths; the client's
// are far newer.
constexpr int OldestVersion = 64;

char16_t folded(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

bool tableFits(const PackageBytes &bytes, qint64 offset, qint32 count, qint64 minRowSize)
{
    return count >= 0 && offset >= 0 && offset <= bytes.end() && count <= (bytes.end() - offset) / minRowSize;
}

} // namespace

quint32 PackageIndex::foldedHash(QStringView text)
{
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= folded(c.unicode());
        h *= 16777619u;
    }
    return h;
}

std::unique_ptr<PackageIndex> PackageIndex::read(const PackageBytes &bytes, QString *error)
{
    ByteCursor header(bytes, bytes.base);
    const quint32 signature = header.u32();
    const int version = header.u16();
    const int licensee = header.u16();
    header.u32(); // package flags
    const qint32 nameCount = header.i32(), nameOffset = header.i32();
    const qint32 exportCount = header.i32(), exportOffset = header.i32();
    const qint32 importCount = header.i32(), importOffset = header.i32();
    if (!header.ok() || signature != ClientWrapper::PackageSignature) {
        *error = QStringLiteral("it is not a package");
        return nullptr;
    }
    if (version < OldestVersion) {
        *error = QStringLiteral("it is a package of version %1, older than the client's").arg(version);
        return nullptr;
    }
    if (!tableFits(bytes, nameOffset, nameCount, MinNameSize) ||
        !tableFits(bytes, importOffset, importCount, MinImportSize) ||
        !tableFits(bytes, exportOffset, exportCount, MinExportSize)) {
        *error = QStringLiteral("its tables lie outside the file");
        return nullptr;
    }
    auto index = std::make_unique<PackageIndex>();
    index->m_version = version;
    index->m_licensee = licensee;
    if (!index->readNames(bytes, nameOffset, nameCount, error) ||
        !index->readImports(bytes, importOffset, importCount, error) ||
        !index->readExports(bytes, exportOffset, exportCount, error))
        return nullptr;
    index->buildLookup();
    return index;
}

bool PackageIndex::readNames(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error)
{
    // A name takes at least one byte of the table for each character.
    m_pool.reserve(qsizetype(qMin<qint64>(qint64(count) * 16, bytes.end() - offset)));
    ByteCursor cursor(bytes, offset);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 length = cursor.compact();
        const bool wide = length < 0;
        const qint64 units = wide ? -qint64(length) : length;
        const qint64 byteCount = wide ? units * 2 : units;
        const qint64 start = cursor.pos();
        if (!cursor.skip(byteCount) || !cursor.skip(4)) { // the text, then flags
            *error = QStringLiteral("its name table runs past the end of the file");
            return false;
        }
        // Without the final NUL; a name longer than the pool can count is
        // not a name.
        qint64 kept = units > 0 ? units - 1 : 0;
        if (kept > 0xFFFF) {
            *error = QStringLiteral("its name table holds a name of %1 characters").arg(kept);
            return false;
        }
        const qsizetype at = m_pool.size();
        m_pool.resize(at + qsizetype(kept));
        QChar *out = m_pool.data() + at;
        for (qint64 k = 0; k < kept; ++k) {
            out[k] = wide ? QChar(char16_t(bytes.at(start + 2 * k) | (bytes.at(start + 2 * k + 1) << 8)))
                          : QChar(char16_t(bytes.at(start + k)));
        }
        const QStringView text(out, qsizetype(kept));
        m_names.push_back({quint32(at), quint32(kept), foldedHash(text)});
    }
    return true;
}

bool PackageIndex::readImports(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error)
{
    m_imports.reserve(size_t(count));
    ByteCursor cursor(bytes, offset);
    const qint32 names = nameCount();
    for (qint32 i = 0; i < count; ++i) {
        const qint32 classPackage = cursor.compact();
        const qint32 className = cursor.compact();
        cursor.i32(); // outer
        const qint32 objectName = cursor.compact();
        if (!cursor.ok()) {
            *error = QStringLiteral("its import table runs past the end of the file");
            return false;
        }
        if (classPackage < 0 || classPackage >= names || className < 0 || className >= names ||
            objectName < 0 || objectName >= names) {
            *error = QStringLiteral("its import table names a name it does not have");
            return false;
        }
        m_imports.push_back({className, objectName});
    }
    m_textureClass.resize(m_imports.size());
    for (size_t i = 0; i < m_imports.size(); ++i) {
        m_textureClass[i] = name(m_imports[i].className).compare(u"Class", Qt::CaseInsensitive) == 0 &&
                            name(m_imports[i].objectName).compare(u"Texture", Qt::CaseInsensitive) == 0;
    }
    return true;
}

bool PackageIndex::readExports(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error)
{
    m_exports.reserve(size_t(count));
    ByteCursor cursor(bytes, offset);
    const qint32 names = nameCount();
    const qint32 imports = qint32(m_imports.size());
    const auto validRef = [&](qint32 ref) { return ref >= -imports && ref <= count; };
    for (qint32 i = 0; i < count; ++i) {
        Export e;
        e.classRef = cursor.compact();
        const qint32 super = cursor.compact();
        e.outer = cursor.i32();
        e.name = cursor.compact();
        e.flags = cursor.u32();
        e.size = cursor.compact();
        if (e.size > 0)
            e.offset = cursor.compact();
        if (!cursor.ok()) {
            *error = QStringLiteral("its export table runs past the end of the file");
            return false;
        }
        if (e.name < 0 || e.name >= names || !validRef(e.classRef) || !validRef(super) ||
            !validRef(e.outer)) {
            *error = QStringLiteral("its export table points outside its tables");
            return false;
        }
        // An object whose bytes lie outside the file stays listed; reading
        // it fails on its own.
        if (e.size < 0 || e.offset < 0 || !bytes.contains(e.offset, e.size))
            e.size = -1;
        m_exports.push_back(e);
    }
    return true;
}

void PackageIndex::buildLookup()
{
    // The package that defines the class Texture (the engine's own) holds
    // textures of a class of its own.
    for (size_t i = 0; i < m_exports.size() && m_textureClassExport == 0; ++i) {
        if (m_exports[i].classRef == 0 &&
            name(m_exports[i].name).compare(u"Texture", Qt::CaseInsensitive) == 0)
            m_textureClassExport = qint32(i + 1);
    }

    size_t slotCount = 16;
    while (slotCount < m_names.size() * 2)
        slotCount *= 2;
    m_nameSlots.assign(slotCount, -1);
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < m_names.size(); ++i) {
        size_t slot = m_names[i].hash & mask;
        while (m_nameSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_nameSlots[slot] = qint32(i);
    }

    m_firstTextureByName.assign(m_names.size(), -1);
    m_nextTextureSameName.assign(m_exports.size(), -1);
    for (qint64 i = qint64(m_exports.size()) - 1; i >= 0; --i) {
        const Export &e = m_exports[size_t(i)];
        if (!isTexture(e))
            continue;
        ++m_textureCount;
        m_nextTextureSameName[size_t(i)] = m_firstTextureByName[size_t(e.name)];
        m_firstTextureByName[size_t(e.name)] = qint32(i);
    }
}

QStringView PackageIndex::name(int index) const
{
    if (index < 0 || size_t(index) >= m_names.size())
        return {};
    const NameEntry &n = m_names[size_t(index)];
    return QStringView(m_pool).sliced(n.offset, n.length);
}

int PackageIndex::findName(QStringView text) const
{
    const quint32 hash = foldedHash(text);
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t slot = hash & mask; m_nameSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const qint32 i = m_nameSlots[slot];
        if (m_names[size_t(i)].hash == hash && name(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const PackageIndex::Export *PackageIndex::exportAt(qint32 ref) const
{
    if (ref <= 0 || size_t(ref) > m_exports.size())
        return nullptr;
    return &m_exports[size_t(ref - 1)];
}

bool PackageIndex::isTexture(const Export &e) const
{
    if (e.classRef > 0)
        return e.classRef == m_textureClassExport;
    return e.classRef < 0 && size_t(-qint64(e.classRef) - 1) < m_textureClass.size() &&
           m_textureClass[size_t(-qint64(e.classRef) - 1)];
}

QStringView PackageIndex::className(const Export &e) const
{
    if (e.classRef < 0 && size_t(-qint64(e.classRef) - 1) < m_imports.size())
        return name(m_imports[size_t(-qint64(e.classRef) - 1)].objectName);
    if (const Export *c = exportAt(e.classRef))
        return name(c->name);
    return {};
}

bool PackageIndex::matchesPath(const Export &e, const QList<QStringView> &groups) const
{
    qint32 outer = e.outer;
    for (qsizetype g = groups.size() - 1; g >= 0; --g) {
        const Export *group = exportAt(outer);
        if (!group || name(group->name).compare(groups.at(g), Qt::CaseInsensitive) != 0)
            return false;
        outer = group->outer;
    }
    return outer == 0;
}

int PackageIndex::findTexture(QStringView objectPath) const
{
    QList<QStringView> groups = objectPath.split(u'.');
    const QStringView object = groups.takeLast();
    if (object.isEmpty())
        return -1;
    qint32 exact = -1, anyGroup = -1;
    const quint32 hash = foldedHash(object);
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t slot = hash & mask; m_nameSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const qint32 n = m_nameSlots[slot];
        if (m_names[size_t(n)].hash != hash || name(n).compare(object, Qt::CaseInsensitive) != 0)
            continue;
        for (qint32 i = m_firstTextureByName[size_t(n)]; i >= 0; i = m_nextTextureSameName[size_t(i)]) {
            if (anyGroup < 0 || i < anyGroup)
                anyGroup = i;
            if ((exact < 0 || i < exact) && matchesPath(m_exports[size_t(i)], groups))
                exact = i;
        }
    }
    return exact >= 0 ? exact : anyGroup;
}

QStringList PackageIndex::textureNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (size_t n = 0; n < m_names.size(); ++n) {
        if (m_firstTextureByName[n] < 0)
            continue;
        const QString text = name(int(n)).toString();
        if (!seen.contains(text.toCaseFolded())) {
            seen.insert(text.toCaseFolded());
            names.append(text);
        }
    }
    return names;
}
