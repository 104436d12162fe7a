/*
 * Gives typed access to the stored records of the parts that carry and hold the modules. The
 * classes declare no data of their own: an accessor pair turns a numbered property of the
 * underlying record into a C++ value and back, which is why the setters can be const. The list
 * classes load a catalogue and wrap its entries by index in the matching view. Parts refer to each
 * other by value, not by pointer: rails, splices and fasteners name their profile by a number, and
 * screws, nuts and brackets are named by article number. An ID is part of the stored format, so
 * changing one cuts the code off from existing data.
 */
#pragma once

// The articles that carry and hold the modules: base rails (the profiles the planner chooses),
// rails of a given length, splices, rail fasteners, middle and end clamps, clamp screws, nuts, slip
// protections and triangular frames.

#include "DBCustom.h"

// A base rail: the profile of module and cross rails, with its section values. Not an article
// itself, so a plain record whose IDs agree with the articles' where the meaning does.
class TBaseRail : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    // The number that identifies a profile. Rails, splices and rail fasteners hold a profile
    // number under 10016, and TRails::FilterBaseRail selects by it, so two profiles with the same
    // number would share one set of rails.
    std::int32_t GetDBID() const { return LongInt(10012); }
    // Changes this record only. Articles that name the old number under 10016 keep it and have to
    // be changed separately.
    void SetDBID(std::int32_t Value) const { SetLongInt(10012, Value); }
    // The articles refer to a profile by number and not by this text, so a new name does not break
    // their reference.
    QString GetRailName() const { return Text(10039); }
    void SetRailName(const QString& Value) const { SetText(10039, Value); }
    // The cast does not compare the stored byte with the enumerators, so a number that names none
    // of them reaches the caller as it is. Renumbering TMontageSystem would change the meaning of
    // data already stored.
    TMontageSystem GetMontageSystem() const { return static_cast<TMontageSystem>(LowByte(10103)); }
    void SetMontageSystem(TMontageSystem Value) const { SetEnum(10103, Value); }
    // For these section values the z axis comes before the y axis: 10018 is Iz and 10019 is Iy,
    // then 10020 is Wz and 10021 is Wy. TDreieck numbers its values the other way round, y before
    // z, so IDs must not be copied from one class to the other by position.
    double GetStaticIz() const { return Double(10018); }
    void SetStaticIz(double Value) const { SetDouble(10018, Value); }
    double GetStaticIy() const { return Double(10019); }
    void SetStaticIy(double Value) const { SetDouble(10019, Value); }
    double GetStaticWz() const { return Double(10020); }
    void SetStaticWz(double Value) const { SetDouble(10020, Value); }
    double GetStaticWy() const { return Double(10021); }
    void SetStaticWy(double Value) const { SetDouble(10021, Value); }
    bool GetActive() const { return Boolean(10004); }
    void SetActive(bool Value) const { SetBoolean(10004, Value); }
    bool GetForTrapezBlech() const { return Boolean(10052); }
    void SetForTrapezBlech(bool Value) const { SetBoolean(10052, Value); }
    QString GetBildPfad() const { return Text(10072); }
    void SetBildPfad(const QString& Value) const { SetText(10072, Value); }
    std::int32_t GetNoOfXStones() const { return LongInt(10104); }
    void SetNoOfXStones(std::int32_t Value) const { SetLongInt(10104, Value); }
    QString GetMontageAnleitung() const { return Text(10105); }
    void SetMontageAnleitung(const QString& Value) const { SetText(10105, Value); }
    bool GetSonderartikel() const { return Boolean(10110); }
    void SetSonderartikel(bool Value) const { SetBoolean(10110, Value); }
    // Absent reads true: profiles made before the flag existed were all for pitched roofs.
    bool GetForSchraegdach() const;
    // Storing false is what excludes a profile from pitched roofs. Leaving the property out does
    // not, because the getter takes a missing value as true; code that creates or copies profiles
    // must keep that difference.
    void SetForSchraegdach(bool Value) const { SetBoolean(10122, Value); }
    // The layer flags are independent of each other and of the roof flags: setting one changes no
    // other, and a profile may be marked for both layers. In both roof groups the upper layer has
    // the lower ID, here 10180 against 10181, although the lower layer is declared first.
    bool GetUntereLageSchraegdach() const { return Boolean(10181); }
    void SetUntereLageSchraegdach(bool Value) const { SetBoolean(10181, Value); }
    bool GetObereLageSchraegdach() const { return Boolean(10180); }
    void SetObereLageSchraegdach(bool Value) const { SetBoolean(10180, Value); }
    bool GetForFlachdach() const { return Boolean(10123); }
    void SetForFlachdach(bool Value) const { SetBoolean(10123, Value); }
    // A flag of its own beside the two layer flags for flat roofs; the pitched-roof group has no
    // counterpart to it.
    bool GetModulschienenFlachdach() const { return Boolean(10183); }
    void SetModulschienenFlachdach(bool Value) const { SetBoolean(10183, Value); }
    bool GetUntereLageFlachdach() const { return Boolean(10185); }
    void SetUntereLageFlachdach(bool Value) const { SetBoolean(10185, Value); }
    bool GetObereLageFlachdach() const { return Boolean(10184); }
    void SetObereLageFlachdach(bool Value) const { SetBoolean(10184, Value); }
    // The same ID as GewichtGproM in TRail and TRailSplice. This name leaves the unit out, so
    // settle the unit before comparing or adding values from both sides.
    double GetGewichtProM() const { return Double(10015); }
    void SetGewichtProM(double Value) const { SetDouble(10015, Value); }
    // Belongs to the profile alone. The two legs of a TDreieck keep their moduli under 10143 and
    // 10145, so a change here does not reach them.
    double GetEModul() const { return Double(10142); }
    void SetEModul(double Value) const { SetDouble(10142, Value); }
    bool GetDoppelteBefestigungMoeglich() const { return Boolean(10147); }
    void SetDoppelteBefestigungMoeglich(bool Value) const { SetBoolean(10147, Value); }
    // Read without regard to 10147: a width can be stored while the flag is false, so test
    // GetDoppelteBefestigungMoeglich before using it.
    double GetDoppelteBefestigungsBreite() const { return Double(10148); }
    void SetDoppelteBefestigungsBreite(double Value) const { SetDouble(10148, Value); }
    bool GetBallastRail() const { return Boolean(10149); }
    void SetBallastRail(bool Value) const { SetBoolean(10149, Value); }
    bool GetBlechRailStueck() const { return Boolean(10156); }
    void SetBlechRailStueck(bool Value) const { SetBoolean(10156, Value); }
    // Not the negation of 10147. The two flags are stored separately, so a profile can allow both
    // ways of fastening, one of them or neither.
    bool GetEinzelBefestigungMoeglich() const { return Boolean(10157); }
    void SetEinzelBefestigungMoeglich(bool Value) const { SetBoolean(10157, Value); }
    // The same ID and enumeration as in TXStone, so the values of a profile and a cross connector
    // can be compared directly. As with the mounting system, the stored byte is cast without a
    // range check.
    TAnbindungObereSchiene GetAnbindungObereSchiene() const
    {
        return static_cast<TAnbindungObereSchiene>(LowByte(10182));
    }
    void SetAnbindungObereSchiene(TAnbindungObereSchiene Value) const { SetEnum(10182, Value); }
    // Shares 10008 with LengthMM of the articles, although this name gives no unit.
    double GetLength() const { return Double(10008); }
    void SetLength(double Value) const { SetDouble(10008, Value); }
};

