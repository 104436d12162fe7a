#pragma once

// The string encoding of the object-list byte image: an int32 count of characters, then UTF-16LE
// code units from format version 17 on, or one Windows-1252 byte per character up to version 16.

#include "MemoryStream.h"

#include <QString>

namespace UniObject {
// The first version whose strings are stored as UTF-16.
constexpr int FirstUnicodeVersion = 17;

void WriteStringToStream(TMemoryStream& Stream, const QString& Value, int Version);
// Reads a string and answers its stored length. A negative length or one the stream cannot hold
// raises EStreamError before anything is allocated.
int ReadStringFromStream(TMemoryStream& Stream, int Version, QString& Value);
QString ReadString(TMemoryStream& Stream, int Version);

// Conversions between text and the 8-bit code page of old images; characters the code page lacks
// become '?'.
QByteArray ToAnsi(const QString& Value);
QString FromAnsi(const QByteArray& Bytes);

// Raises the stream error for a record whose structure does not match (a wrong marker or end byte).
[[noreturn]] void RaiseStreamFormatError();
} // namespace UniObject
