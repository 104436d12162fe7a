#pragma once

// The fixed parts of the zip format that the reader and the writer share.
#include <QtGlobal>

namespace ZipFormat {
constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 DirectorySignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
// The records' sizes without their names, extra fields and comments.
constexpr qsizetype LocalSize = 30;
constexpr qsizetype DirectorySize = 46;
constexpr qsizetype EndSize = 22;
// The directory counts its entries in 16 bits.
constexpr int MaxEntries = 65535;
} // namespace ZipFormat
