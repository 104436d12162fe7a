#pragma once

// The planning model of one roof layout, and the type of every configuration the calculation
// returns: the chosen module type and articles, the layout options, and below it the generated
// geometry, the obstacles, the zone results and the bill of materials. Values are short properties,
// sub-structures children found by their type ID.

#include "DBModulList.h"
#include "GlobaleTypen.h"
#include "LastenList.h"
#include "PlanungsElemente.h"
#include "Schienen.h"
#include "StueckListe.h"
#include "ToteBereiche.h"

#include <memory>

class TPlanungsParameterList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    // Articles: full copies of catalogue records, held as children. A setter copies the given record
    // (replacing an earlier copy); an empty view removes the copy. The getters give the copy in the
    // view the caller names (the catalogue record classes), none when there is no copy.
    TModultyp GetModultyp() const { return TModultyp(Child(2000)); }
    void SetModultyp(const TUniObjectView& Modul) const { SetArtikel(2000, QStringLiteral("Modul"), Modul); }
    template <class Artikel = TUniObjectView> Artikel GetRoofHookTyp() const { return Artikel(Child(20008)); }
    void SetRoofHookTyp(const TUniObjectView& Haken) const
    {
        SetArtikel(20008, QStringLiteral("RoofHook"), Haken);
    }
    template <class Artikel = TUniObjectView> Artikel GetScrewTyp() const { return Artikel(Child(20005)); }
    void SetScrewTyp(const TUniObjectView& Schraube) const
    {
        SetArtikel(20005, QStringLiteral("WoodScrew"), Schraube);
    }
    template <class Artikel = TUniObjectView> Artikel GetHangerboltTyp() const
    {
        return Artikel(Child(20006));
    }
    void SetHangerboltTyp(const TUniObjectView& Stockschraube) const
    {
        SetArtikel(20006, QStringLiteral("HangerBolt"), Stockschraube);
    }
    template <class Artikel = TUniObjectView> Artikel GetSchienenTyp() const { return Artikel(Child(2001)); }
    void SetSchienenTyp(const TUniObjectView& Schiene) const
    {
        SetArtikel(2001, QStringLiteral("SchienenTyp"), Schiene);
    }
    template <class Artikel = TUniObjectView> Artikel GetKreuzSchienenTyp() const
    {
        return Artikel(Child(2002));
    }
    void SetKreuzSchienenTyp(const TUniObjectView& Schiene) const
    {
        SetArtikel(2002, QStringLiteral("KreuzschienenTyp"), Schiene);
    }

    TModulAusrichtung GetModulausrichtung() const { return static_cast<TModulAusrichtung>(LowByte(5014)); }
    void SetModulausrichtung(TModulAusrichtung Value) const { SetLongInt(5014, Value); }
    TSchienenAusrichtung GetSchienenausrichtung() const
    {
        return static_cast<TSchienenAusrichtung>(LowByte(5015));
    }
    // Anything but sarVertikal stores sarHorizontal.
    void SetSchienenausrichtung(TSchienenAusrichtung Value) const
    {
        SetLongInt(5015, Value == sarVertikal ? sarVertikal : sarHorizontal);
    }
    TValidState GetValidState() const { return static_cast<TValidState>(LowByte(5021)); }
    // Anything but vsAttention and vsValid stores vsInvalid.
    void SetValidState(TValidState Value) const
    {
        SetLongInt(5021, Value == vsAttention || Value == vsValid ? Value : vsInvalid);
    }
    TVerlegeArt GetVerlegeArt() const { return static_cast<TVerlegeArt>(LowByte(5053)); }
    void SetVerlegeArt(TVerlegeArt Value) const { SetLongInt(5053, Value); }
    // Minimum cantilever length of the structural model; 100 when never stored.
    double GetMindestlaengeKragarmStatik() const;
    void SetMindestlaengeKragarmStatik(double Value) const { SetDouble(10121, Value); }

    // View switches.
    bool GetShowDachBereiche() const { return Boolean(5008); }
    void SetShowDachBereiche(bool Value) const { SetBoolean(5008, Value); }
    bool GetShowModule() const { return Boolean(5010); }
    void SetShowModule(bool Value) const { SetBoolean(5010, Value); }
    bool GetShowRails() const { return Boolean(5009); }
    void SetShowRails(bool Value) const { SetBoolean(5009, Value); }
    bool GetShowXRails() const { return Boolean(5018); }
    void SetShowXRails(bool Value) const { SetBoolean(5018, Value); }
    bool GetShowBrackets() const { return Boolean(5011); }
    void SetShowBrackets(bool Value) const { SetBoolean(5011, Value); }
    bool GetShowClamps() const { return Boolean(5013); }
    void SetShowClamps(bool Value) const { SetBoolean(5013, Value); }
    bool GetShowXStones() const { return Boolean(5023); }
    void SetShowXStones(bool Value) const { SetBoolean(5023, Value); }
    bool GetShowVerbinder() const { return Boolean(5031); }
    void SetShowVerbinder(bool Value) const { SetBoolean(5031, Value); }
    // Reserved: neither set nor read by the system.
    double GetDurchbiegung() const { return Double(10139); }
    void SetDurchbiegung(double Value) const { SetDouble(10139, Value); }
    // Largest utilisations over the zones of a configuration.
    double GetMaxHakenAuslastung() const { return Double(10058); }
    void SetMaxHakenAuslastung(double Value) const { SetDouble(10058, Value); }
    double GetMaxXStoneAuslastung() const { return Double(10084); }
    void SetMaxXStoneAuslastung(double Value) const { SetDouble(10084, Value); }
    double GetMaxSchienenAuslastung() const { return Double(10061); }
    void SetMaxSchienenAuslastung(double Value) const { SetDouble(10061, Value); }
    double GetMaxSchienenAuslastungDurchbiegung() const { return Double(10081); }
    void SetMaxSchienenAuslastungDurchbiegung(double Value) const { SetDouble(10081, Value); }
    double GetMaxSchienenAuslastungKragArm() const { return Double(10082); }
    void SetMaxSchienenAuslastungKragArm(double Value) const { SetDouble(10082, Value); }
    double GetMaxKreuzSchienenAuslastung() const { return Double(10065); }
    void SetMaxKreuzSchienenAuslastung(double Value) const { SetDouble(10065, Value); }
    double GetMaxKreuzSchienenAuslastungDurchbiegung() const { return Double(10083); }
    void SetMaxKreuzSchienenAuslastungDurchbiegung(double Value) const { SetDouble(10083, Value); }
    double GetMaxKreuzSchienenAuslastungKragArm() const { return Double(10085); }
    void SetMaxKreuzSchienenAuslastungKragArm(double Value) const { SetDouble(10085, Value); }
    // Spacing of the cross rails; -1 means not fixed.
    std::int32_t GetAbstandKreuzSchienen() const { return LongInt(10063); }
    void SetAbstandKreuzSchienen(std::int32_t Value) const { SetLongInt(10063, Value); }
    // The configuration chosen in the results view.
    bool GetSelected() const { return Boolean(10069); }
    void SetSelected(bool Value) const { SetBoolean(10069, Value); }
    // Total price of the bill of materials.
    double GetPreis() const { return Double(5019); }
    void SetPreis(double Value) const { SetDouble(5019, Value); }
    // Names the edit that the undo copy of this planning reverts.
    QString GetUndoDescription() const { return Text(5028); }
    void SetUndoDescription(const QString& Value) const { SetText(5028, Value); }
    // Two-layer system: module rails lie on cross rails.
    bool GetZweilagig() const { return Boolean(5036); }
    void SetZweilagig(bool Value) const { SetBoolean(5036, Value); }
    // Rail lengths the layout may use.
    bool GetUse6000() const { return Boolean(5041); }
    void SetUse6000(bool Value) const { SetBoolean(5041, Value); }
    bool GetUse3000() const { return Boolean(5042); }
    void SetUse3000(bool Value) const { SetBoolean(5042, Value); }
    bool GetUse2400() const { return Boolean(5043); }
    void SetUse2400(bool Value) const { SetBoolean(5043, Value); }
    bool GetUse1800() const { return Boolean(5044); }
    void SetUse1800(bool Value) const { SetBoolean(5044, Value); }
    bool GetUse1200() const { return Boolean(5045); }
    void SetUse1200(bool Value) const { SetBoolean(5045, Value); }
    bool GetUse600() const { return Boolean(5046); }
    void SetUse600(bool Value) const { SetBoolean(5046, Value); }
    bool GetUseTeleskop() const { return Boolean(5047); }
    void SetUseTeleskop(bool Value) const { SetBoolean(5047, Value); }
    bool GetKragArmeVerlaengern() const { return Boolean(5052); }
    void SetKragArmeVerlaengern(bool Value) const { SetBoolean(5052, Value); }
    // The automatic module layout.
    double GetVerlegeRandFirst() const { return Double(5054); }
    void SetVerlegeRandFirst(double Value) const { SetDouble(5054, Value); }
    double GetVerlegeRandTraufe() const { return Double(5070); }
    void SetVerlegeRandTraufe(double Value) const { SetDouble(5070, Value); }
    double GetVerlegeRandLinks() const { return Double(5071); }
    void SetVerlegeRandLinks(double Value) const { SetDouble(5071, Value); }
    double GetVerlegeRandRechts() const { return Double(5072); }
    void SetVerlegeRandRechts(double Value) const { SetDouble(5072, Value); }
    std::int32_t GetVerlegeZeilen() const { return LongInt(5055); }
    void SetVerlegeZeilen(std::int32_t Value) const { SetLongInt(5055, Value); }
    std::int32_t GetVerlegeSpalten() const { return LongInt(5056); }
    void SetVerlegeSpalten(std::int32_t Value) const { SetLongInt(5056, Value); }
    // The edge distance of the screws.
    bool GetSchraubenRandAbstandBeruecksichtigen() const { return Boolean(5060); }
    void SetSchraubenRandAbstandBeruecksichtigen(bool Value) const { SetBoolean(5060, Value); }
    double GetSchraubenRandAbstandZulaessig() const { return Double(5057); }
    void SetSchraubenRandAbstandZulaessig(double Value) const { SetDouble(5057, Value); }
    double GetSchraubenRandAbstandVorhanden() const { return Double(5058); }
    void SetSchraubenRandAbstandVorhanden(double Value) const { SetDouble(5058, Value); }
    double GetSchraubenRandAbstandAuslastung() const { return Double(5059); }
    void SetSchraubenRandAbstandAuslastung(double Value) const { SetDouble(5059, Value); }
    // Shading.
    bool GetVerschattungBerechnen() const { return Boolean(5064); }
    void SetVerschattungBerechnen(bool Value) const { SetBoolean(5064, Value); }
    double GetSuedabweichung() const { return Double(5066); }
    void SetSuedabweichung(double Value) const { SetDouble(5066, Value); }
    double GetBreitengrad() const { return Double(5067); }
    void SetBreitengrad(double Value) const { SetDouble(5067, Value); }
    double GetLaengengrad() const { return Double(5068); }
    void SetLaengengrad(double Value) const { SetDouble(5068, Value); }
    // Reserved option flags: neither set nor read by the system.
    bool GetUseSchienenEndklemmen() const { return Boolean(5083); }
    void SetUseSchienenEndklemmen(bool Value) const { SetBoolean(5083, Value); }
    bool GetUseKabelclips() const { return Boolean(5082); }
    void SetUseKabelclips(bool Value) const { SetBoolean(5082, Value); }
    bool GetIsDoppeltBefestigt() const { return Boolean(5081); }
    void SetIsDoppeltBefestigt(bool Value) const { SetBoolean(5081, Value); }
    // Clamping, maintenance corridors and expansion joints.
    bool GetUseKlemmungKurzeSeite() const { return Boolean(5073); }
    void SetUseKlemmungKurzeSeite(bool Value) const { SetBoolean(5073, Value); }
    bool GetUseWartungsgang() const { return Boolean(5074); }
    void SetUseWartungsgang(bool Value) const { SetBoolean(5074, Value); }
    double GetWartungsgangAbstand() const { return Double(5075); }
    void SetWartungsgangAbstand(double Value) const { SetDouble(5075, Value); }
    double GetWartungsgangBreite() const { return Double(5076); }
    void SetWartungsgangBreite(double Value) const { SetDouble(5076, Value); }
    bool GetUseDehnungsfuge() const { return Boolean(5077); }
    void SetUseDehnungsfuge(bool Value) const { SetBoolean(5077, Value); }
    double GetDehnungsfugeAbstand() const { return Double(5078); }
    void SetDehnungsfugeAbstand(double Value) const { SetDouble(5078, Value); }
    double GetDehnungsfugeBreite() const { return Double(5079); }
    void SetDehnungsfugeBreite(double Value) const { SetDouble(5079, Value); }
    // Simple calculation: the proof needs a module type but no generated layout.
    bool GetIsSimpleCalculation() const { return Boolean(5085); }
    void SetIsSimpleCalculation(bool Value) const { SetBoolean(5085, Value); }
    // Child lists: an empty child list is created on a child without one; none when the child is
    // missing (before Init).
    TToteBereiche GetToteBereiche() const { return TToteBereiche(ChildListOf(4000, true)); }
    TModulFelder GetModulFelder() const { return TModulFelder(ChildListOf(5027, true)); }
    TModulStraenge GetModulstraenge() const { return TModulStraenge(ChildListOf(5017, true)); }
    TAdapterList GetAdapterList() const { return TAdapterList(ChildListOf(5018, true)); }
    TRutschsicherungen GetRutschsicherungen() const { return TRutschsicherungen(ChildListOf(5015, true)); }
    TSchienenverbinder GetSchienenverbinder() const { return TSchienenverbinder(ChildListOf(5021, true)); }
    TBeschriftungsListe GetBeschriftungen() const { return TBeschriftungsListe(ChildListOf(5024, true)); }
    // The zone results of a configuration; none when it has none.
    TKonfDachlasten GetBereiche() const { return TKonfDachlasten(ChildListOf(1, false)); }
    // Replaces the zone results with a deep copy of the given zone list.
    void SetBereiche(const TUDachLasten& Bereiche) const;
    // Child objects.
    TSchienen GetSchienen() const { return TSchienen(Child(5012)); }
    void SetSchienen(const TSchienen& Schienen) const
    {
        SetSchienenObjekt(5012, QStringLiteral("Schienen"), Schienen);
    }
    TSchienen GetKreuzSchienen() const { return TSchienen(Child(5014)); }
    void SetKreuzSchienen(const TSchienen& Schienen) const
    {
        SetSchienenObjekt(5014, QStringLiteral("KreuzSchienen"), Schienen);
    }
    TKoord GetPVFeldSize() const { return TKoord(Child(5006)); }
    TStueckListe GetStueckListe() const;

    // Creates every missing child of the planning's structure and sets IsSimpleCalculation.
    void Init() const;
    // Sets ValidState from the module type, the layout, the screw edge distance and the zone results.
    void Validate() const;

