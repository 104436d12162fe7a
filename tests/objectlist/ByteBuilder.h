/*
 * Appends fields to one byte array without padding or alignment, so the order of the calls is the
 * layout of the record. Each writer returns the builder, which lets a whole record be written as
 * one chain.
 */
#pragma once

// Builds expected record bytes field by field, little-endian, independently of the library's
// writers.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

class ByteBuilder
{
public:
    ByteBuilder& u8(int v)
    {
        FBytes.append(static_cast<char>(v & 0xFF));
        return *this;
    }
    ByteBuilder& i16(int v) { return raw<std::int16_t>(static_cast<std::int16_t>(v)); }
    // The 64-bit parameter lets str() pass a Qt size without narrowing at the call; only the low
    // 32 bits are written.
    ByteBuilder& i32(std::int64_t v) { return raw<std::int32_t>(static_cast<std::int32_t>(v)); }
    ByteBuilder& u32(std::uint32_t v) { return raw<std::uint32_t>(v); }
    ByteBuilder& i64(std::int64_t v) { return raw<std::int64_t>(v); }
    ByteBuilder& f32(float v) { return raw<float>(v); }
    ByteBuilder& f64(double v) { return raw<double>(v); }
    // A string of the image: count, then UTF-16LE (version 17) or one byte per character.
    ByteBuilder& str(const QString& s, int version)
    {
        i32(s.size());
        for (QChar c : s) {
            // Before version 17 only the low byte survives: U+20AC is written as AC.
            if (version >= 17)
                raw<std::uint16_t>(c.unicode());
            else
                u8(c.unicode());
        }
        return *this;
    }
    ByteBuilder& bytes(const QByteArray& b)
    {
        FBytes.append(b);
        return *this;
    }
    const QByteArray& data() const { return FBytes; }
    // Returns its own QByteArray, while the reference from data() is valid only as long as the
    // builder lives.
    operator QByteArray() const { return FBytes; }

private:
    // Copies the value in host byte order, so the result is little-endian only on a little-endian
    // host.
    template <class T> ByteBuilder& raw(T v)
    {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        FBytes.append(buf, sizeof(T));
        return *this;
    }
    QByteArray FBytes;
};
