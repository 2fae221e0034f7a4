#include "codepage.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Table {
    const char *name;
    const char *label;
    char16_t high[128]; // characters of the bytes 0x80..0xFF
};

const Table kTables[] = {
#include "codepagetables.inc"
};

// Reverse map from a UTF-16 code unit to its byte, 0 meaning "none" (NUL is
// handled before the look-up).
struct Encoder {
    std::vector<unsigned char> byteOf = std::vector<unsigned char>(0x10000, 0);
};

const Table *findTable(const QString &name)
{
    for (const Table &t : kTables) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const Encoder &encoderFor(const Table *table)
{
    static std::array<std::unique_ptr<Encoder>, std::size(kTables)> cache;
    const auto index = static_cast<size_t>(table - kTables);
    if (!cache[index]) {
        auto enc = std::make_unique<Encoder>();
        for (int b = 1; b < 0x80; ++b)
            enc->byteOf[b] = static_cast<unsigned char>(b);
        for (int i = 0; i < 128; ++i)
            enc->byteOf[table->high[i]] = static_cast<unsigned char>(0x80 + i);
        cache[index] = std::move(enc);
    }
    return *cache[index];
}

const Table *g_current = &kTables[0];

} // namespace

QList<CodePage::Info> CodePage::available()
{
    QList<Info> list;
    for (const Table &t : kTables)
        list.append({QLatin1String(t.name), QLatin1String(t.label)});
    return list;
}

bool CodePage::isKnown(const QString &name)
{
    return findTable(name) != nullptr;
}

bool CodePage::setCurrent(const QString &name)
{
    const Table *t = findTable(name);
    if (!t)
        return false;
    g_current = t;
    return true;
}

QString CodePage::current()
{
    return QLatin1String(g_current->name);
}

static QString decodeWith(QByteArrayView bytes, const Table *t)
{
    // The lower half is ASCII in every code page: the whole text is widened
    // at once, and only the bytes of the upper half are looked up, found
    // eight bytes at a time.
    QString out = QString::fromLatin1(bytes);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, src + i, 8);
        if (!(word & 0x8080808080808080ULL))
            continue;
        for (qsizetype k = i; k < i + 8; ++k) {
            if (src[k] >= 0x80)
                dst[k] = t->high[src[k] - 0x80];
        }
    }
    for (; i < n; ++i) {
        if (src[i] >= 0x80)
            dst[i] = t->high[src[i] - 0x80];
    }
    return out;
}

namespace {

// Whether any of the four UTF-16 code units at s lies outside ASCII.
inline bool beyondAscii(const char16_t *s)
{
    quint64 word;
    std::memcpy(&word, s, 8);
    return word & 0xFF80FF80FF80FF80ULL;
}

// Writes the bytes of text to dst, which has room for text.size() bytes, and
// answers how many it wrote. ASCII, the bulk of any page, is copied four
// characters at a time; the rest is looked up.
qsizetype encodeTo(char *dst, QStringView text, const Encoder &enc, bool &lost)
{
    const char16_t *src = text.utf16();
    const qsizetype size = text.size();
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < size) {
        for (; i + 4 <= size && !beyondAscii(src + i); i += 4, n += 4) {
            dst[n] = char(src[i]);
            dst[n + 1] = char(src[i + 1]);
            dst[n + 2] = char(src[i + 2]);
            dst[n + 3] = char(src[i + 3]);
        }
        if (i >= size)
            break;
        const char16_t c = src[i++];
        if (c < 0x80) {
            dst[n++] = char(c);
            continue;
        }
        const unsigned char b = enc.byteOf[c];
        if (b) {
            dst[n++] = char(b);
            continue;
        }
        lost = true;
        dst[n++] = '?';
        // A surrogate pair is one character and gives one '?'.
        if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(src[i]))
            ++i;
    }
    return n;
}

void appendWith(QByteArray &out, QStringView text, const Table *t, bool *lossy)
{
    bool lost = false;
    const qsizetype at = out.size();
    out.resize(at + text.size());
    out.truncate(at + encodeTo(out.data() + at, text, encoderFor(t), lost));
    if (lossy && lost)
        *lossy = true;
}

QByteArray encodeWith(QStringView text, const Table *t, bool *lossy)
{
    QByteArray out;
    bool lost = false;
    appendWith(out, text, t, &lost);
    if (lossy)
        *lossy = lost;
    return out;
}

qsizetype unencodableIn(QStringView text, const Table *t)
{
    const Encoder &enc = encoderFor(t);
    const char16_t *src = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        while (i + 4 <= size && !beyondAscii(src + i))
            i += 4;
        if (i < size && src[i] >= 0x80 && !enc.byteOf[src[i]])
            return i;
    }
    return -1;
}

} // namespace

QString CodePage::decode(QByteArrayView bytes)
{
    return decodeWith(bytes, g_current);
}

QString CodePage::decode(QByteArrayView bytes, const QString &name)
{
    const Table *t = findTable(name);
    return decodeWith(bytes, t ? t : g_current);
}

QByteArray CodePage::encode(QStringView text, bool *lossy)
{
    return encodeWith(text, g_current, lossy);
}

QByteArray CodePage::encode(QStringView text, const QString &name, bool *lossy)
{
    const Table *t = findTable(name);
    return encodeWith(text, t ? t : g_current, lossy);
}

void CodePage::appendEncoded(QByteArray &out, QStringView text, bool *lossy)
{
    appendWith(out, text, g_current, lossy);
}

void CodePage::appendEncoded(QByteArray &out, QStringView text, const QString &name, bool *lossy)
{
    const Table *t = findTable(name);
    appendWith(out, text, t ? t : g_current, lossy);
}

bool CodePage::canEncode(QStringView text)
{
    return unencodableIn(text, g_current) < 0;
}

qsizetype CodePage::indexOfUnencodable(QStringView text, const QString &name)
{
    const Table *t = findTable(name);
    return unencodableIn(text, t ? t : g_current);
}
