#pragma once

// Readable text of any object list: every item with its type, name and IDs, its short properties
// (named after the record class where the item's type id and name identify one), its long
// properties and references, and its children, indented by level.

#include "UniversalList.h"

#include <QString>

namespace ObjectListDump {
QString Dump(const TUniversalList& List);
// Reads an object-list file and dumps it; false with the library's message when it cannot be read.
bool DumpFile(const QString& FileName, QString& Text, QString& Error);
} // namespace ObjectListDump
