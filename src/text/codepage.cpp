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

static QByteArray encodeWith(QStringView text, const Table *t, bool *lossy)
{
    const Encoder &enc = encoderFor(t);
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    bool lost = false;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0) {
            dst[n++] = 0;
            continue;
        }
        const unsigned char b = enc.byteOf[c];
        if (b) {
            dst[n++] = static_cast<char>(b);
            continue;
        }
        lost = true;
        dst[n++] = '?';
        // A surrogate pair is one character and gives one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    out.truncate(n);
    if (lossy)
        *lossy = lost;
    return out;
}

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

bool CodePage::canEncode(QStringView text)
{
    const Encoder &enc = encoderFor(g_current);
    for (QChar c : text) {
        if (c.unicode() != 0 && !enc.byteOf[c.unicode()])
            return false;
    }
    return true;
}