// A rail article of a given length, of the profile GrundSchiene.
class TRail : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetLengthMM() const { return Double(10008); }
    void SetLengthMM(double Value) const { SetDouble(10008, Value); }
    double GetWidthMM() const { return Double(10011); }
    void SetWidthMM(double Value) const { SetDouble(10011, Value); }
    double GetHeightMM() const { return Double(10017); }
    void SetHeightMM(double Value) const { SetDouble(10017, Value); }
    // Piece weight and weight per metre are two stored values, and neither is computed from the
    // other. A rail of 3000 mm at 900 g per metre should carry 2700 g here; after a change of
    // length or of weight per metre the caller has to set this value again.
    double GetGewichtG() const { return Double(10014); }
    void SetGewichtG(double Value) const { SetDouble(10014, Value); }
    double GetGewichtGproM() const { return Double(10015); }
    void SetGewichtGproM(double Value) const { SetDouble(10015, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    // The profile number that TRails::FilterBaseRail matches. With BaseRailID 3 and a file holding
    // a rail of 3, a fastener of 3, a rail of 4 and another rail of 3, the result is copies of the
    // first and the last entry, in that order.
    std::int32_t GetGrundSchiene() const { return LongInt(10016); }
    void SetGrundSchiene(std::int32_t Value) const { SetLongInt(10016, Value); }
    double GetCrossSectionSurface() const { return Double(10040); }
    void SetCrossSectionSurface(double Value) const { SetDouble(10040, Value); }
    // A reference by article number. Nothing here checks that such an article exists, so a lookup
    // has to allow for finding none.
    QString GetKreuzverbinderItemNo() const { return Text(10174); }
    void SetKreuzverbinderItemNo(const QString& Value) const { SetText(10174, Value); }
};

// A splice that joins two rails of the profile GrundSchiene.
class TRailSplice : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetLengthMM() const { return Double(10008); }
    void SetLengthMM(double Value) const { SetDouble(10008, Value); }
    double GetWidthMM() const { return Double(10011); }
    void SetWidthMM(double Value) const { SetDouble(10011, Value); }
    double GetHeightMM() const { return Double(10017); }
    void SetHeightMM(double Value) const { SetDouble(10017, Value); }
    double GetGewichtG() const { return Double(10014); }
    void SetGewichtG(double Value) const { SetDouble(10014, Value); }
    double GetGewichtGproM() const { return Double(10015); }
    void SetGewichtGproM(double Value) const { SetDouble(10015, Value); }
    // The same property as in TRail, so a splice fits a rail when both hold the same number here;
    // length and cross section say nothing about that.
    std::int32_t GetGrundSchiene() const { return LongInt(10016); }
    void SetGrundSchiene(std::int32_t Value) const { SetLongInt(10016, Value); }
    double GetCrossSectionSurface() const { return Double(10040); }
    void SetCrossSectionSurface(double Value) const { SetDouble(10040, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    QString GetBracketItemNo() const { return Text(10073); }
    void SetBracketItemNo(const QString& Value) const { SetText(10073, Value); }
    // Goes with the article number in 10073: that one says which bracket, this one how many. The
    // clamps have the number without a count, so code that handles both kinds cannot expect 10161
    // everywhere.
    std::int32_t GetBracketItemCount() const { return LongInt(10161); }
    void SetBracketItemCount(std::int32_t Value) const { SetLongInt(10161, Value); }
};

// A rail fastener (screw with nut) of the profile Grundschiene.
class TRailFastener : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThread() const { return Double(10026); }
    void SetSizeOfThread(double Value) const { SetDouble(10026, Value); }
    // The piece weight under 10014, in grams by its name. TRoofHook names the same ID in
    // kilograms, so a total over several kinds of article must convert and not just add up the
    // property.
    double GetGewichtG() const { return Double(10014); }
    void SetGewichtG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    // Spelled with a small s, unlike in TRail and TRailSplice, so generic code cannot call one
    // name for all three. The ID is the same, so a fastener and a rail of one profile look alike
    // by 10016; only the kind of the item tells them apart.
    std::int32_t GetGrundschiene() const { return LongInt(10016); }
    void SetGrundschiene(std::int32_t Value) const { SetLongInt(10016, Value); }
    QString GetNutItemNo() const { return Text(10092); }
    void SetNutItemNo(const QString& Value) const { SetText(10092, Value); }
};

// What middle and end clamps share: size, material, the frame height they reach up to and the
// screw, nut and bracket that go with them.
class TKlemmenArtikel : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    double GetLengthMM() const { return Double(10008); }
    void SetLengthMM(double Value) const { SetDouble(10008, Value); }
    double GetWidthMM() const { return Double(10011); }
    void SetWidthMM(double Value) const { SetDouble(10011, Value); }
    // The upper limit for both kinds of clamp. The lower side differs: TModuleClamp adds a minimum
    // under 10010, TModuleEndClamp a nominal height under 10013.
    double GetMaxHeightOfModulFrame() const { return Double(10009); }
    void SetMaxHeightOfModulFrame(double Value) const { SetDouble(10009, Value); }
    // The clamp describes its screw twice, by length and thread here and by article number in
    // 10071. Setting one does not update the other, so choosing another screw means changing all
    // three values.
    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
    bool GetDuennschicht() const { return Boolean(10091); }
    void SetDuennschicht(bool Value) const { SetBoolean(10091, Value); }
    QString GetScrewItemNo() const { return Text(10071); }
    void SetScrewItemNo(const QString& Value) const { SetText(10071, Value); }
    // A TClampScrew can name a nut under the same ID. A parts list that follows both the clamp and
    // its screw must take the nut from one of them, or it is counted twice.
    QString GetNutItemNo() const { return Text(10092); }
    void SetNutItemNo(const QString& Value) const { SetText(10092, Value); }
    QString GetBracketItemNo() const { return Text(10073); }
    void SetBracketItemNo(const QString& Value) const { SetText(10073, Value); }
};

