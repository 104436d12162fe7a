// Edit sequences as a planner makes them, in each of the five countries: after every step the loads
// the calculation request carries equal those a fresh project gets from the inputs as they are
// now, whatever the way to them (pages opened or not, saved and read, the country switched and
// back, retyped in a planner that knows only the loads, written as the planner before the typed
// values were kept apart wrote it, edited on the load page of an earlier planner and read back). A
// load the file cannot show as typed or derived is never lower than its zone's for the inputs as they
// are, after every later step, until the planner types a value or chooses the zone; only a value the
// planner typed (here, or into a field that showed a typed value) may lie below it. Generated
// sequences run with a fixed seed and a bounded number in the test run; TALBRIX_PROPERTY_CASES asks
// for more, TALBRIX_PROPERTY_SEED for another seed.
#include "FruehererPlaner.h"
#include "LastenAusEingaben.h"
#include "PropertyParameters.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <optional>
#include <sstream>

namespace LastenEingabefolgen {
namespace {

using namespace LastenAusEingaben;

// The inputs as the planner made them: what a fresh project is given.
struct TModell
{
    TLand Land = D;
    TDachtyp Dachtyp = dtSatteldach;
    double Neigung = 30, Giebelneigung = 35, Gebaeudehoehe = 5000;
    std::int32_t Gelaendehoehe = 0;
    int SLZ = 0, WLZ = 0, Gelaende = 0, Umgebung = 0;
    std::int32_t Abstand = 0; // m
    double VbMap = 0;
    bool Tiefland = false;
    TLastEingabeTyp Typ = wtPLZ; // Germany
    bool SchneeDirekt = false, WindDirekt = false;
    std::optional<double> SchneeGetippt, WindGetippt;
    // A load of a file that could not show whether it was typed (on a direct-entry radio): the value
    // it held. The higher of it and the zone's is due.
    std::optional<double> SchneeUnklar, WindUnklar;
    bool SeiteOffen = true;

    // The German postal-code and manual modes: the radios and lists are locked in the former.
    bool Manuell() const { return Land != D || Typ == wtCustom; }
    void Zuruecksetzen()
    {
        Gelaendehoehe = 0;
        SLZ = WLZ = Gelaende = Umgebung = 0;
        Abstand = 0;
        VbMap = 0;
        Tiefland = false;
        Typ = wtPLZ;
        SchneeDirekt = WindDirekt = false;
        SchneeGetippt.reset();
        WindGetippt.reset();
        SchneeUnklar.reset();
        WindUnklar.reset();
    }
    std::optional<double>& Getippt(bool Schnee) { return Schnee ? SchneeGetippt : WindGetippt; }
    const std::optional<double>& Getippt(bool Schnee) const { return Schnee ? SchneeGetippt : WindGetippt; }
    std::optional<double>& Unklar(bool Schnee) { return Schnee ? SchneeUnklar : WindUnklar; }
    const std::optional<double>& Unklar(bool Schnee) const { return Schnee ? SchneeUnklar : WindUnklar; }
    bool& Direkt(bool Schnee) { return Schnee ? SchneeDirekt : WindDirekt; }
};

// The project and the page the planner works on.
struct TSystem
{
    explicit TSystem(TLand Land)
    {
        hilfe.AddPLZ("01067", "Dresden", "2", "2", false);
        Setze(*projekt, D, 30, 0);
        projekt->getLastparameter<TLastParameter>().SetEingabeTyp(wtPLZ);
        if (Land != D)
            LastenAbleitung::LandWechseln(*projekt, Land);
        Oeffnen();
    }
    TLand Land() const { return projekt->getProjectInfos().GetLand(); }
    void Oeffnen()
    {
        const THausParameterList haus = projekt->getHausparameter();
        const TKonfigurationen konf = projekt->getKonfigurationen();
        switch (Land()) {
        case D:
            d = std::make_shared<TLastParameterPresenter>(projekt->getLastparameter<TLastParameter>(), haus,
                                                          konf, &hilfe.plzListe, &hilfe.texts);
            d->Init();
            break;
        case E: e = OeffneLand<TLastParameterPresenterESP, TLastParameterESP>(*projekt, hilfe); break;
        case I: i = OeffneLand<TLastParameterPresenterITA, TLastParameterITA>(*projekt, hilfe); break;
        case F: f = OeffneLand<TLastParameterPresenterFRA, TLastParameterFRA>(*projekt, hilfe); break;
        case GB: gb = OeffneLand<TLastParameterPresenterUK, TLastParameterUK>(*projekt, hilfe); break;
        }
    }
    void Schliessen()
    {
        d.reset();
        e.reset();
        i.reset();
        f.reset();
        gb.reset();
    }
    TLastParameterLandPresenter* LandSeite() const
    {
        if (e)
            return e.get();
        if (i)
            return i.get();
        if (f)
            return f.get();
        return gb.get();
    }

