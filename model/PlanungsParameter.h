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

class TBaseRail;

// clang-format off
#define TALBRIX_FIELDS_TPlanungsParameterList(F) \
    F(Modulausrichtung, 5014, Own, LongInt) \
    F(Schienenausrichtung, 5015, Own, LongInt) \
    F(ValidState, 5021, Own, LongInt) \
    F(VerlegeArt, 5053, Own, LongInt) \
    F(MindestlaengeKragarmStatik, 10121, Own, Double) \
    /* View switches. */ \
    F(ShowDachBereiche, 5008, Boolean) \
    F(ShowModule, 5010, Boolean) \
    F(ShowRails, 5009, Boolean) \
    F(ShowXRails, 5018, Boolean) \
    F(ShowBrackets, 5011, Boolean) \
    F(ShowClamps, 5013, Boolean) \
    F(ShowXStones, 5023, Boolean) \
    F(ShowVerbinder, 5031, Boolean) \
    /* Reserved: neither set nor read by the system. */ \
    F(Durchbiegung, 10139, Double) \
    /* Largest utilisations over the zones of a configuration. */ \
    F(MaxHakenAuslastung, 10058, Double) \
    F(MaxXStoneAuslastung, 10084, Double) \
    F(MaxSchienenAuslastung, 10061, Double) \
    F(MaxSchienenAuslastungDurchbiegung, 10081, Double) \
    F(MaxSchienenAuslastungKragArm, 10082, Double) \
    F(MaxKreuzSchienenAuslastung, 10065, Double) \
    F(MaxKreuzSchienenAuslastungDurchbiegung, 10083, Double) \
    F(MaxKreuzSchienenAuslastungKragArm, 10085, Double) \
    /* Spacing of the cross rails; -1 means not fixed. */ \
    F(AbstandKreuzSchienen, 10063, LongInt) \
    /* The configuration chosen in the results view. */ \
    F(Selected, 10069, Boolean) \
    /* Total price of the bill of materials. */ \
    F(Preis, 5019, Double) \
    /* Names the edit that the undo copy of this planning reverts. */ \
    F(UndoDescription, 5028, Text) \
    /* Two-layer system: module rails lie on cross rails. */ \
    F(Zweilagig, 5036, Boolean) \
    /* Rail lengths the layout may use. */ \
    F(Use6000, 5041, Boolean) \
    F(Use3000, 5042, Boolean) \
    F(Use2400, 5043, Boolean) \
    F(Use1800, 5044, Boolean) \
    F(Use1200, 5045, Boolean) \
    F(Use600, 5046, Boolean) \
    F(UseTeleskop, 5047, Boolean) \
    F(KragArmeVerlaengern, 5052, Boolean) \
    /* The automatic module layout. */ \
    F(VerlegeRandFirst, 5054, Double) \
    F(VerlegeRandTraufe, 5070, Double) \
    F(VerlegeRandLinks, 5071, Double) \
    F(VerlegeRandRechts, 5072, Double) \
    F(VerlegeZeilen, 5055, LongInt) \
    F(VerlegeSpalten, 5056, LongInt) \
    /* The edge distance of the screws. */ \
    F(SchraubenRandAbstandBeruecksichtigen, 5060, Boolean) \
    F(SchraubenRandAbstandZulaessig, 5057, Double) \
    F(SchraubenRandAbstandVorhanden, 5058, Double) \
    F(SchraubenRandAbstandAuslastung, 5059, Double) \
    /* Shading. */ \
    F(VerschattungBerechnen, 5064, Boolean) \
    F(Suedabweichung, 5066, Double) \
    F(Breitengrad, 5067, Double) \
    F(Laengengrad, 5068, Double) \
    /* Reserved option flags: neither set nor read by the system. */ \
    F(UseSchienenEndklemmen, 5083, Boolean) \
    F(UseKabelclips, 5082, Boolean) \
    F(IsDoppeltBefestigt, 5081, Boolean) \
    /* Clamping, maintenance corridors and expansion joints. */ \
    F(UseKlemmungKurzeSeite, 5073, Boolean) \
    F(UseWartungsgang, 5074, Boolean) \
    F(WartungsgangAbstand, 5075, Double) \
    F(WartungsgangBreite, 5076, Double) \
    F(UseDehnungsfuge, 5077, Boolean) \
    F(DehnungsfugeAbstand, 5078, Double) \
    F(DehnungsfugeBreite, 5079, Double) \
    /* Simple calculation: the proof needs a module type but no generated layout. */ \
    F(IsSimpleCalculation, 5085, Boolean) \
    /* Rails of a calculated layout that reach no fastener: such a configuration is not offered. */ \
    F(SchienenOhneBefestiger, 10200, LongInt) \
    /* The item number of the cross connector a two-layer configuration needs but that lacks its */ \
    /* resistances: such a configuration is not proved and is not offered. */ \
    F(KreuzverbinderOhneTragfaehigkeit, 10203, Text) \
    /* The first laid gap or overhang beyond what its zone's proof admitted (a TUeberNachweis, the */ \
    /* zone's name and both lengths in mm): such a configuration is not offered, the page names it. */ \
    F(UeberNachweisGlied, 10214, LongInt) \
    F(UeberNachweisZone, 10215, Text) \
    F(UeberNachweisVerlegt, 10216, Double) \
    F(UeberNachweisBewiesen, 10217, Double) \
    /* The rail the planning chose when it forms no configuration (its name and a */ \
    /* TSchienenAblehnung): this configuration then holds no fastener and is not offered, the */ \
    /* page says why. */ \
    F(SchieneAbgelehnt, 10218, LongInt) \
    F(AbgelehnteSchiene, 10219, Text)
