#pragma once

// The articles that fasten the mounting system to the roof and to each other: roof hooks, hanger
// bolts, wood screws with their sheet grades and pull-out capacities, brackets and cross
// connectors (X-stones). The same property ID has the same meaning in every kind: 10014 is the
// piece weight whatever its name says, 10073 and 10102 the first and second bracket.

#include "DBCustom.h"

// clang-format off
#define TALBRIX_FIELDS_TDachBefestigerArtikel(F) \
    F(StrainPressureSuctionParallelKN, 10031, Double) \
    F(StrainPressureVerticalKN, 10032, Double) \
    F(StrainSuctionVerticalKN, 10033, Double) \
    F(ForPfanne, 10034, Boolean) \
    F(ForSchiefer, 10035, Boolean) \
    F(ForBiberschwanz, 10036, Boolean) \
    F(ForWelleternit, 10053, Boolean) \
    F(ForTrapez, 10052, Boolean) \
    F(ForSandwich, 10051, Boolean) \
    F(ForBlechfalz, 10050, Boolean) \
    F(ForBitumschindeln, 10087, Boolean)
// clang-format on

// What every article that carries the mounting system on the roof has: its resistances and the
// roof coverings it is made for.
class TDachBefestigerArtikel : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TDachBefestigerArtikel)
};

// clang-format off
#define TALBRIX_FIELDS_TRoofHook(F) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(LengthMM, 10008, Double) \
    F(WidthMM, 10011, Double) \
    F(HeightMM, 10017, Double) \
    F(WeightPerPieceKG, 10014, Double) \
    F(ScrewItemNo, 10071, Text) \
    F(NoOfScrewsForRafterRoofbeamFastening, 10037, LongInt) \
    F(SizeOfScrews, 10038, Double) \
    F(BracketItemNo, 10073, Text) \
    F(Lochabstand, 10109, Double) \
    F(MaximalerAbstand, 10111, Double) \
    F(MinPTDicke, 10112, Double) \
    F(MaxPTDicke, 10113, Double) \
    F(IsDoppeltBefestigt, 10140, Boolean) \
    F(IsSupervisor, 10151, Boolean) \
    F(UseWithBlechschiene, 10153, Boolean) \
    F(IsTrapezhalter, 10154, Boolean) \
    F(ForVertikaleSchiene, 10155, Boolean) \
    F(Bracket2ItemNo, 10102, Text) \
    F(NichtEinlagig, 10164, Boolean) \
    F(KuenstlicherMaxAbstand, 10169, LongInt)
// clang-format on

// A roof hook. Lengths in mm, strains in kN, the piece weight in kg.
class TRoofHook : public TDachBefestigerArtikel
{
public:
    using TDachBefestigerArtikel::TDachBefestigerArtikel;

    TALBRIX_RECORD_FIELDS(TRoofHook)
};

// clang-format off
#define TALBRIX_FIELDS_THangerBolt(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(LengthMM, 10008, Double) \
    F(LengthOfThreadMM, 10049, Double) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(BracketItemNo, 10073, Text) \
    F(BracketItemNo2, 10102, Text) \
    F(Fliessmoment, 10098, Double) \
    F(minEinschraubtiefe, 10099, Double) \
    F(maxEinschraubtiefe, 10100, Double) \
    F(Unterkonstruktion, 10101, Enum, TUnterkonstruktionsmaterial) \
    F(SizeOfThread, 10026, Double) \
    F(IsDoppeltBefestigt, 10140, Boolean)
// clang-format on

// A hanger bolt (or facade screw when it has a yield moment). Lengths in mm, strains in kN.
class THangerBolt : public TDachBefestigerArtikel
{
public:
    using TDachBefestigerArtikel::TDachBefestigerArtikel;

    TALBRIX_RECORD_FIELDS(THangerBolt)
};

// clang-format off
#define TALBRIX_FIELDS_TZugfaehigkeit(F) \
    F(t, 10097, Double) \
    F(F_Zug, 10095, Double) \
    F(F_Par, 10096, Double)
// clang-format on

// Pull-out capacity of a wood screw in a sheet of thickness t.
class TZugfaehigkeit : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    TALBRIX_RECORD_FIELDS(TZugfaehigkeit)
};

