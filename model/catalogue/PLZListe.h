#pragma once

// The postal-code zone list of German sites: one row per postal-code area with its wind and snow
// load zones as texts. In local mode it comes from the catalogue file "cplz.cdb", otherwise from
// the article-database server.

#include "LastTypen.h"
#include "ModelViews.h"

// clang-format off
#define TALBRIX_FIELDS_TPLZBereich(F) \
    /* Row id of the area in the database. */ \
    F(DBID, 10000, LongInt) \
    F(PLZ, 10001, Text) \
    F(StadtName, 10004, Text) \
    /* Federal state. */ \
    F(BL, 10006, Text) \
    F(Landkreis, 10007, Text) \
    /* Wind load zone as text: "1", "2", "2a", "3", "3a", "4", "4a", "4b". */ \
    F(WLZ, 10003, Text) \
    /* Snow load zone as text: "1", "1a", "2", "2a", "3". */ \
    F(SLZ, 10002, Text) \
    /* Footnote 3 of the zone table applies to the area. */ \
    F(Fussnote3, 10005, Boolean)
// clang-format on

class TPLZBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TPLZBereich)
};

namespace DBWlzSlz {
// The German zone of a zone text (exact match); any other text is no zone.
TWLZ_D TextToWLZ(const QString& Text);
TSLZ_D TextToSLZ(const QString& Text);
// The text of a zone; empty for no zone.
QString WLZToText(TWLZ_D Zone);
QString SLZToText(TSLZ_D Zone);
} // namespace DBWlzSlz

class TPLZList : public TUniversalList
{
public:
    TPLZList() = default;

    // A new row (type 10000 "PLZ") with its short-property list.
    TPLZBereich addItem();
    // The row at Index; a bad index is reported by the library and gives none.
    TPLZBereich getItem(int Index) const { return TPLZBereich(GetItem(Index)); }

    // Local: loads "cplz.cdb" of the shared data folder; a missing or damaged file is reported by
    // the library and leaves the list empty. Otherwise asks the article-database server, created by
    // class id for this call only; failures of its creation or call raise EOleSysError. True when
    // the list was loaded.
    bool Load(bool IsLocal);
    // The two halves of a load from the server: the server's package, fetched by a server object
    // created for this call in the calling thread (so a worker thread may wait for a slow server
    // in place of the window), and the list read from that package. True when it read.
    static QByteArray ServerPackage();
    bool LoadFromPackage(const QByteArray& Package);
    // Local: writes "cplz.cdb" of the shared data folder; otherwise hands the list to the server.
    bool Save(bool IsLocal);
    bool ExportToFile();

    static QString FileName();
};