// A middle clamp for module frames between the two heights.
class TModuleClamp : public TKlemmenArtikel
{
public:
    using TKlemmenArtikel::TKlemmenArtikel;

    // The lower end of the range whose upper end is the inherited 10009. With 30 and 40 stored, a
    // frame of 35 fits and one of 45 does not. The setters do not compare the two ends, so the
    // caller keeps them in order.
    double GetMinHeightOfModulFrame() const { return Double(10010); }
    void SetMinHeightOfModulFrame(double Value) const { SetDouble(10010, Value); }
};

// An end clamp made for one module frame height (up to MaxHeightOfModulFrame when set).
class TModuleEndClamp : public TKlemmenArtikel
{
public:
    using TKlemmenArtikel::TKlemmenArtikel;

    // With 35 here and a maximum of 40 the clamp serves frames from 35 to 40; with no maximum set
    // it serves 35 alone. A check that reads only the inherited maximum would therefore misjudge a
    // clamp without one.
    double GetHeightOfModulFrame() const { return Double(10013); }
    void SetHeightOfModulFrame(double Value) const { SetDouble(10013, Value); }
};

// A clamp screw.
class TClampScrew : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    // The screw's own length and thread, under the IDs where a clamp stores the dimensions of the
    // screw it needs, so the two can be compared property by property.
    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
    QString GetNutItemNo() const { return Text(10092); }
    void SetNutItemNo(const QString& Value) const { SetText(10092, Value); }
};

