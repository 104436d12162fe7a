#pragma once

// A growable byte buffer with a position, read and written little-endian, as the library's records
// are. Reads past the end raise EStreamError ("Stream read error") and never touch memory outside
// the buffer.

#include "Exception.h"
#include "PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

class TALBRIX_PLATFORM_EXPORT EStreamError : public Exception
{
public:
    using Exception::Exception;
};

class TALBRIX_PLATFORM_EXPORT TMemoryStream
{
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes)
        : FData(std::move(bytes))
    {}

    qint64 Size() const { return FData.size(); }
    // Changes the size; new bytes are zero. The position stays (clamped to the new size).
    void SetSize(qint64 size);
    qint64 Position() const { return FPosition; }
    void SetPosition(qint64 pos);
    qint64 Remaining() const { return FData.size() - FPosition; }
    void Clear();
    // Makes room for `bytes` more bytes without changing the size.
    void Reserve(qint64 bytes) { FData.reserve(FData.size() + bytes); }

    const QByteArray& Bytes() const { return FData; }
    QByteArray& Bytes() { return FData; }

    void Write(const void* buffer, qint64 count);
    // Reads exactly count bytes or raises EStreamError.
    void ReadBuffer(void* buffer, qint64 count);
    // Reads up to count bytes and answers how many were read.
    qint64 Read(void* buffer, qint64 count);

    template <class T> void WriteValue(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Write(&value, sizeof(T));
    }
    template <class T> T ReadValue()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        // Records are read in many small values: those in range are copied here, without a call.
        if (static_cast<qint64>(sizeof(T)) <= Remaining()) {
            std::memcpy(&value, FData.constData() + FPosition, sizeof(T));
            FPosition += static_cast<qint64>(sizeof(T));
        } else {
            ReadBuffer(&value, sizeof(T)); // raises
        }
        return value;
    }

    void WriteByte(std::uint8_t v) { WriteValue(v); }
    void WriteInt16(std::int16_t v) { WriteValue(v); }
    void WriteUInt16(std::uint16_t v) { WriteValue(v); }
    void WriteInt32(std::int32_t v) { WriteValue(v); }
    void WriteUInt32(std::uint32_t v) { WriteValue(v); }
    void WriteInt64(std::int64_t v) { WriteValue(v); }
    void WriteDouble(double v) { WriteValue(v); }
    std::uint8_t ReadByte() { return ReadValue<std::uint8_t>(); }
    std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }
    double ReadDouble() { return ReadValue<double>(); }

    // Reads a count of items of itemSize bytes each and checks that so many items remain in the
    // stream, so no caller allocates from a count the data cannot hold.
    std::int32_t ReadCount(qint64 itemSize);

    // Whole-file helpers; SaveToFile replaces the file atomically.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

private:
    QByteArray FData;
    qint64 FPosition = 0;
};