// clang-format on

class TPlanungsParameterList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TPlanungsParameterList)

    // Articles: full copies of catalogue records, held as children. A setter copies the given record
    // (replacing an earlier copy); an empty view removes the copy. The getters give the copy in the
    // view the caller names (the catalogue record classes), none when there is no copy.
    TModultyp GetModultyp() const { return TModultyp(Child(PlanungsTyp::Modul)); }
    void SetModultyp(const TUniObjectView& Modul) const
    {
        SetArtikel(PlanungsTyp::Modul, QStringLiteral("Modul"), Modul);
    }
    template <class Artikel = TUniObjectView> Artikel GetRoofHookTyp() const
    {
        return Artikel(Child(PlanungsTyp::RoofHook));
    }
    void SetRoofHookTyp(const TUniObjectView& Haken) const
    {
        SetArtikel(PlanungsTyp::RoofHook, QStringLiteral("RoofHook"), Haken);
    }
    template <class Artikel = TUniObjectView> Artikel GetScrewTyp() const
    {
        return Artikel(Child(PlanungsTyp::WoodScrew));
    }
    void SetScrewTyp(const TUniObjectView& Schraube) const
    {
        SetArtikel(PlanungsTyp::WoodScrew, QStringLiteral("WoodScrew"), Schraube);
    }
    template <class Artikel = TUniObjectView> Artikel GetHangerboltTyp() const
    {
        return Artikel(Child(PlanungsTyp::HangerBolt));
    }
    void SetHangerboltTyp(const TUniObjectView& Stockschraube) const
    {
        SetArtikel(PlanungsTyp::HangerBolt, QStringLiteral("HangerBolt"), Stockschraube);
    }
    template <class Artikel = TUniObjectView> Artikel GetSchienenTyp() const
    {
        return Artikel(Child(PlanungsTyp::SchienenTyp));
    }
    void SetSchienenTyp(const TUniObjectView& Schiene) const
    {
        SetArtikel(PlanungsTyp::SchienenTyp, QStringLiteral("SchienenTyp"), Schiene);
    }
    template <class Artikel = TUniObjectView> Artikel GetKreuzSchienenTyp() const
    {
        return Artikel(Child(PlanungsTyp::KreuzschienenTyp));
    }
    void SetKreuzSchienenTyp(const TUniObjectView& Schiene) const
    {
        SetArtikel(PlanungsTyp::KreuzschienenTyp, QStringLiteral("KreuzschienenTyp"), Schiene);
    }

    TModulAusrichtung GetModulausrichtung() const
    {
        return static_cast<TModulAusrichtung>(LowByte(idModulausrichtung));
    }
    void SetModulausrichtung(TModulAusrichtung Value) const { SetLongInt(idModulausrichtung, Value); }
    TSchienenAusrichtung GetSchienenausrichtung() const
    {
        return static_cast<TSchienenAusrichtung>(LowByte(idSchienenausrichtung));
    }
    // Anything but sarVertikal stores sarHorizontal.
    void SetSchienenausrichtung(TSchienenAusrichtung Value) const
    {
        SetLongInt(idSchienenausrichtung, Value == sarVertikal ? sarVertikal : sarHorizontal);
    }
    TValidState GetValidState() const { return static_cast<TValidState>(LowByte(idValidState)); }
    // Anything but vsAttention and vsValid stores vsInvalid.
    void SetValidState(TValidState Value) const
    {
        SetLongInt(idValidState, Value == vsAttention || Value == vsValid ? Value : vsInvalid);
    }
    TVerlegeArt GetVerlegeArt() const { return static_cast<TVerlegeArt>(LowByte(idVerlegeArt)); }
    void SetVerlegeArt(TVerlegeArt Value) const { SetLongInt(idVerlegeArt, Value); }
    // Minimum cantilever length of the structural model; 100 when never stored.
    double GetMindestlaengeKragarmStatik() const;
    void SetMindestlaengeKragarmStatik(double Value) const { SetDouble(idMindestlaengeKragarmStatik, Value); }

    // Child lists: an empty child list is created on a child without one; none when the child is
    // missing (before Init).
    TToteBereiche GetToteBereiche() const
    {
        return TToteBereiche(ChildListOf(PlanungsTyp::ToteBereiche, true));
    }
    TModulFelder GetModulFelder() const { return TModulFelder(ChildListOf(PlanungsTyp::ModulFelder, true)); }
    TModulStraenge GetModulstraenge() const
    {
        return TModulStraenge(ChildListOf(PlanungsTyp::ModulStraenge, true));
    }
    TAdapterList GetAdapterList() const { return TAdapterList(ChildListOf(PlanungsTyp::AdapterList, true)); }
    TRutschsicherungen GetRutschsicherungen() const
    {
        return TRutschsicherungen(ChildListOf(PlanungsTyp::Rutschsicherungen, true));
    }
    TSchienenverbinder GetSchienenverbinder() const
    {
        return TSchienenverbinder(ChildListOf(PlanungsTyp::Schienenverbinder, true));
    }
    TBeschriftungsListe GetBeschriftungen() const
    {
        return TBeschriftungsListe(ChildListOf(PlanungsTyp::Beschriftungen, true));
    }
    // The zone results of a configuration; none when it has none.
    TKonfDachlasten GetBereiche() const { return TKonfDachlasten(ChildListOf(PlanungsTyp::Bereiche, false)); }
    // Replaces the zone results with a deep copy of the given zone list.
    void SetBereiche(const TUDachLasten& Bereiche) const;
    // Child objects.
    TSchienen GetSchienen() const { return TSchienen(Child(PlanungsTyp::Schienen)); }
    void SetSchienen(const TSchienen& Schienen) const
    {
        SetSchienenObjekt(PlanungsTyp::Schienen, QStringLiteral("Schienen"), Schienen);
    }
    TSchienen GetKreuzSchienen() const { return TSchienen(Child(PlanungsTyp::KreuzSchienen)); }
    void SetKreuzSchienen(const TSchienen& Schienen) const
    {
        SetSchienenObjekt(PlanungsTyp::KreuzSchienen, QStringLiteral("KreuzSchienen"), Schienen);
    }
    TKoord GetPVFeldSize() const { return TKoord(Child(PlanungsTyp::PVFeldSize)); }
    TStueckListe GetStueckListe() const;

    // Creates every missing child of the planning's structure and sets IsSimpleCalculation.
    void Init() const;
    // Sets ValidState from the module type, the layout, the screw edge distance and the zone results.
    void Validate() const;
    // The largest utilisation of any check over the zones the layout uses (fastener, rails, cross
    // connectors, overhangs, wood screws) and of the screw edge distance when it counts: the figure
    // that stands beside the configuration's verdict (ValidState).
    double GroessteAuslastung() const;
    // The rails the fasteners sit on: the cross rails of a configuration with a cross-rail type, else
    // the module rails.
    TSchienen BefestigteSchienen() const;
    // Their type: the cross-rail type, else the module rail type.
    TBaseRail BefestigterSchienenTyp() const;
    // Of those, the ones that hold no fastener.
    int ZaehleSchienenOhneBefestiger() const;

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
    // their field is unchanged; 1 when a module string rests on fewer than two rafters or purlins, or
    // module rails that only cross rails can carry lie on too few of them (see CreateKreuzSchienen).
    std::int32_t CreateAllMaterials(const THausParameterList& HausParameter) const;
    // Regenerates everything but the modules, with the steps that need the zone results.
    void CreateAllMaterialsButModule(const THausParameterList& HausParameter,
                                     bool SchienenVerbindenFuerStatik) const;
    void ClearVerschattungswerte() const;
    // Moves P1 and P2 of every module of the field by the given deltas.
    void UpdateModulKoords(double deltaXP1, double deltaYP1, double deltaZP1, double deltaXP2,
                           double deltaYP2, double deltaZP2, std::int32_t ModulFeldNummer) const;
    // Adds the cross rails of the planning's case; mindestXRailDist -1 means no cross-rail type. 1 when
    // in a single-layer system, where the cross rails alone carry the module rails, some pair of
    // module rails lies on none (vertical cross rails) or on fewer than two (horizontal ones), else 0.
    std::int32_t CreateKreuzSchienen(const THausParameterList& HausParameter, double mindestXRailDist,
                                     bool SchienenVerbindenFuerStatik) const;
    // Replaces the fasteners of every module rail (of the third module rails only) by its crossings
    // with the cross rails.
    void CreateKreuzVerbinder(const THausParameterList& HausParameter) const;
    void CreateKreuzVerbinderDritteModulschiene(const THausParameterList& HausParameter) const;
    // Stores the cantilever at both ends of the rails that sit on the fasteners.
    void CreateKragArmWerte(const THausParameterList& HausParameter) const;
    // Stores the cantilever at both ends of every short sheet piece that holds a fastener, measured as
    // CreateKragArmWerte measures a rail's; the pieces are laid after that step.
    void CreateKragArmWerteKurzerStuecke(const THausParameterList& HausParameter) const;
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

private:
    // CreateAllMaterials within its time budget.
    std::int32_t LegeAlleMaterialien(const THausParameterList& HausParameter) const;
    // ---- end of the layout generator: runs, cross rails, cantilevers, third rails, short pieces ----
};
