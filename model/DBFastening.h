#pragma once

// The articles that fasten the mounting system to the roof and to each other: roof hooks, hanger
// bolts, wood screws with their sheet grades and pull-out capacities, brackets and cross
// connectors (X-stones). The same property ID has the same meaning in every kind: 10014 is the
// piece weight whatever its name says, 10073 and 10102 the first and second bracket.

#include "DBCustom.h"

// What every article that carries the mounting system on the roof has: its resistances and the
// roof coverings it is made for.
class TDachBefestigerArtikel : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetStrainPressureSuctionParallelKN() const { return Double(10031); }
    void SetStrainPressureSuctionParallelKN(double Value) const { SetDouble(10031, Value); }
    double GetStrainPressureVerticalKN() const { return Double(10032); }
    void SetStrainPressureVerticalKN(double Value) const { SetDouble(10032, Value); }
    double GetStrainSuctionVerticalKN() const { return Double(10033); }
    void SetStrainSuctionVerticalKN(double Value) const { SetDouble(10033, Value); }
    bool GetForPfanne() const { return Boolean(10034); }
    void SetForPfanne(bool Value) const { SetBoolean(10034, Value); }
    bool GetForSchiefer() const { return Boolean(10035); }
    void SetForSchiefer(bool Value) const { SetBoolean(10035, Value); }
    bool GetForBiberschwanz() const { return Boolean(10036); }
    void SetForBiberschwanz(bool Value) const { SetBoolean(10036, Value); }
    bool GetForWelleternit() const { return Boolean(10053); }
    void SetForWelleternit(bool Value) const { SetBoolean(10053, Value); }
    bool GetForTrapez() const { return Boolean(10052); }
    void SetForTrapez(bool Value) const { SetBoolean(10052, Value); }
    bool GetForSandwich() const { return Boolean(10051); }
    void SetForSandwich(bool Value) const { SetBoolean(10051, Value); }
    bool GetForBlechfalz() const { return Boolean(10050); }
    void SetForBlechfalz(bool Value) const { SetBoolean(10050, Value); }
    bool GetForBitumschindeln() const { return Boolean(10087); }
    void SetForBitumschindeln(bool Value) const { SetBoolean(10087, Value); }
};

// A roof hook. Lengths in mm, strains in kN, the piece weight in kg.
class TRoofHook : public TDachBefestigerArtikel
{
public:
    using TDachBefestigerArtikel::TDachBefestigerArtikel;

    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    double GetLengthMM() const { return Double(10008); }
    void SetLengthMM(double Value) const { SetDouble(10008, Value); }
    double GetWidthMM() const { return Double(10011); }
    void SetWidthMM(double Value) const { SetDouble(10011, Value); }
    double GetHeightMM() const { return Double(10017); }
    void SetHeightMM(double Value) const { SetDouble(10017, Value); }
    double GetWeightPerPieceKG() const { return Double(10014); }
    void SetWeightPerPieceKG(double Value) const { SetDouble(10014, Value); }
    QString GetScrewItemNo() const { return Text(10071); }
    void SetScrewItemNo(const QString& Value) const { SetText(10071, Value); }
    std::int32_t GetNoOfScrewsForRafterRoofbeamFastening() const { return LongInt(10037); }
    void SetNoOfScrewsForRafterRoofbeamFastening(std::int32_t Value) const { SetLongInt(10037, Value); }
    double GetSizeOfScrews() const { return Double(10038); }
    void SetSizeOfScrews(double Value) const { SetDouble(10038, Value); }
    QString GetBracketItemNo() const { return Text(10073); }
    void SetBracketItemNo(const QString& Value) const { SetText(10073, Value); }
    double GetLochabstand() const { return Double(10109); }
    void SetLochabstand(double Value) const { SetDouble(10109, Value); }
    double GetMaximalerAbstand() const { return Double(10111); }
    void SetMaximalerAbstand(double Value) const { SetDouble(10111, Value); }
    double GetMinPTDicke() const { return Double(10112); }
    void SetMinPTDicke(double Value) const { SetDouble(10112, Value); }
    double GetMaxPTDicke() const { return Double(10113); }
    void SetMaxPTDicke(double Value) const { SetDouble(10113, Value); }
    bool GetIsDoppeltBefestigt() const { return Boolean(10140); }
    void SetIsDoppeltBefestigt(bool Value) const { SetBoolean(10140, Value); }
    bool GetIsSupervisor() const { return Boolean(10151); }
    void SetIsSupervisor(bool Value) const { SetBoolean(10151, Value); }
    bool GetUseWithBlechschiene() const { return Boolean(10153); }
    void SetUseWithBlechschiene(bool Value) const { SetBoolean(10153, Value); }
    bool GetIsTrapezhalter() const { return Boolean(10154); }
    void SetIsTrapezhalter(bool Value) const { SetBoolean(10154, Value); }
    bool GetForVertikaleSchiene() const { return Boolean(10155); }
    void SetForVertikaleSchiene(bool Value) const { SetBoolean(10155, Value); }
    QString GetBracket2ItemNo() const { return Text(10102); }
    void SetBracket2ItemNo(const QString& Value) const { SetText(10102, Value); }
    bool GetNichtEinlagig() const { return Boolean(10164); }
    void SetNichtEinlagig(bool Value) const { SetBoolean(10164, Value); }
    std::int32_t GetKuenstlicherMaxAbstand() const { return LongInt(10169); }
    void SetKuenstlicherMaxAbstand(std::int32_t Value) const { SetLongInt(10169, Value); }
};

