// The record kinds the catalogue sources may name, made from the field tables of the model's record
// classes (the item type ids and names are those the catalogue lists append).
#include "CatalogueSchema.h"

#include "DBFastening.h"
#include "DBItemNo.h"
#include "DBModulList.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"
#include "PLZListe.h"

namespace CatalogueSchema {
namespace {
// One schema field per line of a record's field table.
// clang-format off
#define TALBRIX_SCHEMA_FIELD(Name, ID, Kind, ...) TALBRIX_SCHEMA_##Kind(Name, ID __VA_OPT__(, ) __VA_ARGS__),
// The Kind column of a field table is pasted onto TALBRIX_SCHEMA_ to pick one of these macros, so
// a new kind needs a macro of that name here. The field's name is stringized from the table entry,
// so renaming it there also changes the name the sources must use.
#define TALBRIX_SCHEMA_LongInt(Name, ID) TFeld{#Name, ID, pkLongInt, nullptr}
#define TALBRIX_SCHEMA_Double(Name, ID) TFeld{#Name, ID, pkDouble, nullptr}
#define TALBRIX_SCHEMA_Text(Name, ID) TFeld{#Name, ID, pkText, nullptr}
#define TALBRIX_SCHEMA_Boolean(Name, ID) TFeld{#Name, ID, pkBoolean, nullptr}
// An enum is stored as a LongInt plus the name of its type, which is the key FindEnum takes; the
// other kinds carry a null pointer there.
#define TALBRIX_SCHEMA_Enum(Name, ID, Type) TFeld{#Name, ID, pkLongInt, #Type}
// Forwards to the macro of the wrapped kind with name and ID only, so a kind that needs a third
// argument, such as Enum, cannot be wrapped.
#define TALBRIX_SCHEMA_Own(Name, ID, Kind) TALBRIX_SCHEMA_##Kind(Name, ID)
// The fields of the record and of every record it derives from, the base's first.
#define TALBRIX_SCHEMA(Record) std::vector<TFeld>{TALBRIX_FIELDS_##Record(TALBRIX_SCHEMA_FIELD)}
// clang-format on

// An article's fields: those every article has, then those of its kind.
std::vector<TFeld> ArtikelFelder(std::initializer_list<std::vector<TFeld>> EigeneFelder)
{
    // The common fields go in first, and FindFeld returns the first match, so they would win over
    // a later field with the same name or ID.
    std::vector<TFeld> felder = TALBRIX_SCHEMA(TCustomArtikel);
    for (const std::vector<TFeld>& teil : EigeneFelder)
        felder.insert(felder.end(), teil.begin(), teil.end());
    return felder;
}

// Built on the first call, which avoids depending on the initialisation order of other globals.
// The vector is const and never grows afterwards, so pointers into it that the Find functions hand
// out stay valid while the program runs.
const std::vector<TArt>& Table()
{
    // Entries that call TALBRIX_SCHEMA directly, such as TBlech or TPLZBereich, do not get the
    // TCustomArtikel fields that ArtikelFelder puts in front.
    static const std::vector<TArt> table{
        {"TRoofHook", ArtikelTyp::RoofHook, "RoofHook",
         ArtikelFelder({TALBRIX_SCHEMA(TDachBefestigerArtikel), TALBRIX_SCHEMA(TRoofHook)})},
        {"THangerBolt", ArtikelTyp::HangerBolt, "HangerBolt",
         ArtikelFelder({TALBRIX_SCHEMA(TDachBefestigerArtikel), TALBRIX_SCHEMA(THangerBolt)})},
        {"TWoodScrew", ArtikelTyp::WoodScrew, "WoodScrew", ArtikelFelder({TALBRIX_SCHEMA(TWoodScrew)})},
        {"TBlech", ArtikelTyp::Blech, "Blech", TALBRIX_SCHEMA(TBlech)},
        {"TZugfaehigkeit", ArtikelTyp::Zugfaehigkeit, "Zugfaehigkeit", TALBRIX_SCHEMA(TZugfaehigkeit)},
        {"TBracket", ArtikelTyp::Bracket, "Bracket", ArtikelFelder({TALBRIX_SCHEMA(TBracket)})},
        {"TXStone", ArtikelTyp::XStone, "XStone", ArtikelFelder({TALBRIX_SCHEMA(TXStone)})},
        {"TBaseRail", ArtikelTyp::BaseRail, "BaseRail", TALBRIX_SCHEMA(TBaseRail)},
        {"TRail", ArtikelTyp::Rail, "Rail", ArtikelFelder({TALBRIX_SCHEMA(TRail)})},
        {"TRailSplice", ArtikelTyp::RailSplice, "RailSplice", ArtikelFelder({TALBRIX_SCHEMA(TRailSplice)})},
        {"TRailFastener", ArtikelTyp::RailFastener, "RailFastener",
         ArtikelFelder({TALBRIX_SCHEMA(TRailFastener)})},
        {"TModuleClamp", ArtikelTyp::ModuleClamp, "ModuleClamp",
         ArtikelFelder({TALBRIX_SCHEMA(TKlemmenArtikel), TALBRIX_SCHEMA(TModuleClamp)})},
        {"TModuleEndClamp", ArtikelTyp::ModuleEndClamp, "ModuleClamp",
         ArtikelFelder({TALBRIX_SCHEMA(TKlemmenArtikel), TALBRIX_SCHEMA(TModuleEndClamp)})},
        {"TClampScrew", ArtikelTyp::ClampScrew, "ClampScrew", ArtikelFelder({TALBRIX_SCHEMA(TClampScrew)})},
        {"TNut", ArtikelTyp::Nut, "Nut", ArtikelFelder({TALBRIX_SCHEMA(TNut)})},
        {"TSlippingProtection", ArtikelTyp::SlippingProtection, "SlippingProtection",
         ArtikelFelder({TALBRIX_SCHEMA(TSlippingProtection)})},
        {"TDreieck", ArtikelTyp::Dreieck, "Dreieck", ArtikelFelder({TALBRIX_SCHEMA(TDreieck)})},
        {"TTelescopeRail", ArtikelTyp::TelescopeRail, "TelescopeRail",
         ArtikelFelder({TALBRIX_SCHEMA(TTelescopeRail)})},
        {"TPLZBereich", ArtikelTyp::PLZ, "PLZ", TALBRIX_SCHEMA(TPLZBereich)},
        {"TModultyp", ArtikelTyp::Modul, "", TALBRIX_SCHEMA(TModultyp)},
        {"TArtikelNrItem", ArtikelTyp::KundenItemNo, "KundenItemNo", TALBRIX_SCHEMA(TArtikelNrItem)},
    };
    return table;
}

const std::vector<TEnum>& Enums()
{
    // A type named in an Enum field but absent from this list makes FindEnum return null, so a new
    // enum type in a field table needs an entry here as well.
    static const std::vector<TEnum> enums{
        {"TTypeOfArticle", {"toaEinzelartikel", "toaSet"}},
        {"TMontageSystem", {"msNone", "msOmnu", "msPomilo"}},
        {"TUnterkonstruktionsmaterial", {"uknone", "ukStahl", "ukHolz"}},
        {"TAnbindungObereSchiene", {"aoNone", "aoSeitlicherNutenstein", "aoSeitlichesMontageplaettchen"}},
    };
    return enums;
}
} // namespace

const std::vector<TArt>& Arten()
{
    return Table();
}

const TArt* FindArt(const QString& Klasse)
{
    // The comparison is case-sensitive, and an unknown class gives null, which the caller has to
    // check.
    for (const TArt& art : Table())
        if (Klasse == QLatin1String(art.Klasse))
            return &art;
    return nullptr;
}

const TArt* FindArt(std::int32_t TypID, const QString& ItemName)
{
    // Both parts must match, because the item name alone is ambiguous: TModuleClamp and
    // TModuleEndClamp share "ModuleClamp" and differ only in the type ID.
    for (const TArt& art : Table())
        if (art.TypID == TypID && ItemName == QLatin1String(art.ItemName))
            return &art;
    return nullptr;
}

const TFeld* TArt::FindFeld(const QString& Name) const
{
    // Searches this kind's own list, which already includes the inherited and common fields, so no
    // second lookup in a base record is needed.
    for (const TFeld& feld : Felder)
        if (Name == QLatin1String(feld.Name))
            return &feld;
    return nullptr;
}

const TFeld* TArt::FindFeld(std::int32_t ID) const
{
    // IDs are looked up within one kind only; the same number may stand for another field
    // elsewhere.
    for (const TFeld& feld : Felder)
        if (feld.ID == ID)
            return &feld;
    return nullptr;
}

const TEnum* FindEnum(const char* Name)
{
    // Accepts the null type name of a field that is no enum, so callers can pass it on without a
    // test of their own.
    if (!Name)
        return nullptr;
    // Both sides are wrapped because comparing the raw pointers would test addresses instead of
    // text.
    for (const TEnum& e : Enums())
        if (QLatin1String(Name) == QLatin1String(e.Name))
            return &e;
    return nullptr;
}
} // namespace CatalogueSchema
