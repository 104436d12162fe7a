#pragma once

// The articles that carry and hold the modules: base rails (the profiles the planner chooses),
// rails of a given length, splices, rail fasteners, middle and end clamps, clamp screws,
// nuts, slip protections and triangular frames.

#include "DBCustom.h"

// clang-format off
#define TALBRIX_FIELDS_TBaseRail(F) \
    F(DBID, 10012, LongInt) \
    F(RailName, 10039, Text) \
    F(MontageSystem, 10103, Enum, TMontageSystem) \
    F(StaticIz, 10018, Double) \
    F(StaticIy, 10019, Double) \
    F(StaticWz, 10020, Double) \
    F(StaticWy, 10021, Double) \
    F(Active, 10004, Boolean) \
    F(ForTrapezBlech, 10052, Boolean) \
    F(BildPfad, 10072, Text) \
    F(NoOfXStones, 10104, LongInt) \
    F(MontageAnleitung, 10105, Text) \
    F(Sonderartikel, 10110, Boolean) \
    F(ForSchraegdach, 10122, Own, Boolean) \
    F(UntereLageSchraegdach, 10181, Boolean) \
    F(ObereLageSchraegdach, 10180, Boolean) \
    F(ForFlachdach, 10123, Boolean) \
    F(ModulschienenFlachdach, 10183, Boolean) \
    F(UntereLageFlachdach, 10185, Boolean) \
    F(ObereLageFlachdach, 10184, Boolean) \
    F(GewichtProM, 10015, Double) \
    F(EModul, 10142, Double) \
    F(DoppelteBefestigungMoeglich, 10147, Boolean) \
    F(DoppelteBefestigungsBreite, 10148, Double) \
    F(BallastRail, 10149, Boolean) \
    F(BlechRailStueck, 10156, Boolean) \
    F(EinzelBefestigungMoeglich, 10157, Boolean) \
    F(AnbindungObereSchiene, 10182, Enum, TAnbindungObereSchiene) \
    F(Length, 10008, Double)
// clang-format on

// A base rail: the profile of module and cross rails, with its section values. Not an article
// itself, so a plain record whose IDs agree with the articles' where the meaning does.
class TBaseRail : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    TALBRIX_RECORD_FIELDS(TBaseRail)

    // Absent reads true: profiles made before the flag existed were all for pitched roofs.
    bool GetForSchraegdach() const;
    void SetForSchraegdach(bool Value) const { SetBoolean(idForSchraegdach, Value); }
};

// clang-format off
#define TALBRIX_FIELDS_TRail(F) \
    F(LengthMM, 10008, Double) \
    F(WidthMM, 10011, Double) \
    F(HeightMM, 10017, Double) \
    F(GewichtG, 10014, Double) \
    F(GewichtGproM, 10015, Double) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(GrundSchiene, 10016, LongInt) \
    F(CrossSectionSurface, 10040, Double) \
    F(KreuzverbinderItemNo, 10174, Text)
// clang-format on

// A rail article of a given length, of the profile GrundSchiene.
class TRail : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TRail)
};

// clang-format off
#define TALBRIX_FIELDS_TRailSplice(F) \
    F(LengthMM, 10008, Double) \
    F(WidthMM, 10011, Double) \
    F(HeightMM, 10017, Double) \
    F(GewichtG, 10014, Double) \
    F(GewichtGproM, 10015, Double) \
    F(GrundSchiene, 10016, LongInt) \
    F(CrossSectionSurface, 10040, Double) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(BracketItemNo, 10073, Text) \
    F(BracketItemCount, 10161, LongInt)
// clang-format on

// A splice that joins two rails of the profile GrundSchiene.
class TRailSplice : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TRailSplice)
};

// clang-format off
#define TALBRIX_FIELDS_TRailFastener(F) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThread, 10026, Double) \
    F(GewichtG, 10014, Double) \
    F(Material, 10024, Text) \
    F(Grundschiene, 10016, LongInt) \
    F(NutItemNo, 10092, Text)
// clang-format on

// A rail fastener (screw with nut) of the profile Grundschiene.
class TRailFastener : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TRailFastener)
};

// clang-format off
#define TALBRIX_FIELDS_TKlemmenArtikel(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(LengthMM, 10008, Double) \
    F(WidthMM, 10011, Double) \
    F(MaxHeightOfModulFrame, 10009, Double) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThreadMM, 10026, Double) \
    F(Duennschicht, 10091, Boolean) \
    F(ScrewItemNo, 10071, Text) \
    F(NutItemNo, 10092, Text) \
    F(BracketItemNo, 10073, Text)
// clang-format on

// What middle and end clamps share: size, material, the frame height they reach up to and the
// screw, nut and bracket that go with them.
class TKlemmenArtikel : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TKlemmenArtikel)
};

// clang-format off
#define TALBRIX_FIELDS_TModuleClamp(F) \
    F(MinHeightOfModulFrame, 10010, Double)
// clang-format on

// A middle clamp for module frames between the two heights.
class TModuleClamp : public TKlemmenArtikel
{
public:
    using TKlemmenArtikel::TKlemmenArtikel;

    TALBRIX_RECORD_FIELDS(TModuleClamp)
};

// clang-format off
#define TALBRIX_FIELDS_TModuleEndClamp(F) \
    F(HeightOfModulFrame, 10013, Double)
// clang-format on

// An end clamp made for one module frame height (up to MaxHeightOfModulFrame when set).
class TModuleEndClamp : public TKlemmenArtikel
{
public:
    using TKlemmenArtikel::TKlemmenArtikel;

    TALBRIX_RECORD_FIELDS(TModuleEndClamp)
};