private:
    void SetArtikel(std::int32_t TypID, const QString& Name, const TUniObjectView& Artikel) const;
    void SetSchienenObjekt(std::int32_t TypID, const QString& Name, const TSchienen& Schienen) const;
    TValidState Pruefe() const;

    // ---- Layout generator: modules, module rails, rail joining, clamps and fasteners ----
public:
    // The roof angle of the layout (degrees): Giebelneigung on the hip face of a hipped roof,
    // Dachneigung on every other roof.
    double GetDachWinkel(const THausParameterList& HausParameter) const;
    // Module size across the slope (along x) and along the slope in the chosen orientation; 0 for
    // marDoppeltQuer and without a module type.
    double GetModulXLength() const;
    double GetModulYZLength() const;
    // Width (along x) resp. length (along the slope) of a field of Spalten columns resp. Zeilen rows,
    // after lowering the count until the field fits into BereichsLaenge resp. BereichsBreite.
    double CalcLaengeModulfeld(std::int32_t& Spalten, double BereichsLaenge) const;
    double CalcBreiteModulfeld(std::int32_t& Zeilen, double BereichsBreite) const;
    // Field sizes with and without the maintenance corridors (or expansion joints) between blocks.
    double LaengeModulfeldMitLaengenausdehnung(double LaengeOhneAusdehnung) const;
    double LaengeModulfeldOhneLaengenausdehnung(double LaengeMitAusdehnung) const;
    double BreiteModulfeldMitLaengenausdehnung(double BreiteOhneAusdehnung) const;
    double BreiteModulfeldOhneLaengenausdehnung(double BreiteMitAusdehnung) const;
    // Lays the modules of the field whose rectangle is in PVFeldSize as new strings; 1 when some
    // string of the planning rests on fewer than two rafters or purlins, else 0.
    std::int32_t CreateModulKoords(const THausParameterList& HausParameter,
                                   std::int32_t ModulFeldNummer) const;
    // Two module rails under every run of visible modules, then VerbindeSchienen.
    void CreateSchienen(const THausParameterList& HausParameter, bool SchienenVerbindenFuerStatik) const;
    // Cuts the ends of vertical cross rails of a single-layer system back to their fasteners.
    void TrimLowerRails(const THausParameterList& HausParameter) const;
    // Whether a horizontal module rail on purlins has a cantilever that fails the deflection check
    // and could be lengthened. Changes nothing; false for a planning without zones.
    bool CouldExtendUpperRails(const THausParameterList& Hausparameter) const;
    // Join rails that touch or overlap; with SchienenVerbindenFuerStatik also rails across expansion
    // joints and corridors, recording the gaps.
    void VerbindeSchienen(const THausParameterList& HausParameter, bool SchienenVerbindenFuerStatik) const;
    void VerbindeKreuzSchienenHorizontal(const THausParameterList& HausParameter,
                                         bool SchienenVerbindenFuerStatik) const;
    void VerbindeKreuzSchienenVertikal(const THausParameterList& HausParameter,
                                       bool SchienenVerbindenFuerStatik) const;
    // The pieces of a rail between its expansion gaps, in a rail collection of their own (view it
    // with TSchienen(result.get())). Sorts the rail's gap list; changes nothing else.
    std::unique_ptr<TUniversalObject> ZerlegeSchieneMitLaengenausdehnungsluecken(const TSchiene& Schiene,
                                                                                 double Dachneigung) const;
    // Some module rail or cross rail has an expansion gap.
    bool HasDehnungsfuge() const;
    // Middle and end clamps on every module rail, per piece between expansion gaps.
    void CreateClampKoords(const THausParameterList& HausParameter) const;
    // Appends copies of Quelle's middle and end clamps to Ziel.
    void UebertrageClampKoords(const TSchiene& Ziel, const TSchiene& Quelle) const;
    // Slip protections under portrait modules that have no module below them.
    void CreateRutschsicherungen(const THausParameterList& HausParameter) const;
    // Adapters under the clamps on battened roofs.
    void CreateAdapterKoords(const THausParameterList& HausParameter) const;
    // Fasteners of the rails that carry the system; mindestHakenDist -1 fixes no distance.
    void CreateHakenKoords(const THausParameterList& HausParameter, double mindestHakenDist) const;