// A nut.
class TNut : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    // A nut has a thread size but no length. The size shares 10026 with the screws, which makes it
    // the value to compare when pairing them.
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
};

// A slip protection that keeps modules from sliding down the rails.
class TSlippingProtection : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
    // The nut is a separate article named by number, while screw length and thread are stored
    // directly in this article; it has no screw article number under 10071.
    QString GetNutItemNo() const { return Text(10092); }
    void SetNutItemNo(const QString& Value) const { SetText(10092, Value); }
};

// A triangular mounting frame that tilts modules on flat roofs.
class TDreieck : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    // The three angles are stored independently. No setter checks that the minimum lies below the
    // maximum or where the direct angle lies, so whoever fills the record keeps them consistent.
    double GetAufstellWinkelDirekt() const { return Double(10114); }
    void SetAufstellWinkelDirekt(double Value) const { SetDouble(10114, Value); }
    double GetAufstellWinkelMin() const { return Double(10115); }
    void SetAufstellWinkelMin(double Value) const { SetDouble(10115, Value); }
    double GetAufstellWinkelMax() const { return Double(10116); }
    void SetAufstellWinkelMax(double Value) const { SetDouble(10116, Value); }
    // The IDs of the two legs follow no single offset: the upper length is one below the lower
    // (10117 and 10118), the upper section values are four below (10131 and 10135 for Iy), but the
    // upper E modulus is two above (10145 and 10143). Take each ID from its accessor and do not
    // calculate it.
    double GetSchenkellaengeUnten() const { return Double(10118); }
    void SetSchenkellaengeUnten(double Value) const { SetDouble(10118, Value); }
    double GetLastpunkt1SchenkelUnten() const { return Double(10129); }
    void SetLastpunkt1SchenkelUnten(double Value) const { SetDouble(10129, Value); }
    double GetLastpunkt2SchenkelUnten() const { return Double(10130); }
    void SetLastpunkt2SchenkelUnten(double Value) const { SetDouble(10130, Value); }
    double GetSchenkelUntenIy() const { return Double(10135); }
    void SetSchenkelUntenIy(double Value) const { SetDouble(10135, Value); }
    double GetSchenkelUntenIz() const { return Double(10136); }
    void SetSchenkelUntenIz(double Value) const { SetDouble(10136, Value); }
    double GetSchenkelUntenWy() const { return Double(10137); }
    void SetSchenkelUntenWy(double Value) const { SetDouble(10137, Value); }
    double GetSchenkelUntenWz() const { return Double(10138); }
    void SetSchenkelUntenWz(double Value) const { SetDouble(10138, Value); }
    double GetSchenkelUntenEModul() const { return Double(10143); }
    void SetSchenkelUntenEModul(double Value) const { SetDouble(10143, Value); }
    // The weight per metre of this leg only. The upper leg has its own value under 10146, and the
    // whole frame has a piece weight under 10014, which is stored and not summed from the legs.
    double GetSchenkelUntenGewichtProM() const { return Double(10144); }
    void SetSchenkelUntenGewichtProM(double Value) const { SetDouble(10144, Value); }
    double GetSchenkellaengeOben() const { return Double(10117); }
    void SetSchenkellaengeOben(double Value) const { SetDouble(10117, Value); }
    double GetAuflagerpunktSchenkelOben() const { return Double(10128); }
    void SetAuflagerpunktSchenkelOben(double Value) const { SetDouble(10128, Value); }
    double GetSchenkelObenIy() const { return Double(10131); }
    void SetSchenkelObenIy(double Value) const { SetDouble(10131, Value); }
    double GetSchenkelObenIz() const { return Double(10132); }
    void SetSchenkelObenIz(double Value) const { SetDouble(10132, Value); }
    double GetSchenkelObenWy() const { return Double(10133); }
    void SetSchenkelObenWy(double Value) const { SetDouble(10133, Value); }
    double GetSchenkelObenWz() const { return Double(10134); }
    void SetSchenkelObenWz(double Value) const { SetDouble(10134, Value); }
    double GetSchenkelObenEModul() const { return Double(10145); }
    void SetSchenkelObenEModul(double Value) const { SetDouble(10145, Value); }
    double GetSchenkelObenGewichtProM() const { return Double(10146); }
    void SetSchenkelObenGewichtProM(double Value) const { SetDouble(10146, Value); }
    double GetProfilhoehe() const { return Double(10119); }
    void SetProfilhoehe(double Value) const { SetDouble(10119, Value); }
    // Further parts of the frame have IDs of their own, 10141 here and 10150 for the fastening.
    // Code that collects parts through the usual 10071, 10073 and 10092 does not find them.
    QString GetVersteifungItemNo() const { return Text(10141); }
    void SetVersteifungItemNo(const QString& Value) const { SetText(10141, Value); }
    double GetGewichtG() const { return Double(10014); }
    void SetGewichtG(double Value) const { SetDouble(10014, Value); }
    QString GetBefestigungItemNo() const { return Text(10150); }
    void SetBefestigungItemNo(const QString& Value) const { SetText(10150, Value); }
};

// The base rails: the per-user copy "cbaserail.cdb", made from the shared catalogue on first use.
class TBaseRails : public TArtikelListBase
{
public:
    // The view is returned by value, but its setters write to the record behind it, so a change
    // made through a temporary is not lost. This list is not a TCustomArtikelList, so functions
    // that take one do not accept it.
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
    // Wraps whatever stands at Index without looking at its kind here. Since the file also holds
    // fasteners, a loop over the whole list must check the kind before treating an entry as a
    // rail; after FilterBaseRail the destination holds rails only.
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
    // Index counts all entries of the loaded file, not just the fasteners, so it is not a running
    // number of fasteners. Check the kind of the entry before using the view.
    TRailFastener getItem(int Index) const { return TRailFastener(GetItem(Index)); }
    TRailFastener addItem();
    // Reads the same file as TRails::LoadFromFile. Code that changes both lists must take care
    // that writing one does not undo what the other has written.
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
    // Callers must test the result for none and cannot count on an error to reveal a wrong index.
    // The other lists here pass the index straight to GetItem, so replacing this method with their
    // one-line form would change what callers see.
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
