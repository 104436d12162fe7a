#pragma once

// The byte image of an object list: a 12-byte header (lead byte, magic, password flag and check
// value, format version) followed by the record of the top list, which holds the records of its
// objects and, recursively, their property lists, references and child lists. The carriers (file,
// memory stream, package) are members of TUniversalList; this header holds the records and the
// shared reading and writing steps.

#include "UniversalList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ListImage {
constexpr std::uint8_t LeadByte = 1;
constexpr std::uint32_t Magic = 0x4EF4AD45;
constexpr int HeaderSize = 12;
// Older images are refused; newer ones are not known.
constexpr int MinReadVersion = 2;
// Child lists nested deeper than this are refused by readers and writers alike, so that damaged
// images cannot exhaust the stack and every written image can be read back.
constexpr int MaxListDepth = 512;

enum TImageMarker : std::uint8_t
{
    imListStart = 1,
    imListEnd = 2,
    imObjectStart = 3,
    imObjectEnd = 4,
    imLegacyTerminList = 12,
    imLegacyToDoList = 15,
    imRefList = 18,
    imLegacyBlock = 20,
};

// Results of the readers (LoadFrom_OleVariant answers them; the Boolean readers answer true for
// lrRead only).
enum TLoadResult : int
{
    lrRead = 0,
    lrNewerVersion = -2,
    lrOlderVersion = -3,
    lrNoListRecord = -4,
    lrReadFailed = -5,
    lrNoImage = -6,
    lrWrongPassword = -7,
};

// The records. The writers raise on failure (a property kind that cannot be stored, a tree nested
// deeper than MaxListDepth). The readers start after the record's start marker and raise
// ETravikReadError on any failure; a list whose record failed is emptied.
void WriteListRecord(TMemoryStream& Stream, TUniversalList& List, int Version, int Depth = 0);
void WriteObjectRecord(TMemoryStream& Stream, TUniversalObject& Object, int Version, int Depth = 0);
void ReadListRecord(TMemoryStream& Stream, TUniversalList& List, int Version, int Depth = 0);
void ReadObjectRecord(TMemoryStream& Stream, TUniversalObject& Object, int Version, int Depth = 0);

// The raw image of List in the given version (no version check, no packing).
QByteArray WriteImage(TUniversalList& List, int Version);
// Reads an image (packed or not) from position 0 of Stream into the emptied List and reports a
// refusal or failure in the library's error mode. StreamVersion is the version read (0 before the
// header was read). Stream may be unpacked in place.
TLoadResult ReadImage(TUniversalList& List, TMemoryStream& Stream, const QString& Passwort,
                      int& StreamVersion);

// Texts shared by the carriers.
QString BusyText();
QString LineBreak();
// The refusal of an image whose version is older than the reader needs.
QString OlderVersionText(int Version);
} // namespace ListImage