// The pull-out capacities of a sheet grade (its child list).
class TZugfaehigkeiten : public TModelList
{
public:
    using TModelList::TModelList;

    // The row at Index (the library's index check).
    TZugfaehigkeit getItem(int Index) const { return TZugfaehigkeit(ItemAt(Index)); }
    // The last row in list order whose t is not above minBlechdicke; none when there is none.
    TZugfaehigkeit getItem(double minBlechdicke) const;
};

// clang-format off
#define TALBRIX_FIELDS_TBlech(F) \
    F(Sorte, 10094, Text) \
    F(Rm_min_N_mm2, 10093, Double)
// clang-format on

// A sheet grade of a wood screw, with its pull-out capacities by sheet thickness.
class TBlech : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    TALBRIX_RECORD_FIELDS(TBlech)

    // The child list, created empty when the grade has none.
    TZugfaehigkeiten GetZugfaehigkeiten() const;
};

// The sheet grades of a wood screw (its child list).
class TBleche : public TModelList
{
public:
    using TModelList::TModelList;

    // A new grade with its short-property list and an empty child list, Sorte empty, Rm_min_N_mm2 0.
    TBlech addItem() const;
    TBlech getItem(int Index) const { return TBlech(ItemAt(Index)); }
    // The last grade in list order whose Rm_min_N_mm2 is not above minBlechzugfestigkeit; none when
    // there is none.
    TBlech getItem(double minBlechzugfestigkeit) const;
};

// clang-format off
#define TALBRIX_FIELDS_TWoodScrew(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(Material, 10024, Text) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThreadMM, 10026, Double) \
    F(MaximumSuctionVerticalToRoofKNperM2, 10027, Double) \
    F(QualityCharacteristics, 10028, Text) \
    F(TypeOfApplication, 10029, LongInt)
// clang-format on

// A wood screw, with the sheet grades for which its pull-out capacities are given.
class TWoodScrew : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TWoodScrew)

    // The child list, created empty when the screw has none.
    TBleche GetBleche() const;
};

// clang-format off
#define TALBRIX_FIELDS_TBracket(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(Material, 10024, Text) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThreadMM, 10026, Double) \
    F(TypeOfApplication, 10029, LongInt) \
    F(ScrewItemNo, 10071, Text) \
    F(NutItemNo, 10092, Text)
// clang-format on

// A bracket, with the article numbers of its screw and nut.
class TBracket : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TBracket)
};

// clang-format off
#define TALBRIX_FIELDS_TXStone(F) \
    F(StrainPressureSuctionParallelKN, 10031, Double) \
    F(StrainPressureVerticalKN, 10032, Double) \
    F(StrainSuctionVerticalKN, 10033, Double) \
    F(WeightPerPiece, 10014, Double) \
    F(BracketItemNo, 10073, Text) \
    F(Bracket2ItemNo, 10102, Text) \
    F(AnbindungObereSchiene, 10182, Enum, TAnbindungObereSchiene)
// clang-format on

// A cross connector (X-stone) of a two-layer rail system.
class TXStone : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TXStone)
};

// The catalogue "croofhook.cdb".
class TRoofHooks : public TCustomArtikelList
{
public:
    TRoofHook getItem(int Index) const { return TRoofHook(GetItem(Index)); }
    TRoofHook addItem();
    bool LoadFromFile();
};

// The catalogue "changerbolt.cdb".
class THangerBolts : public TCustomArtikelList
{
public:
    THangerBolt getItem(int Index) const { return THangerBolt(GetItem(Index)); }
    THangerBolt addItem();
    bool LoadFromFile();
};

// The catalogue "cwoodscrew.cdb".
class TWoodScrews : public TCustomArtikelList
{
public:
    TWoodScrew getItem(int Index) const { return TWoodScrew(GetItem(Index)); }
    TWoodScrew addItem();
    bool LoadFromFile();
};

// The catalogue "cbracket.cdb".
class TBrackets : public TCustomArtikelList
{
public:
    TBracket getItem(int Index) const { return TBracket(GetItem(Index)); }
    TBracket addItem();
    bool LoadFromFile();
};

// The catalogue "cxstone.cdb".
class TXStones : public TCustomArtikelList
{
public:
    TXStone getItem(int Index) const { return TXStone(GetItem(Index)); }
    TXStone addItem();
    bool LoadFromFile();
};
