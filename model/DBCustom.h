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

// Base of the catalogue records: enumerations are stored as their ordinal (low seven bits).
class TArtikelRecord : public TModelObject
{
public:
    using TModelObject::TModelObject;

protected:
    void SetEnum(std::int32_t ID, std::uint8_t Value) const { SetLongInt(ID, Value & 0x7F); }
};

class TCustomArtikel : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    std::int32_t GetDBID() const { return LongInt(10012); }
    void SetDBID(std::int32_t Value) const { SetLongInt(10012, Value); }
    QString GetItemNo() const { return Text(10000); }
    void SetItemNo(const QString& Value) const { SetText(10000, Value); }
    QString GetDescription_DEU() const { return Text(10076); }
    void SetDescription_DEU(const QString& Value) const { SetText(10076, Value); }
    QString GetDescription_ENG() const { return Text(10077); }
    void SetDescription_ENG(const QString& Value) const { SetText(10077, Value); }
    QString GetDescription_FRA() const { return Text(10078); }
    void SetDescription_FRA(const QString& Value) const { SetText(10078, Value); }
    QString GetDescription_ESP() const { return Text(10079); }
    void SetDescription_ESP(const QString& Value) const { SetText(10079, Value); }
    QString GetDescription_ITA() const { return Text(10080); }
    void SetDescription_ITA(const QString& Value) const { SetText(10080, Value); }
    bool GetIsActive() const { return Boolean(10004); }
    void SetIsActive(bool Value) const { SetBoolean(10004, Value); }
    QString GetBaseUnitOfMeasure() const { return Text(10005); }
    void SetBaseUnitOfMeasure(const QString& Value) const { SetText(10005, Value); }
    TTypeOfArticle GetTypeOfArticle() const { return static_cast<TTypeOfArticle>(LowByte(10006)); }
    void SetTypeOfArticle(TTypeOfArticle Value) const { SetEnum(10006, Value); }
    QString GetBaseArticle() const { return Text(10007); }
    void SetBaseArticle(const QString& Value) const { SetText(10007, Value); }
    QString GetManufacturer() const { return Text(10047); }
    void SetManufacturer(const QString& Value) const { SetText(10047, Value); }
    QString GetDesignationManufacturer() const { return Text(10048); }
    void SetDesignationManufacturer(const QString& Value) const { SetText(10048, Value); }
    std::int32_t GetNumberOfPiecesInPackage() const { return LongInt(10046); }
    void SetNumberOfPiecesInPackage(std::int32_t Value) const { SetLongInt(10046, Value); }
    double GetPreis() const { return Double(10070); }
    void SetPreis(double Value) const { SetDouble(10070, Value); }
    QString GetBildPfad() const { return Text(10072); }
    void SetBildPfad(const QString& Value) const { SetText(10072, Value); }
    TMontageSystem GetMontageSystem() const { return static_cast<TMontageSystem>(LowByte(10103)); }
    void SetMontageSystem(TMontageSystem Value) const { SetEnum(10103, Value); }
    QString GetZulassung() const { return Text(10106); }
    void SetZulassung(const QString& Value) const { SetText(10106, Value); }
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
