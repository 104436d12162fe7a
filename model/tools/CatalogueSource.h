#pragma once

// Catalogue sources: readable text from which the catalogue files are built. A source is a series
// of sections, one per item:
//
//     # comment
//     [TRail]                      a new item of the top list
//     ItemNo = MUSTER-S40-4200     a field of the record class, by its property name
//     [TWoodScrew/TBlech]          a new item in the child list of the last TWoodScrew
//     [TWoodScrew/TBlech/TZugfaehigkeit]
//
// Texts are taken as they stand (outer double quotes are removed, so "" is the empty text),
// numbers use a decimal point, Booleans are true or false, enumerations take their member names or
// ordinals.

#include "UniversalList.h"

#include <QString>

namespace CatalogueSource {
// Appends the items of the source to List. On failure answers false with "line n: reason" in
// Error; List may then hold the items read so far.
bool Parse(const QString& Source, TUniversalList& List, QString& Error);
// Reads a source file and writes the catalogue file as the system writes its own: packed, current
// format version, no file name, no password.
bool Build(const QString& SourceFile, const QString& CatalogueFile, QString& Error);
} // namespace CatalogueSource