    GermanProject hilfe;
    ScriptedMessages meldungen;
    TDateien dateien;
    std::unique_ptr<TProjectData> projekt = std::make_unique<TProjectData>();
    std::shared_ptr<TLastParameterPresenter> d;
    std::shared_ptr<TLastParameterPresenterESP> e;
    std::shared_ptr<TLastParameterPresenterITA> i;
    std::shared_ptr<TLastParameterPresenterFRA> f;
    std::shared_ptr<TLastParameterPresenterUK> gb;
};
// A fresh project given only the inputs of the model.
void Frisch(TProjectData& Project, const TModell& M)
{
    Setze(Project, M.Land, M.Neigung, M.Gelaendehoehe);
    const THausParameterList haus = Project.getHausparameter();
    haus.SetDachtyp(M.Dachtyp);
    haus.SetGiebelneigung(M.Giebelneigung);
    haus.SetGebaeudehoehe(M.Gebaeudehoehe);
    const TLastParameterBase L = Project.getLastparameter<TLastParameterBase>();
    TUniversalObject* o = L.Object();
    switch (M.Land) {
    case D: {
        const TLastParameter p(o);
        p.SetSLZ(static_cast<TSLZ_D>(M.SLZ));
        p.SetWLZ(static_cast<TWLZ_D>(M.WLZ));
        p.SetEingabeTyp(M.Typ);
        p.SetNorddeutschesTiefland(M.Tiefland);
        break;
    }
    case E: {
        const TLastParameterESP p(o);
        p.SetSLZ(static_cast<TSLZ_E>(M.SLZ));
        p.SetWLZ(static_cast<TWLZ_E>(M.WLZ));
        p.SetEingabeTyp(wtZone);
        p.SetGelaendekategorie(static_cast<TGelaendeESP>(M.Gelaende));
        break;
    }
    case F: {
        const TLastParameterFRA p(o);
        p.SetSLZ(static_cast<TSLZ_F>(M.SLZ));
        p.SetWLZ(static_cast<TWLZ_F>(M.WLZ));
        p.SetGelaendekategorie(static_cast<TGelaendeFRA>(M.Gelaende));
        break;
    }
    case I: {
        const TLastParameterITA p(o);
        p.SetSLZ(static_cast<TSLZ_I>(M.SLZ));
        p.SetWLZ(static_cast<TWLZ_I>(M.WLZ));
        p.SetGelaendekategorie(static_cast<TGelaendeITA>(M.Gelaende));
        p.SetAbstandZurKueste(M.Abstand);
        p.SetUmgebung(static_cast<TUmgebungSchnee_I>(M.Umgebung));
        break;
    }
    case GB: {
        const TLastParameterUK p(o);
        p.SetSLZ(static_cast<TSLZ_UK>(M.SLZ));
        p.SetGelaendekategorie(static_cast<TGelaendeUK>(M.Gelaende));
        p.SetAbstandZurKueste(M.Abstand);
        p.SetVbMap(M.VbMap);
        break;
    }
    }
    L.SetSchneeEingabe(M.SchneeDirekt ? leDirekt : leZone);
    L.SetWindEingabe(M.WindDirekt ? leDirekt : leZone);
    if (M.SchneeGetippt)
        L.SchneeLastTippen(*M.SchneeGetippt);
    if (M.WindGetippt)
        L.SetWindLastGetippt(*M.WindGetippt);
    L.SetGetippteWerteGetrennt(true);
}

std::string Text(const LastenAbleitung::TLastwerte& W)
{
    std::ostringstream s;
    s.precision(17);
    s << "sk " << W.SchneelastAufDemBoden << ", mu " << W.SchneeFormbeiwert << ", cos " << W.SchneeAbminderung
      << ", s " << W.SchneeLast << ", sA " << W.aussergewoehnlicheLast << ", qp "
      << W.Boeengeschwindigkeitsdruck;
    return s.str();
}

// What the zones of the model's inputs give with the formulas of every planner, today's first, and
// whether today's snow formulas compute a load at all.
struct TZonen
{
    std::vector<LastenAbleitung::TLastwerte> Alle;
    bool SchneeBerechnet = false;
    double Wert(bool Schnee) const
    {
        return Schnee ? Alle.front().SchneeLast : Alle.front().Boeengeschwindigkeitsdruck;
    }
    // No zone gives the load: a stored one can only have been typed.
    bool GibtKeine(bool Schnee) const { return Schnee ? !SchneeBerechnet : Wert(false) == 0; }
    // A load that equals what a zone gives, with any planner's formulas.
    bool Enthaelt(bool Schnee, double Last) const
    {
        return std::any_of(Alle.begin(), Alle.end(), [&](const LastenAbleitung::TLastwerte& W) {
            const double z = Schnee ? W.SchneeLast : W.Boeengeschwindigkeitsdruck;
            return std::abs(Last - z) <= 1e-9 * std::max(1.0, std::abs(z));
        });
    }
};

TZonen Zonen(const TModell& M)
{
    TModell zone = M;
    zone.SchneeGetippt.reset();
    zone.WindGetippt.reset();
    TProjectData frisch;
    Frisch(frisch, zone);
    const TLastParameterBase L = frisch.getLastparameter<TLastParameterBase>();
    const THausParameterList H = frisch.getHausparameter();
    TZonen z;
    for (const LastenAbleitung::TFruehererPlaner planer :
         {LastenAbleitung::fpHeute, LastenAbleitung::fpOhneKehle, LastenAbleitung::fpOhneEingabeart})
        z.Alle.push_back(LastenAbleitung::ZonenwerteVon(planer, M.Land, L, H));
    z.SchneeBerechnet = z.Alle.front().SchneeBerechnet;
    return z;
}

// The model with its unclear loads resolved: the value they held where it lies above the zone's.
TModell Aufgeloest(const TModell& M)
{
    TModell soll = M;
    const TZonen z = Zonen(M);
    for (const bool schnee : {true, false}) {
        soll.Unklar(schnee).reset();
        const std::optional<double>& unklar = M.Unklar(schnee);
        if (!unklar)
            continue;
        const bool zoneHoeher = (!schnee || z.SchneeBerechnet) && z.Wert(schnee) > *unklar;
        if (!zoneHoeher)
            soll.Getippt(schnee) = *unklar;
    }
    return soll;
}

// The property after every step: the request's loads are the fresh project's, an unclear load
// resolved; and no load lies below its zone's that the planner did not type.
void Pruefen(const TModell& M, const TSystem& S)
{
    TProjectData frisch;
    Frisch(frisch, Aufgeloest(M));
    const LastenAbleitung::TLastwerte soll = DerBerechnung(frisch).Datensatz;
    const LastenAbleitung::TLastwerte ist = DerBerechnung(*S.projekt).Datensatz;
    // Seventeen digits tell every double apart.
    RC_ASSERT(Text(ist) == Text(soll));
    const TZonen z = Zonen(M);
    if (!M.SchneeGetippt)
        RC_ASSERT(ist.SchneeLast >= z.Wert(true) * (1 - 1e-12));
    if (!M.WindGetippt)
        RC_ASSERT(ist.Boeengeschwindigkeitsdruck >= z.Wert(false) * (1 - 1e-12));
}

using TBefehl = rc::state::Command<TModell, TSystem>;

// A step with its precondition on the model; Run changes the system, Apply the model.
template <class Self> struct TSchritt : TBefehl
{
    void checkPreconditions(const TModell& M) const override
    {
        RC_PRE(static_cast<const Self*>(this)->Erlaubt(M));
    }
    void run(const TModell& M, TSystem& S) const override
    {
        static_cast<const Self*>(this)->Run(S);
        TModell neu = M;
        static_cast<const Self*>(this)->Apply(neu);
        Pruefen(neu, S);
    }
    void apply(TModell& M) const override { static_cast<const Self*>(this)->Apply(M); }
};

// House and roof, changed on the house page: the main window tells an open load page.
struct Dach : TSchritt<Dach>
{
    int Art = *rc::gen::inRange(0, 4);
    double Wert = *rc::gen::elementOf(std::vector<double>{0, 10, 30, 45, 60});
    double Hoehe = *rc::gen::elementOf(std::vector<double>{5000, 10000, 12000, 20000});
    TDachtyp Typ = *rc::gen::elementOf(
        std::vector<TDachtyp>{dtSatteldach, dtWalmdach_Giebelseite, dtPultdach, dtTrogdach});
    explicit Dach(const TModell&) {}
    bool Erlaubt(const TModell&) const { return true; }
    void Run(TSystem& S) const
    {
        const THausParameterList haus = S.projekt->getHausparameter();
        switch (Art) {
        case 0: haus.SetDachneigung(Wert); break;
        case 1: haus.SetGiebelneigung(Wert < 15 ? 15 : Wert); break;
        case 2: haus.SetDachtyp(Typ); break;
        default: haus.SetGebaeudehoehe(Hoehe); break;
        }
        if (S.d)
            S.d->UpdateLasten();
        else if (TLastParameterLandPresenter* page = S.LandSeite())
            page->UpdateLasten();
    }
    void Apply(TModell& M) const
    {
        switch (Art) {
        case 0: M.Neigung = Wert; break;
        case 1: M.Giebelneigung = Wert < 15 ? 15 : Wert; break;
        case 2: M.Dachtyp = Typ; break;
        default: M.Gebaeudehoehe = Hoehe; break;
        }
    }
    void show(std::ostream& os) const override
    {
        const char* namen[] = {"Dachneigung", "Giebelneigung", "Dachtyp", "Gebaeudehoehe"};
        os << namen[Art] << " " << (Art == 2 ? double(Typ) : Art == 3 ? Hoehe : Wert);
    }
};

struct Gelaendehoehe : TSchritt<Gelaendehoehe>
{
    std::int32_t Wert = *rc::gen::elementOf(std::vector<std::int32_t>{0, 300, 850, 1000, 1200});
    explicit Gelaendehoehe(const TModell&) {}
    explicit Gelaendehoehe(std::int32_t W)
        : Wert(W)
    {}
    bool Erlaubt(const TModell& M) const { return M.SeiteOffen; }
    void Run(TSystem& S) const
    {
        if (S.d) {
            RC_ASSERT(S.d->State().AltitudeEnabled);
            S.d->SetGelaendehoehe(Wert);
        } else {
            RC_ASSERT(S.LandSeite()->State().AltitudeEnabled);
            S.LandSeite()->SetGelaendehoehe(Wert);
        }
    }
    void Apply(TModell& M) const { M.Gelaendehoehe = Wert; }
    void show(std::ostream& os) const override { os << "Gelaendehoehe " << Wert; }
};

int SchneeZonen(TLand Land)
{
    switch (Land) {
    case D: return sz3;
    case E: return Esz7;
    case I: return Isz3;
    case F: return FszE;
    case GB: return UKsz6;
    }
    return 0;
}

int WindZonen(TLand Land)
{
    switch (Land) {
    case D: return wz4b;
    case E: return EwzC;
    case I: return Iwz9;
    case F: return Fwz4;
    case GB: return 2; // map velocities below
    }
    return 0;
}

struct SchneeZone : TSchritt<SchneeZone>
{
    int Zone;
    explicit SchneeZone(const TModell& M)
        : Zone(*rc::gen::inRange(1, SchneeZonen(M.Land) + 1))
    {}
    explicit SchneeZone(int Z)
        : Zone(Z)
    {}
    bool Erlaubt(const TModell& M) const
    {
        return M.SeiteOffen && M.Manuell() && !M.SchneeDirekt && Zone <= SchneeZonen(M.Land);
    }
    void Run(TSystem& S) const
    {
        if (S.d)
            S.d->SelectSchneeZone(Zone - 1);
        else
            S.LandSeite()->SelectSchneeZone(Zone - 1);
    }
    void Apply(TModell& M) const { M.SLZ = Zone; }
    void show(std::ostream& os) const override { os << "SchneeZone " << Zone; }
};

constexpr double UKGeschwindigkeiten[] = {0, 22, 25};

struct WindZone : TSchritt<WindZone>
{
    int Zone;
    explicit WindZone(const TModell& M)
        : Zone(*rc::gen::inRange(M.Land == GB ? 0 : 1, WindZonen(M.Land) + 1))
    {}
    bool Erlaubt(const TModell& M) const
    {
        return M.SeiteOffen && M.Manuell() && !M.WindDirekt && Zone <= WindZonen(M.Land);
    }
    void Run(TSystem& S) const
    {
        if (S.d)
            S.d->SelectWindZone(Zone - 1);
        else if (S.e)
            S.e->SelectWindZone(Zone - 1);
        else if (S.f)
            S.f->SelectWindZone(Zone - 1);
        else if (S.i)
            S.i->SetWindZone(Zone);
        else
            S.gb->SetVbMap(UKGeschwindigkeiten[Zone]);
    }
    void Apply(TModell& M) const
    {
        if (M.Land == GB)
            M.VbMap = UKGeschwindigkeiten[Zone];
        else
            M.WLZ = Zone;
    }
    void show(std::ostream& os) const override { os << "WindZone " << Zone; }
};

// Terrain category, Italy's snow exposure and the distance to the coast of Italy and the UK.
struct Gelaende : TSchritt<Gelaende>
{
    int Art = *rc::gen::inRange(0, 3);
    int Wert = *rc::gen::inRange(1, 4);
    double Km = *rc::gen::elementOf(std::vector<double>{0, 5, 30});
    explicit Gelaende(const TModell&) {}
    bool Erlaubt(const TModell& M) const
    {
        if (!M.SeiteOffen || M.Land == D)
            return false;
        if (Art == 1)
            return M.Land == I && !M.SchneeDirekt;
        if (Art == 2)
            return (M.Land == I || M.Land == GB) && !M.WindDirekt;
        return !M.WindDirekt;
    }
    void Run(TSystem& S) const
    {
        if (Art == 0)
            S.LandSeite()->SetGelaendekategorie(Wert);
        else if (Art == 1)
            S.i->SetUmgebung(Wert);
        else if (S.i)
            S.i->SetAbstandKm(Km);
        else
            S.gb->SetAbstandKm(Km);
    }
    void Apply(TModell& M) const
    {
        if (Art == 0)
            M.Gelaende = Wert;
        else if (Art == 1)
            M.Umgebung = Wert;
        else
            M.Abstand = LastParameterLaender::KmToMeter(Km);
    }
    void show(std::ostream& os) const override
    {
        const char* namen[] = {"Gelaendekategorie", "Umgebung", "AbstandKm"};
        os << namen[Art] << " " << (Art == 2 ? Km : Wert);
    }
};

struct Radio : TSchritt<Radio>
{
    bool Schnee = *rc::gen::arbitrary<bool>();
    bool Direkt = *rc::gen::arbitrary<bool>();
    explicit Radio(const TModell&) {}
    Radio(bool S, bool D)
        : Schnee(S)
        , Direkt(D)
    {}
    bool Erlaubt(const TModell& M) const { return M.SeiteOffen && M.Manuell(); }
    void Run(TSystem& S) const
    {
        if (S.d)
            Schnee ? (Direkt ? S.d->SchneeRadioCustom() : S.d->SchneeRadioZone())
                   : (Direkt ? S.d->WindRadioCustom() : S.d->WindRadioZone());
        else
            Schnee ? (Direkt ? S.LandSeite()->SchneeRadioCustom() : S.LandSeite()->SchneeRadioZone())
                   : (Direkt ? S.LandSeite()->WindRadioCustom() : S.LandSeite()->WindRadioZone());
    }
    void Apply(TModell& M) const
    {
        (Schnee ? M.SchneeDirekt : M.WindDirekt) = Direkt;
        if (!Direkt) {
            M.Getippt(Schnee).reset();
            M.Unklar(Schnee).reset();
        }
    }
    void show(std::ostream& os) const override
    {
        os << (Schnee ? "Schnee" : "Wind") << "Radio" << (Direkt ? "Custom" : "Zone");
    }
};

struct Tippen : TSchritt<Tippen>
{
    bool Schnee = *rc::gen::arbitrary<bool>();
    double Wert = *rc::gen::elementOf(std::vector<double>{0.4, 1.0, 1.7});
    explicit Tippen(const TModell&) {}
    Tippen(bool S, double W)
        : Schnee(S)
        , Wert(W)
    {}
    bool Erlaubt(const TModell& M) const
    {
        return M.SeiteOffen && M.Manuell() && (Schnee ? M.SchneeDirekt : M.WindDirekt);
    }
    void Run(TSystem& S) const
    {
        if (S.d)
            Schnee ? S.d->SetSchneelastCustom(Wert) : S.d->SetWindlastCustom(Wert);
        else
            Schnee ? S.LandSeite()->SetSchneelastCustom(Wert) : S.LandSeite()->SetWindlastCustom(Wert);
    }
    void Apply(TModell& M) const
    {
        M.Getippt(Schnee) = Wert;
        M.Unklar(Schnee).reset();
    }
    void show(std::ostream& os) const override { os << (Schnee ? "Schnee" : "Wind") << "Tippen " << Wert; }
};

// The German mode buttons, the postal-code search and the lowlands flag.
struct Deutsch : TSchritt<Deutsch>
{
    int Art = *rc::gen::inRange(0, 4);
    int Zeile = *rc::gen::inRange(0, 5);
    bool Tiefland = *rc::gen::arbitrary<bool>();
    explicit Deutsch(const TModell&) {}
    bool Erlaubt(const TModell& M) const
    {
        if (!M.SeiteOffen || M.Land != D)
            return false;
        if (Art == 2)
            return M.Typ == wtPLZ;
        if (Art == 3)
            return M.Typ == wtCustom;
        return true;
    }
    void Run(TSystem& S) const
    {
        switch (Art) {
        case 0: S.d->ModeManuell(); break;
        case 1: S.d->ModePLZ(); break;
        case 2: S.d->PLZGewaehlt(true, S.hilfe.plzListe.getItem(Zeile).GetPLZ()); break;
        default: S.d->SetNorddeutschesTiefland(Tiefland); break;
        }
    }
    void Apply(TModell& M) const
    {
        switch (Art) {
        case 0:
            M.Typ = wtCustom;
            M.SchneeDirekt = M.WindDirekt = true;
            break;
        case 1:
            M.Typ = wtPLZ;
            M.SchneeDirekt = M.WindDirekt = false;
            M.SchneeGetippt.reset();
            M.WindGetippt.reset();
            M.SchneeUnklar.reset();
            M.WindUnklar.reset();
            break;
        case 2: {
            // The rows of the test's postal-code list: snow zone, wind zone, lowlands.
            const int slz[] = {sz2, sz2, sz2, sz3, sz2};
            const int wlz[] = {wz2, wz4, wz1, wz2, wz2};
            M.SLZ = slz[Zeile];
            M.WLZ = wlz[Zeile];
            M.Tiefland = Zeile == 1;
            break;
        }
        default: M.Tiefland = Tiefland; break;
        }
    }
    void show(std::ostream& os) const override
    {
        const char* namen[] = {"ModeManuell", "ModePLZ", "PLZGewaehlt", "NorddeutschesTiefland"};
        os << namen[Art] << " " << (Art == 2 ? Zeile : Art == 3 ? int(Tiefland) : 0);
    }
};

// The page closed and opened, the project saved and read, the country switched and back.
struct Projekt : TSchritt<Projekt>
{
    int Art = *rc::gen::inRange(0, 3);
    explicit Projekt(const TModell&) {}
    bool Erlaubt(const TModell&) const { return true; }
    void Run(TSystem& S) const
    {
        const bool offen = S.d || S.LandSeite();
        S.Schliessen();
        if (Art == 1) {
            auto gelesen = std::make_unique<TProjectData>();
            RC_ASSERT(gelesen->LoadFromFile(S.dateien.Gespeichert(*S.projekt)));
            S.projekt = std::move(gelesen);
        } else if (Art == 2) {
            const TLand land = S.Land();
            LastenAbleitung::LandWechseln(*S.projekt, land == D ? GB : D);
            LastenAbleitung::LandWechseln(*S.projekt, land);
        }
        if (Art == 0 ? !offen : offen)
            S.Oeffnen();
    }
    void Apply(TModell& M) const
    {
        if (Art == 0)
            M.SeiteOffen = !M.SeiteOffen;
        if (Art == 2)
            M.Zuruecksetzen();
    }
    void show(std::ostream& os) const override
    {
        const char* namen[] = {"SeiteSchliessenOderOeffnen", "SpeichernUndLesen", "LandWechselnUndZurueck"};
        os << namen[Art];
    }
};

// The project saved and opened in a planner that knows the loads but not the typed values kept
// beside them, a value typed there into a direct-entry section, saved and read back. The values lie
// off every zone's, so that what was typed there shows.
struct FremdGetippt : TSchritt<FremdGetippt>
{
    bool Schnee = *rc::gen::arbitrary<bool>();
    double Wert = *rc::gen::elementOf(std::vector<double>{0.437, 1.163, 1.871});
    explicit FremdGetippt(const TModell&) {}
    FremdGetippt(bool S, double W)
        : Schnee(S)
        , Wert(W)
    {}
    bool Erlaubt(const TModell& M) const { return M.Manuell() && (Schnee ? M.SchneeDirekt : M.WindDirekt); }
    void Run(TSystem& S) const
    {
        const bool offen = S.d || S.LandSeite();
        S.Schliessen();
        auto gelesen = std::make_unique<TProjectData>();
        const bool schnee = Schnee;
        const double wert = Wert;
        RC_ASSERT(
            gelesen->LoadFromFile(S.dateien.ImFremdenPlaner(*S.projekt, [=](const TLastParameterBase& L) {
                schnee ? L.SetSchneeLast(wert) : L.SetBoeengeschwindigkeitsdruck(wert);
            })));
        S.projekt = std::move(gelesen);
        if (offen)
            S.Oeffnen();
    }
    // Retyped in a field that showed a value as typed (typed here or read as unclear), or where no
    // zone gives the load, it was typed there; retyped where the radio was left untyped, it may have
    // been an input changed under it: unclear.
    void Apply(TModell& M) const
    {
        const bool getipptGezeigt = M.Getippt(Schnee) || M.Unklar(Schnee);
        M.Unklar(Schnee).reset();
        M.Getippt(Schnee).reset();
        if (getipptGezeigt || Zonen(M).GibtKeine(Schnee))
            M.Getippt(Schnee) = Wert;
        else
            M.Unklar(Schnee) = Wert;
    }
    void show(std::ostream& os) const override
    {
        os << (Schnee ? "Schnee" : "Wind") << "FremdGetippt " << Wert;
    }
};

// The project as the planner before the typed values were kept apart wrote it, read back: a typed
// value the file cannot tell from a stale one is unclear, unless it is what a zone gives (then it
// follows the zone) or no zone gives the load (then it was typed).
struct AeltereDatei : TSchritt<AeltereDatei>
{
    explicit AeltereDatei(const TModell&) {}
    bool Erlaubt(const TModell&) const { return true; }
    void Run(TSystem& S) const
    {
        const bool offen = S.d || S.LandSeite();
        S.Schliessen();
        LastenAbleitung::Schreiben(*S.projekt);
        auto gelesen = std::make_unique<TProjectData>();
        RC_ASSERT(
            gelesen->LoadFromFile(S.dateien.AlsFruehereDatei(*S.projekt, TDateien::VorGetrenntenWerten)));
        S.projekt = std::move(gelesen);
        if (offen)
            S.Oeffnen();
    }
    void Apply(TModell& M) const
    {
        const TModell soll = Aufgeloest(M);
        const TZonen z = Zonen(M);
        for (const bool schnee : {true, false}) {
            const std::optional<double> last = soll.Getippt(schnee);
            M.Getippt(schnee).reset();
            M.Unklar(schnee).reset();
            if (!last || !M.Manuell() || !M.Direkt(schnee) || *last == 0 || z.Enthaelt(schnee, *last))
                continue;
            (z.GibtKeine(schnee) ? M.Getippt(schnee) : M.Unklar(schnee)) = *last;
        }
    }
    void show(std::ostream& os) const override { os << "AeltereDatei"; }
};

// The project saved, opened on the load page of an earlier planner, edited there and saved, read
// back. What the file shows decides: a section as this planner wrote it stays as it was; one the
// earlier planner put on its zone, or whose load is what a zone gives, follows the zone (unless it
// held a value typed here, which a planner that kept no input mode put back on its zone: unclear);
// one retyped in a field that showed a typed value, or by the planner that keeps typed values, or
// where no zone gives a load, is typed; any other is unclear.
struct AelterPlaner : TSchritt<AelterPlaner>
{
    using TBearbeitung = FruehererPlaner::TBearbeitung;
    FruehererPlaner::TPlaner Planer = *rc::gen::element(
        FruehererPlaner::VorEingabeart, FruehererPlaner::VorGetrenntenWerten, FruehererPlaner::VorMarken);
    std::vector<TBearbeitung> Bearbeitungen = *rc::gen::container<std::vector<TBearbeitung>>(
        *rc::gen::inRange(1, 4),
        rc::gen::apply(
            [](int Art, bool Schnee, bool Direkt, int Index) {
                static const double neigungen[] = {15, 25, 45, 59, 65};
                static const double hoehen[] = {0, 300, 800, 1000, 1100};
                static const double werte[] = {0.3, 0.437, 1.163, 1.871, 2.0};
                const auto art = static_cast<TBearbeitung::TArt>(Art);
                const double wert = art == TBearbeitung::Neigung         ? neigungen[Index]
                                    : art == TBearbeitung::Gelaendehoehe ? hoehen[Index]
                                                                         : werte[Index];
                return TBearbeitung{art, Schnee, Direkt, wert};
            },
            // Radios (mostly to direct entry) and pitches most: they leave loads behind.
            rc::gen::weightedElement<int>({{2, 0}, {1, 1}, {3, 2}, {1, 3}}), rc::gen::arbitrary<bool>(),
            rc::gen::weightedElement<bool>({{3, true}, {1, false}}), rc::gen::inRange(0, 5)));
    // The file as the planner that kept typed values apart wrote it, without the marks of what was
    // written, before the earlier planner opened it.
    bool OhneMarken = *rc::gen::arbitrary<bool>();
    explicit AelterPlaner(const TModell&) {}
    AelterPlaner(FruehererPlaner::TPlaner P, std::vector<TBearbeitung> B, bool OhneMarken = false)
        : Planer(P)
        , Bearbeitungen(std::move(B))
        , OhneMarken(OhneMarken)
    {}
    // From a record whose loads are all clear: what an unclear one held is this planner's own.
    bool Erlaubt(const TModell& M) const { return !M.SchneeUnklar && !M.WindUnklar; }
    void Bearbeiten(TLand Land, const TLastParameterBase& L, const THausParameterList& H) const
    {
        if (OhneMarken) {
            L.Object()->ShortProps()->Remove_ByID(TLastParameterBase::idSchneeLastGeschrieben);
            L.Object()->ShortProps()->Remove_ByID(TLastParameterBase::idWindLastGeschrieben);
        }
        FruehererPlaner::TSeite seite(Planer, Land, L, H);
        for (const TBearbeitung& b : Bearbeitungen)
            seite.Bearbeiten(b);
    }
    void Run(TSystem& S) const
    {
        const bool offen = S.d || S.LandSeite();
        S.Schliessen();
        const TLand land = S.Land();
        auto gelesen = std::make_unique<TProjectData>();
        RC_ASSERT(gelesen->LoadFromFile(S.dateien.ImFrueherenPlaner(
            *S.projekt,
            [&](const TLastParameterBase& L, const THausParameterList& H) { Bearbeiten(land, L, H); })));
        S.projekt = std::move(gelesen);
        if (offen)
            S.Oeffnen();
    }
    void Apply(TModell& M) const
    {
        // The earlier planner on the record this planner writes for the model.
        TProjectData projekt;
        Frisch(projekt, M);
        LastenAbleitung::Schreiben(projekt);
        const TLastParameterBase L = projekt.getLastparameter<TLastParameterBase>();
        const THausParameterList H = projekt.getHausparameter();
        const double geschrieben[] = {L.GetSchneeLast(), L.GetBoeengeschwindigkeitsdruck()};
        Bearbeiten(M.Land, L, H);
        M.Neigung = H.GetDachneigung();
        M.Gelaendehoehe = L.GetGelaendehoeheInM();
        const TZonen z = Zonen(M);
        for (const bool schnee : {true, false}) {
            const double last = schnee ? L.GetSchneeLast() : L.GetBoeengeschwindigkeitsdruck();
            const TLastEingabe eingabe = schnee ? L.GetSchneeEingabe() : L.GetWindEingabe();
            const bool direkt = eingabe == leDirekt;
            const bool hatGetippt = schnee ? L.HatSchneeLastGetippt() : L.HatWindLastGetippt();
            const std::optional<double> feld =
                hatGetippt ? std::optional(schnee ? L.GetSchneeLastGetippt() : L.GetWindLastGetippt())
                           : std::nullopt;
            const bool unveraendert =
                std::abs(last - geschrieben[schnee ? 0 : 1]) <= 1e-9 * std::max(1.0, std::abs(last));
            std::optional<double>& modellGetippt = M.Getippt(schnee);
            M.Direkt(schnee) = direkt;
            if (!M.Manuell()) {
                modellGetippt.reset();
                continue;
            }
            if (unveraendert) {
                modellGetippt = direkt ? feld : std::nullopt;
                continue;
            }
            modellGetippt.reset();
            if (Planer == FruehererPlaner::VorMarken) {
                if (direkt && feld)
                    modellGetippt = feld;
                continue;
            }
            if (!direkt)
                continue;
            if (last == 0 || z.Enthaelt(schnee, last)) {
                if (feld)
                    M.Unklar(schnee) = feld;
                continue;
            }
            if (z.GibtKeine(schnee) || feld)
                modellGetippt = last;
            else
                M.Unklar(schnee) = last;
        }
    }
    void show(std::ostream& os) const override
    {
        os << "AelterPlaner " << FruehererPlaner::Name(Planer) << (OhneMarken ? " ohne Marken" : "") << ":";
        for (const TBearbeitung& b : Bearbeitungen)
            os << " [" << b << "]";
    }
};

TModell Start(TLand Land)
{
    TModell start;
    start.Land = Land;
    start.Typ = Land == D ? wtPLZ : wtCustom;
    return start;
}

class LastenEingabefolgen : public ::testing::TestWithParam<TLandFall>
{};

TEST_P(LastenEingabefolgen, TheRequestCarriesTheLoadsOfTheInputsAfterEveryStep)
{
    const TLand land = GetParam().Land;
    CheckProperty(
        std::string("LastenEingabefolgen/") + GetParam().Name,
        [land] {
            TSystem system(land);
            rc::state::check(
                Start(land), system,
                rc::state::gen::execOneOfWithArgs<Dach, Gelaendehoehe, SchneeZone, WindZone, Gelaende, Radio,
                                                  Tippen, Deutsch, Projekt, FremdGetippt, AeltereDatei,
                                                  // Edits of earlier planners three times
                                                  // as often: a fault needs one and a
                                                  // change after it.
                                                  AelterPlaner, AelterPlaner, AelterPlaner>());
        },
        PropertyParameters(20, 40));
}

// Sequences a failure of the property shrank to, kept as they were found.
TEST(LastenEingabefolgenFaelle, ShrunkSequencesHold)
{
    using TFolge = rc::state::Commands<TBefehl>;
    const struct
    {
        const char* Name;
        TLand Land;
        TFolge Schritte;
    } faelle[] = {
        // The zone's value left in the direct-entry field counted as typed: the 1.4 kN/m² of 850 m
        // stayed at 0 m, where 0.3 is due.
        {"E: direct radio without typing",
         E,
         {std::make_shared<Gelaendehoehe>(850), std::make_shared<SchneeZone>(Esz1),
          std::make_shared<Radio>(true, true), std::make_shared<Gelaendehoehe>(0)}},
        // A pressure typed in a planner that knows only the loads was dropped on reading: the zone's
        // (none) was taken.
        {"E: wind typed elsewhere",
         E,
         {std::make_shared<Radio>(false, true), std::make_shared<FremdGetippt>(false, 1.163)}},
        // A value typed here below the zone's was raised to it: a record of this planner that holds
        // a typed value and no load yet read as if an earlier planner had put it on its zone.
        {"E: typed below the zone",
         E,
         {std::make_shared<Gelaendehoehe>(300), std::make_shared<SchneeZone>(Esz1),
          std::make_shared<Radio>(true, true), std::make_shared<Tippen>(true, 0.4)}},
        // A file without the marks of what was written, typed on an earlier planner's page under a
        // direct radio never typed into: the value typed there was lost for the zone's (none).
        {"E: typed in an earlier planner into a file without marks",
         E,
         {std::make_shared<Radio>(true, true),
          std::make_shared<AelterPlaner>(FruehererPlaner::VorGetrenntenWerten,
                                         std::vector<FruehererPlaner::TBearbeitung>{
                                             {FruehererPlaner::TBearbeitung::Tippen, true, true, 0.3}},
                                         true)}},
        // Retyped elsewhere below the zone's under a radio never typed into here: unclear, the zone's
        // is taken.
        {"GB: retyped elsewhere below the zone under an untyped radio",
         GB,
         {std::make_shared<SchneeZone>(UKsz1), std::make_shared<Radio>(true, true),
          std::make_shared<Gelaendehoehe>(1000), std::make_shared<FremdGetippt>(true, 1.871)}},
    };
    rc::detail::TestParams einmal;
    einmal.maxSuccess = 1;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        CheckProperty(
            f.Name,
            [&f] {
                TSystem system(f.Land);
                rc::state::runAll(f.Schritte, Start(f.Land), system);
            },
            einmal);
    }
}

INSTANTIATE_TEST_SUITE_P(FuenfLaender, LastenEingabefolgen, ::testing::ValuesIn(Laender),
                         [](const ::testing::TestParamInfo<TLandFall>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
} // namespace LastenEingabefolgen