private:
    // Whether every plan corner of the module lies at least r inside the roof face.
    static bool IsModulAufDachflaeche(const TPoint3D& Position, const TPointList& Dachflaeche, double r,
                                      double Tiefe, double Breite);
    // ---- end of the layout generator: modules, module rails, rail joining, clamps and fasteners ----

    // ---- Layout generator: runs, cross rails, cantilevers, third module rails, short pieces ----
public:
    // Regenerates the whole layout, modules included, keeping the planner's deleted modules where
    // their field is unchanged; 1 when a module string rests on fewer than two rafters or purlins.
    std::int32_t CreateAllMaterials(const THausParameterList& HausParameter) const;
    // Regenerates everything but the modules, with the steps that need the zone results.
    void CreateAllMaterialsButModule(const THausParameterList& HausParameter,
                                     bool SchienenVerbindenFuerStatik) const;
    void ClearVerschattungswerte() const;
    // Moves P1 and P2 of every module of the field by the given deltas.
    void UpdateModulKoords(double deltaXP1, double deltaYP1, double deltaZP1, double deltaXP2,
                           double deltaYP2, double deltaZP2, std::int32_t ModulFeldNummer) const;
    // Adds the cross rails of the planning's case; mindestXRailDist -1 means no cross-rail type.
    void CreateKreuzSchienen(const THausParameterList& HausParameter, double mindestXRailDist,
                             bool SchienenVerbindenFuerStatik) const;
    // Replaces the fasteners of every module rail (of the third module rails only) by its crossings
    // with the cross rails.
    void CreateKreuzVerbinder(const THausParameterList& HausParameter) const;
    void CreateKreuzVerbinderDritteModulschiene(const THausParameterList& HausParameter) const;
    // Stores the cantilever at both ends of the rails that sit on the fasteners.
    void CreateKragArmWerte(const THausParameterList& HausParameter) const;
    // Moves rail ends with too long a cantilever onto one more support; true when some end triggered.
    bool CreateKragArmVerlaengerung(const THausParameterList& HausParameter,
                                    bool SchienenVerbindenFuerStatik) const;
    // Third module rails where the zone results ask for three rails, and their trimming.
    void CreateDritteModulschiene(const THausParameterList& HausParameter,
                                  bool SchienenVerbindenFuerStatik) const;
    void TrimDritteModulschiene(const THausParameterList& HausParameter) const;
    // Replaces continuous rails by short sheet pieces when the rail type is one; true when it did.
    bool CreateKurzeSchienenStuecke(const THausParameterList& HausParameter) const;

protected:
    // Steps of CreateAllMaterials, open to views that exercise them on their own.
    void VersetzeDoppelteModulFelder() const;
    void TrenneModulStraenge(const THausParameterList& HausParameter) const;
    void LoescheDoppelteModule() const;
    // ---- end of the layout generator: runs, cross rails, cantilevers, third rails, short pieces ----
};
