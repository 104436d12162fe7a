/*
 * Reads and writes share one position over one byte array, so reading back what was just written
 * needs the position moved first. The copies rely on that position lying between 0 and the size.
 */
#include "MemoryStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {
const QString ReadErrorText = QStringLiteral("Stream read error");
}

void TMemoryStream::SetSize(qint64 size)
{
    const qint64 old = FData.size();
    FData.resize(size);
    // resize leaves the added bytes uninitialised, so they are cleared here.
    if (size > old)
        std::memset(FData.data() + old, 0, static_cast<size_t>(size - old));
    FPosition = std::min(FPosition, size);
}

void TMemoryStream::SetPosition(qint64 pos)
{
    FPosition = std::clamp<qint64>(pos, 0, FData.size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::Write(const void* buffer, qint64 count)
{
    if (count <= 0)
        return;
    // Overwrites first, then grows: 4 bytes written at position 6 of 8 replace two and extend the
    // size to 10.
    const qint64 end = FPosition + count;
    if (end > FData.size())
        FData.resize(end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
}

qint64 TMemoryStream::Read(void* buffer, qint64 count)
{
    const qint64 n = std::clamp<qint64>(count, 0, Remaining());
    if (n > 0)
        std::memcpy(buffer, FData.constData() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

void TMemoryStream::ReadBuffer(void* buffer, qint64 count)
{
    // Checked before copying, so a failed read leaves the position where it was.
    if (count < 0 || count > Remaining())
        throw EStreamError(ReadErrorText);
    // Records are read in many small values: those are copied without a library call.
    const char* from = FData.constData() + FPosition;
    switch (count) {
    case 1: std::memcpy(buffer, from, 1); break;
    case 2: std::memcpy(buffer, from, 2); break;
    case 4: std::memcpy(buffer, from, 4); break;
    case 8: std::memcpy(buffer, from, 8); break;
    default: std::memcpy(buffer, from, static_cast<size_t>(count)); break;
    }
    FPosition += count;
}

std::int32_t TMemoryStream::ReadCount(qint64 itemSize)
{
    const std::int32_t n = ReadInt32();
    // Dividing avoids the overflow a product could have: with 10 bytes left and items of 4, a
    // count of 2 passes and 3 raises. An itemSize of 0 leaves only the sign check.
    if (n < 0 || (itemSize > 0 && n > Remaining() / itemSize))
        throw EStreamError(ReadErrorText);
    return n;
}

bool TMemoryStream::LoadFromFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    // A failed open returns before the buffer and position are touched.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    FData = file.readAll();
    FPosition = 0;
    return true;
}

bool TMemoryStream::SaveToFile(const QString& fileName, QString* error) const
{
    QSaveFile file(fileName);
    // The order matters: a short write stops before commit, so an existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(FData) != FData.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
