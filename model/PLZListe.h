#pragma once

// The postal-code zone list of German sites: one row per postal-code area with its wind and snow
// load zones as texts. In local mode it comes from the catalogue file "cplz.cdb", otherwise from
// the article-database server.

#include "LastTypen.h"
#include "ModelViews.h"

class TPLZBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    // Row id of the area in the database.
    std::int32_t GetDBID() const { return LongInt(10000); }
    void SetDBID(std::int32_t Value) const { SetLongInt(10000, Value); }
    QString GetPLZ() const { return Text(10001); }
    void SetPLZ(const QString& Value) const { SetText(10001, Value); }
    QString GetStadtName() const { return Text(10004); }
    void SetStadtName(const QString& Value) const { SetText(10004, Value); }
    // Federal state.
    QString GetBL() const { return Text(10006); }
    void SetBL(const QString& Value) const { SetText(10006, Value); }
    QString GetLandkreis() const { return Text(10007); }
    void SetLandkreis(const QString& Value) const { SetText(10007, Value); }
    // Wind load zone as text: "1", "2", "2a", "3", "3a", "4", "4a", "4b".
    QString GetWLZ() const { return Text(10003); }
    void SetWLZ(const QString& Value) const { SetText(10003, Value); }
    // Snow load zone as text: "1", "1a", "2", "2a", "3".
    QString GetSLZ() const { return Text(10002); }
    void SetSLZ(const QString& Value) const { SetText(10002, Value); }
    // Footnote 3 of the zone table applies to the area.
    bool GetFussnote3() const { return Boolean(10005); }
    void SetFussnote3(bool Value) const { SetBoolean(10005, Value); }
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
    // Local: writes "cplz.cdb" of the shared data folder; otherwise hands the list to the server.
    bool Save(bool IsLocal);
    bool ExportToFile();

    static QString FileName();
};