// A hanger bolt (or facade screw when it has a yield moment). Lengths in mm, strains in kN.
class THangerBolt : public TDachBefestigerArtikel
{
public:
    using TDachBefestigerArtikel::TDachBefestigerArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    double GetLengthMM() const { return Double(10008); }
    void SetLengthMM(double Value) const { SetDouble(10008, Value); }
    double GetLengthOfThreadMM() const { return Double(10049); }
    void SetLengthOfThreadMM(double Value) const { SetDouble(10049, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    QString GetBracketItemNo() const { return Text(10073); }
    void SetBracketItemNo(const QString& Value) const { SetText(10073, Value); }
    QString GetBracketItemNo2() const { return Text(10102); }
    void SetBracketItemNo2(const QString& Value) const { SetText(10102, Value); }
    double GetFliessmoment() const { return Double(10098); }
    void SetFliessmoment(double Value) const { SetDouble(10098, Value); }
    double GetminEinschraubtiefe() const { return Double(10099); }
    void SetminEinschraubtiefe(double Value) const { SetDouble(10099, Value); }
    double GetmaxEinschraubtiefe() const { return Double(10100); }
    void SetmaxEinschraubtiefe(double Value) const { SetDouble(10100, Value); }
    TUnterkonstruktionsmaterial GetUnterkonstruktion() const
    {
        return static_cast<TUnterkonstruktionsmaterial>(LowByte(10101));
    }
    void SetUnterkonstruktion(TUnterkonstruktionsmaterial Value) const { SetEnum(10101, Value); }
    double GetSizeOfThread() const { return Double(10026); }
    void SetSizeOfThread(double Value) const { SetDouble(10026, Value); }
    bool GetIsDoppeltBefestigt() const { return Boolean(10140); }
    void SetIsDoppeltBefestigt(bool Value) const { SetBoolean(10140, Value); }
};

// Pull-out capacity of a wood screw in a sheet of thickness t.
class TZugfaehigkeit : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    double Gett() const { return Double(10097); }
    void Sett(double Value) const { SetDouble(10097, Value); }
    double GetF_Zug() const { return Double(10095); }
    void SetF_Zug(double Value) const { SetDouble(10095, Value); }
    double GetF_Par() const { return Double(10096); }
    void SetF_Par(double Value) const { SetDouble(10096, Value); }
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

// A sheet grade of a wood screw, with its pull-out capacities by sheet thickness.
class TBlech : public TArtikelRecord
{
public:
    using TArtikelRecord::TArtikelRecord;

    QString GetSorte() const { return Text(10094); }
    void SetSorte(const QString& Value) const { SetText(10094, Value); }
    double GetRm_min_N_mm2() const { return Double(10093); }
    void SetRm_min_N_mm2(double Value) const { SetDouble(10093, Value); }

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

// A wood screw, with the sheet grades for which its pull-out capacities are given.
class TWoodScrew : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
    double GetMaximumSuctionVerticalToRoofKNperM2() const { return Double(10027); }
    void SetMaximumSuctionVerticalToRoofKNperM2(double Value) const { SetDouble(10027, Value); }
    QString GetQualityCharacteristics() const { return Text(10028); }
    void SetQualityCharacteristics(const QString& Value) const { SetText(10028, Value); }
    std::int32_t GetTypeOfApplication() const { return LongInt(10029); }
    void SetTypeOfApplication(std::int32_t Value) const { SetLongInt(10029, Value); }

    // The child list, created empty when the screw has none.
    TBleche GetBleche() const;
};

// A bracket, with the article numbers of its screw and nut.
class TBracket : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetWeightPerPieceG() const { return Double(10014); }
    void SetWeightPerPieceG(double Value) const { SetDouble(10014, Value); }
    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    double GetLengthOfScrewMM() const { return Double(10025); }
    void SetLengthOfScrewMM(double Value) const { SetDouble(10025, Value); }
    double GetSizeOfThreadMM() const { return Double(10026); }
    void SetSizeOfThreadMM(double Value) const { SetDouble(10026, Value); }
    std::int32_t GetTypeOfApplication() const { return LongInt(10029); }
    void SetTypeOfApplication(std::int32_t Value) const { SetLongInt(10029, Value); }
    QString GetScrewItemNo() const { return Text(10071); }
    void SetScrewItemNo(const QString& Value) const { SetText(10071, Value); }
    QString GetNutItemNo() const { return Text(10092); }
    void SetNutItemNo(const QString& Value) const { SetText(10092, Value); }
};

// A cross connector (X-stone) of a two-layer rail system.
class TXStone : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    double GetStrainPressureSuctionParallelKN() const { return Double(10031); }
    void SetStrainPressureSuctionParallelKN(double Value) const { SetDouble(10031, Value); }
    double GetStrainPressureVerticalKN() const { return Double(10032); }
    void SetStrainPressureVerticalKN(double Value) const { SetDouble(10032, Value); }
    double GetStrainSuctionVerticalKN() const { return Double(10033); }
    void SetStrainSuctionVerticalKN(double Value) const { SetDouble(10033, Value); }
    double GetWeightPerPiece() const { return Double(10014); }
    void SetWeightPerPiece(double Value) const { SetDouble(10014, Value); }
    QString GetBracketItemNo() const { return Text(10073); }
    void SetBracketItemNo(const QString& Value) const { SetText(10073, Value); }
    QString GetBracket2ItemNo() const { return Text(10102); }
    void SetBracket2ItemNo(const QString& Value) const { SetText(10102, Value); }
    TAnbindungObereSchiene GetAnbindungObereSchiene() const
    {
        return static_cast<TAnbindungObereSchiene>(LowByte(10182));
    }
    void SetAnbindungObereSchiene(TAnbindungObereSchiene Value) const { SetEnum(10182, Value); }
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
