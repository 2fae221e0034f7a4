#pragma once

#include <QtGlobal>
#include <cstring>
#include <limits>

// The bytes of a client file as its readers see them: a window of the file's
// content after the wrapper's header, still under the wrapper's XOR key until
// read. Positions are offsets into the content, which is what the tables of
// a package count in; a window may start anywhere in it (a texture's bytes
// read on their own).
struct XorKey {
    enum class Kind : quint8 { None, Byte, Position };
    Kind kind = Kind::None;
    quint8 byte = 0;

    static XorKey none() { return {}; }
    static XorKey constant(quint8 key) { return {Kind::Byte, key}; }
    static XorKey byPosition() { return {Kind::Position, 0}; }

    // The key of the content byte at offset: constant, or made from the
    // nibbles of the byte's index counted from 0xE6.
    quint8 at(qint64 offset) const
    {
        switch (kind) {
        case Kind::None:
            return 0;
        case Kind::Byte:
            return byte;
        case Kind::Position:
            break;
        }
        const quint32 i = quint32(offset + 0xE6);
        const quint32 d1 = i & 0xF, d2 = (i >> 4) & 0xF, d3 = (i >> 8) & 0xF, d4 = (i >> 12) & 0xF;
        return quint8(((d2 ^ d4) << 4) | (d1 ^ d3));
    }

    // Undoes (or applies: XOR is its own inverse) the key over n bytes that
    // sit at offset in the content.
    void apply(uchar *data, qint64 n, qint64 offset) const
    {
        if (kind == Kind::Byte) {
            const uchar k = byte;
            for (qint64 i = 0; i < n; ++i)
                data[i] ^= k;
        } else if (kind == Kind::Position) {
            for (qint64 i = 0; i < n; ++i)
                data[i] ^= at(offset + i);
        }
    }
};

struct PackageBytes {
    const uchar *data = nullptr; // the window's first byte, as stored
    qint64 base = 0;             // its offset in the content
    qint64 size = 0;
    XorKey key;

    qint64 end() const { return base + size; }
    bool contains(qint64 offset, qint64 n) const
    {
        return offset >= base && n >= 0 && offset <= end() && n <= end() - offset;
    }
    // Callers check contains() first.
    quint8 at(qint64 offset) const { return data[offset - base] ^ key.at(offset); }
    void copy(qint64 offset, qint64 n, uchar *out) const
    {
        std::memcpy(out, data + (offset - base), size_t(n));
        key.apply(out, n, offset);
    }
};

// Reads little-endian values and the packages' compact indices from
// PackageBytes, never past the window's end. A read past the end, or a
// malformed compact index, marks the cursor failed: every later read gives
// 0 and ok() stays false.
class ByteCursor
{
public:
    ByteCursor(const PackageBytes &bytes, qint64 offset) : m_bytes(bytes), m_pos(offset)
    {
        if (!bytes.contains(offset, 0))
            m_failed = true;
    }

    bool ok() const { return !m_failed; }
    qint64 pos() const { return m_pos; }
    qint64 remaining() const { return m_failed ? 0 : m_bytes.end() - m_pos; }

    bool seek(qint64 offset)
    {
        if (!m_bytes.contains(offset, 0))
            m_failed = true;
        else
            m_pos = offset;
        return !m_failed;
    }
    bool skip(qint64 n)
    {
        if (n < 0 || n > remaining())
            m_failed = true;
        else
            m_pos += n;
        return !m_failed;
    }

    quint8 u8()
    {
        if (remaining() < 1) {
            m_failed = true;
            return 0;
        }
        return m_bytes.at(m_pos++);
    }
    quint16 u16()
    {
        if (remaining() < 2) {
            m_failed = true;
            return 0;
        }
        const quint16 v = quint16(m_bytes.at(m_pos) | (m_bytes.at(m_pos + 1) << 8));
        m_pos += 2;
        return v;
    }
    quint32 u32()
    {
        if (remaining() < 4) {
            m_failed = true;
            return 0;
        }
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | m_bytes.at(m_pos + i);
        m_pos += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }

    // The packages' variable-length signed integer: the first byte holds the
    // sign (bit 7), a continuation bit (bit 6) and 6 bits of value; each
    // further byte a continuation bit (bit 7) and 7 bits, at most 5 bytes in
    // all.
    qint32 compact()
    {
        quint8 b = u8();
        const bool negative = b & 0x80;
        quint32 value = b & 0x3F;
        if (b & 0x40) {
            int shift = 6;
            for (int i = 0; i < 4; ++i) {
                b = u8();
                value |= quint32(b & 0x7F) << shift;
                shift += 7;
                if (!(b & 0x80))
                    break;
                if (i == 3) { // a fifth byte that claims a sixth
                    m_failed = true;
                    return 0;
                }
            }
        }
        if (m_failed)
            return 0;
        if (value > quint32(std::numeric_limits<qint32>::max())) {
            m_failed = true;
            return 0;
        }
        return negative ? -qint32(value) : qint32(value);
    }

    void fail() { m_failed = true; }

private:
    const PackageBytes &m_bytes;
    qint64 m_pos = 0;
    bool m_failed = false;
};
