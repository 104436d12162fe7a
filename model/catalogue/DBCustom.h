#pragma once

// What every catalogue article shares: the base record (article number, descriptions, price,
// picture), the base lists that load a catalogue file, and the folders of the catalogue. A catalogue
// file is an object-list file (.cdb) with one item per article, read from the shared data folder;
// the system itself writes only the per-user copies. Records are typed views over the items and
// die with their list.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "ModelViews.h"

namespace DBCustom {
// The shared data folder "<common files>/Talbrix Solar Shared/Data/" (trailing separator).
QString SharedDataDir();
// Folders of the article pictures (BildPfad), approval documents (Zulassung) and mounting
// instructions (MontageAnleitung of a base rail), below the common files folder.
QString ImageDir();
QString ZulassungDir();
QString MontageDir();
// The per-user folder "<application data>/Talbrix Solar/"; it is not created here.
QString UserDir();
// Folder followed by the file name, with a separator between them when the folder lacks one.
QString FileInFolder(const QString& Folder, const QString& FileName);
} // namespace DBCustom

// Base of the catalogue records.
class TArtikelRecord : public TModelObject
{
public:
    using TModelObject::TModelObject;
};

// clang-format off
#define TALBRIX_FIELDS_TCustomArtikel(F) \
    F(DBID, 10012, LongInt) \
    F(ItemNo, 10000, Text) \
    F(Description_DEU, 10076, Text) \
    F(Description_ENG, 10077, Text) \
    F(Description_FRA, 10078, Text) \
    F(Description_ESP, 10079, Text) \
    F(Description_ITA, 10080, Text) \
    F(IsActive, 10004, Boolean) \
    F(BaseUnitOfMeasure, 10005, Text) \
    F(TypeOfArticle, 10006, Enum, TTypeOfArticle) \
    F(BaseArticle, 10007, Text) \
    F(Manufacturer, 10047, Text) \
    F(DesignationManufacturer, 10048, Text) \
    F(NumberOfPiecesInPackage, 10046, LongInt) \
    F(Preis, 10070, Double) \
    F(BildPfad, 10072, Text) \
    F(MontageSystem, 10103, Enum, TMontageSystem) \
    F(Zulassung, 10106, Text)
// clang-format on

class TCustomArtikel : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    TALBRIX_RECORD_FIELDS(TCustomArtikel)

    // Danish descriptions are not stored: reading gives the empty string, writing is ignored.
    QString GetDescription_DNK() const { return QString(); }
    void SetDescription_DNK(const QString& /*Value*/) const {}

    // The description in the language; German for German and Greek, and for a language without
    // a description of its own.
    QString Description(TLanguageselect Lang) const;
};

// Base of the catalogue lists: a list of its own (no parent object) that loads one catalogue file.
class TArtikelListBase : public TUniversalList
{
public:
    TArtikelListBase() = default;

protected:
    // Loads the file of the shared data folder, keeping no file name. A missing or damaged file is
    // reported by the library and leaves the list empty.
    bool LoadSharedFile(const QString& FileName);
    // Appends an item whose ID is the next free one of this list.
    TUniversalObject* AppendArticle(std::int32_t TypID, const QString& Name);
};

class TCustomArtikelList : public TArtikelListBase
{
public:
    // The item at Index; a bad index is reported by the library and gives none.
    TCustomArtikel getItem(int Index) const { return TCustomArtikel(GetItem(Index)); }

protected:
    // The values addItem of every article kind starts with; Pieces is the package size.
    static void InitArtikel(const TCustomArtikel& Item, std::int32_t Pieces);
};