// clang-format off
#define TALBRIX_FIELDS_TClampScrew(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(Material, 10024, Text) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThreadMM, 10026, Double) \
    F(NutItemNo, 10092, Text)
// clang-format on

// A clamp screw.
class TClampScrew : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TClampScrew)
};

// clang-format off
#define TALBRIX_FIELDS_TNut(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(Material, 10024, Text) \
    F(SizeOfThreadMM, 10026, Double)
// clang-format on

// A nut.
class TNut : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TNut)
};

// clang-format off
#define TALBRIX_FIELDS_TSlippingProtection(F) \
    F(WeightPerPieceG, 10014, Double) \
    F(LengthOfScrewMM, 10025, Double) \
    F(SizeOfThreadMM, 10026, Double) \
    F(NutItemNo, 10092, Text)
// clang-format on

// A slip protection that keeps modules from sliding down the rails.
class TSlippingProtection : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TSlippingProtection)
};

// clang-format off
#define TALBRIX_FIELDS_TDreieck(F) \
    F(AufstellWinkelDirekt, 10114, Double) \
    F(AufstellWinkelMin, 10115, Double) \
    F(AufstellWinkelMax, 10116, Double) \
    F(SchenkellaengeUnten, 10118, Double) \
    F(Lastpunkt1SchenkelUnten, 10129, Double) \
    F(Lastpunkt2SchenkelUnten, 10130, Double) \
    F(SchenkelUntenIy, 10135, Double) \
    F(SchenkelUntenIz, 10136, Double) \
    F(SchenkelUntenWy, 10137, Double) \
    F(SchenkelUntenWz, 10138, Double) \
    F(SchenkelUntenEModul, 10143, Double) \
    F(SchenkelUntenGewichtProM, 10144, Double) \
    F(SchenkellaengeOben, 10117, Double) \
    F(AuflagerpunktSchenkelOben, 10128, Double) \
    F(SchenkelObenIy, 10131, Double) \
    F(SchenkelObenIz, 10132, Double) \
    F(SchenkelObenWy, 10133, Double) \
    F(SchenkelObenWz, 10134, Double) \
    F(SchenkelObenEModul, 10145, Double) \
    F(SchenkelObenGewichtProM, 10146, Double) \
    F(Profilhoehe, 10119, Double) \
    F(VersteifungItemNo, 10141, Text) \
    F(GewichtG, 10014, Double) \
    F(BefestigungItemNo, 10150, Text)
// clang-format on

// A triangular mounting frame that tilts modules on flat roofs.
class TDreieck : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TDreieck)
};

// The base rails: the per-user copy "cbaserail.cdb", made from the shared catalogue on first use.
class TBaseRails : public TArtikelListBase
{
public:
    TBaseRail getItem(int Index) const { return TBaseRail(GetItem(Index)); }
    TBaseRail addItem();
    // The user's own copy when there is one; otherwise the shared file, which then becomes the
    // user's copy.
    bool LoadFromFile();
    // Writes the user's copy.
    bool SaveToFile();
};

// The catalogue "crail.cdb" (which also holds the rail fasteners).
class TRails : public TCustomArtikelList
{
public:
    TRail getItem(int Index) const { return TRail(GetItem(Index)); }
    TRail addItem();
    bool LoadFromFile();
    // Empties DestList and appends a copy (properties, one level) of every rail of the profile
    // BaseRailID, in list order. Only rail items count: fasteners of the same file are left out.
    void FilterBaseRail(std::int32_t BaseRailID, TRails& DestList) const;
};

// The catalogue "crailsplice.cdb".
class TRailSplices : public TCustomArtikelList
{
public:
    TRailSplice getItem(int Index) const { return TRailSplice(GetItem(Index)); }
    TRailSplice addItem();
    bool LoadFromFile();
};

// The rail fasteners, kept in the file of the rails "crail.cdb": the loaded list holds every item of
// that file, whatever its kind.
class TRailFasteners : public TCustomArtikelList
{
public:
    TRailFastener getItem(int Index) const { return TRailFastener(GetItem(Index)); }
    TRailFastener addItem();
    bool LoadFromFile();
};

// The catalogue "cmoduleclamp.cdb".
class TModuleClamps : public TCustomArtikelList
{
public:
    TModuleClamp getItem(int Index) const { return TModuleClamp(GetItem(Index)); }
    TModuleClamp addItem();
    bool LoadFromFile();
};

// The catalogue "cmoduleendclamp.cdb".
class TModuleEndClamps : public TCustomArtikelList
{
public:
    TModuleEndClamp getItem(int Index) const { return TModuleEndClamp(GetItem(Index)); }
    TModuleEndClamp addItem();
    bool LoadFromFile();
};

// The catalogue "cclampscrew.cdb".
class TClampScrews : public TCustomArtikelList
{
public:
    TClampScrew getItem(int Index) const { return TClampScrew(GetItem(Index)); }
    TClampScrew addItem();
    bool LoadFromFile();
};

// The catalogue "cnut.cdb".
class TNuts : public TCustomArtikelList
{
public:
    TNut getItem(int Index) const { return TNut(GetItem(Index)); }
    TNut addItem();
    bool LoadFromFile();
};

// The catalogue "cslippingprot.cdb". getItem answers none for an index out of range, without a message.
class TSlippingProtections : public TCustomArtikelList
{
public:
    TSlippingProtection getItem(int Index) const;
    TSlippingProtection addItem();
    bool LoadFromFile();
};

// The catalogue "cdreiecke.cdb".
class TDreiecke : public TCustomArtikelList
{
public:
    TDreieck getItem(int Index) const { return TDreieck(GetItem(Index)); }
    TDreieck addItem();
    bool LoadFromFile();
};
