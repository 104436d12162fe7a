// The two runs of the layout generator and their module-string maintenance: the full run lays the
// modules anew (keeping the modules the planner deleted where their field is unchanged) and then
// every rail, clamp and fastener; the other keeps the modules and adds the steps that need the zone
// results of a calculated configuration.

#include "CallBudget.h"
#include "LayoutAusbau.h"
#include "LayoutHilfen.h"
#include "LayoutVorrat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

// Modules closer than this in every coordinate stand at the same place.
constexpr double DoppelToleranz = 1e-10;
// A regenerated module within this of a previous one keeps the previous one's state.
constexpr double LageToleranz = 0.1;

void SetzeSchienenausrichtung(const TPlanungsParameterList& Planung, const THausParameterList& Haus)
{
    switch (Haus.GetBefestigungsArt()) {
    case baSparren:
    case baSicken: Planung.SetSchienenausrichtung(sarHorizontal); break;
    case baPfetten: Planung.SetSchienenausrichtung(sarVertikal); break;
    case baBeton:
        if (Planung.GetModulausrichtung() == marHorizontal)
            Planung.SetSchienenausrichtung(sarVertikal);
        else if (Planung.GetModulausrichtung() == marVertikal)
            Planung.SetSchienenausrichtung(sarHorizontal);
        break;
    default: break;
    }
}

double MindestXRailDist(const TPlanungsParameterList& Planung)
{
    return Planung.GetKreuzSchienenTyp() ? static_cast<double>(Planung.GetAbstandKreuzSchienen()) : -1.0;
}

void LeereListe(const TModelList& Liste)
{
    TLayoutVorrat::Leere(Liste.List());
}

void SchalteAnsichtenEin(const TPlanungsParameterList& Planung)
{
    Planung.SetShowModule(true);
    Planung.SetShowBrackets(true);
    Planung.SetShowRails(true);
    Planung.SetShowXRails(true);
    Planung.SetShowClamps(true);
    Planung.SetShowXStones(true);
}

// Appends to Ziel a copy of the modules From ... of Quelle.
void KopiereModule(const TModulKoords& Quelle, int From, const TModulKoords& Ziel)
{
    for (int k = From; k < Quelle.Count(); ++k) {
        const TKoord m = Quelle.getModulKoord(k);
        const TKoord kopie = Ziel.Insert(m.GetP1());
        kopie.SetP2(m.GetP2());
        kopie.SetModulfeldnummer(m.GetModulfeldnummer());
        kopie.SetTransparent(m.GetTransparent());
    }
}

void LoescheAb(const TModulKoords& Strang, int From)
{
    for (int k = Strang.Count() - 1; k >= From; --k)
        Strang.List()->Delete(k);
}

// --- Carrying the planner's deletions over ---

struct TModulLage
{
    TPoint3D P;
    int Feld = -1;
    bool Transparent = false;
};

std::vector<TModulLage> Lagen(TUniversalList& Straenge)
{
    std::vector<TModulLage> result;
    for (TUniversalObject* strang : Straenge)
        if (TUniversalList* module = strang->ChildList())
            for (TUniversalObject* m : *module) {
                const TKoord koord(m);
                result.push_back({koord.GetP1(), koord.GetModulfeldnummer(), koord.GetTransparent()});
            }
    return result;
}

std::vector<TPoint3D> Punkte(const std::vector<TModulLage>& Lagen)
{
    std::vector<TPoint3D> punkte;
    punkte.reserve(Lagen.size());
    for (const TModulLage& m : Lagen)
        punkte.push_back(m.P);
    return punkte;
}

// The points sorted by x, for searches of a point within the tolerance.
class TLagenSuche
{
public:
    explicit TLagenSuche(std::vector<TModulLage> Lagen)
        : FLagen(Sortiert(std::move(Lagen)))
        , FBenutzt(FLagen.size(), false)
        , FSpalten(Punkte(FLagen))
    {}

    // Marks and answers an unmarked point of the field at P (any field when Feld is -1, any field
    // but Ausser when Ausser is not -1): the first one in x order.
    bool Finde(const TPoint3D& P, int Feld, int Ausser, bool Markieren)
    {
        std::size_t erster = FLagen.size();
        FSpalten.Nahe(P, LageToleranz, [&](std::size_t i) {
            const TModulLage& m = FLagen[i];
            if (FBenutzt[i] || (Feld != -1 && m.Feld != Feld) || (Ausser != -1 && m.Feld == Ausser)
                || !GleicherPunkt(m.P, P, LageToleranz))
                return false;
            erster = std::min(erster, i);
            return true;
        });
        if (erster == FLagen.size())
            return false;
        if (Markieren)
            FBenutzt[erster] = true;
        return true;
    }

private:
    static std::vector<TModulLage> Sortiert(std::vector<TModulLage> Lagen)
    {
        std::sort(Lagen.begin(), Lagen.end(),
                  [](const TModulLage& a, const TModulLage& b) { return a.P.x < b.P.x; });
        return Lagen;
    }

    std::vector<TModulLage> FLagen;
    std::vector<bool> FBenutzt;
    LayoutHilfen::TSpalten FSpalten;
};

// Which fields the planner left as they were: each previous module of the field has a regenerated
// one at its place, and each regenerated one either has a previous one or doubles a module of
// another field (the duplicate step removed those before).
std::vector<bool> UnveraenderteFelder(const std::vector<TModulLage>& Alt, const std::vector<TModulLage>& Neu,
                                      int Felder)
{
    std::vector<int> altAnzahl(static_cast<std::size_t>(Felder), 0);
    std::vector<int> neuAnzahl(static_cast<std::size_t>(Felder), 0);
    std::vector<bool> result(static_cast<std::size_t>(Felder), true);
    for (const TModulLage& m : Alt)
        if (m.Feld >= 0 && m.Feld < Felder)
            ++altAnzahl[static_cast<std::size_t>(m.Feld)];
    for (const TModulLage& m : Neu)
        if (m.Feld >= 0 && m.Feld < Felder)
            ++neuAnzahl[static_cast<std::size_t>(m.Feld)];
    TLagenSuche neu(Neu);
    // The same points, sorted once: the copy keeps its own marks.
    TLagenSuche alleNeu = neu;
    for (const TModulLage& m : Alt)
        if (m.Feld >= 0 && m.Feld < Felder && !neu.Finde(m.P, m.Feld, -1, true))
            result[static_cast<std::size_t>(m.Feld)] = false;
    TLagenSuche alt(Alt);
    for (const TModulLage& m : Neu) {
        CallBudget::Check();
        if (m.Feld < 0 || m.Feld >= Felder || !result[static_cast<std::size_t>(m.Feld)])
            continue;
        if (!alt.Finde(m.P, m.Feld, -1, true) && !alleNeu.Finde(m.P, -1, m.Feld, false))
            result[static_cast<std::size_t>(m.Feld)] = false;
    }
    // A field that had no module before but has some now is new.
    for (int f = 0; f < Felder; ++f)
        if (altAnzahl[static_cast<std::size_t>(f)] == 0 && neuAnzahl[static_cast<std::size_t>(f)] > 0)
            result[static_cast<std::size_t>(f)] = false;
    return result;
}

std::int32_t Feldnummer(const TUniversalObject* Strang)
{
    const TUniversalList* module = Strang->ChildList();
    if (!module || module->Count() == 0)
        return -1;
    return TKoord(module->GetItem(0)).GetModulfeldnummer();
}

// Replaces the regenerated strings of every unchanged field by its previous strings, and removes
// the trailing fields whose modules the planner deleted all.
void UebernimmLoeschungen(const TPlanungsParameterList& Planung, TUniversalList& Vorher)
{
    const TModulStraenge straenge = Planung.GetModulstraenge();
    const TModulFelder felder = Planung.GetModulFelder();
    TUniversalList* ziel = straenge.List();
    const int anzahlFelder = felder.Count();
    const std::vector<TModulLage> alt = Lagen(Vorher);
    const std::vector<TModulLage> neu = Lagen(*ziel);
    std::vector<bool> behalten = UnveraenderteFelder(alt, neu, anzahlFelder);

    // Trailing fields whose previous modules are all deleted go, back to the first that is not.
    std::vector<bool> entfernt(static_cast<std::size_t>(anzahlFelder), false);
    for (int f = anzahlFelder - 1; f >= 0; --f) {
        const std::size_t i = static_cast<std::size_t>(f);
        const bool alleGeloescht = std::all_of(
            alt.begin(), alt.end(), [&](const TModulLage& m) { return m.Feld != f || m.Transparent; });
        if (!behalten[i] || !alleGeloescht)
            break;
        entfernt[i] = true;
    }

    const auto gilt = [&](std::int32_t Feld, bool Vorherig) {
        if (Feld < 0 || Feld >= anzahlFelder)
            return false;
        const std::size_t i = static_cast<std::size_t>(Feld);
        return !entfernt[i] && behalten[i] == Vorherig;
    };
    std::vector<std::unique_ptr<TUniversalObject>> neuStraenge = ziel->ClearListOnly();
    std::vector<std::unique_ptr<TUniversalObject>> altStraenge = Vorher.ClearListOnly();
    bool gemischt = false;
    for (std::unique_ptr<TUniversalObject>& strang : altStraenge)
        if (gilt(Feldnummer(strang.get()), true)) {
            ziel->Add(std::move(strang));
            gemischt = true;
        }
    // Regenerated strings beside previous ones join under identities of their own.
    for (std::unique_ptr<TUniversalObject>& strang : neuStraenge) {
        if (!gilt(Feldnummer(strang.get()), false))
            continue;
        if (gemischt)
            KopiereModule(TModulKoords(strang->ChildList()), 0, straenge.Add());
        else
            ziel->Add(std::move(strang));
    }
    for (int f = anzahlFelder - 1; f >= 0; --f)
        if (entfernt[static_cast<std::size_t>(f)])
            felder.List()->Delete(f);
}

} // namespace

void TPlanungsParameterList::ClearVerschattungswerte() const
{
    const TModulStraenge straenge = GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int k = 0; k < strang.Count(); ++k)
            strang.getModulKoord(k).SetVerschattung(0);
    }
}

void TPlanungsParameterList::UpdateModulKoords(double deltaXP1, double deltaYP1, double deltaZP1,
                                               double deltaXP2, double deltaYP2, double deltaZP2,
                                               std::int32_t ModulFeldNummer) const
{
    const TModulStraenge straenge = GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int k = 0; k < strang.Count(); ++k) {
            const TKoord m = strang.getModulKoord(k);
            if (m.GetModulfeldnummer() != ModulFeldNummer)
                continue;
            m.SetP1(m.GetP1() + TPoint3D{deltaXP1, deltaYP1, deltaZP1});
            m.SetP2(m.GetP2() + TPoint3D{deltaXP2, deltaYP2, deltaZP2});
        }
    }
}

void TPlanungsParameterList::VersetzeDoppelteModulFelder() const
{
    const TModulFelder felder = GetModulFelder();
    for (int i = 0; i < felder.Count(); ++i)
        for (int j = 0; j < felder.Count(); ++j) {
            if (i == j)
                continue;
            const TKoord a = felder.getItem(i).GetPVFeldSize();
            const TKoord b = felder.getItem(j).GetPVFeldSize();
            if (!a || !b || !GleicherPunkt(a.GetP1(), b.GetP1(), DoppelToleranz)
                || !GleicherPunkt(a.GetP2(), b.GetP2(), DoppelToleranz))
                continue;
            b.SetP1(b.GetP1() + TPoint3D{500, 0, 0});
            b.SetP2(b.GetP2() + TPoint3D{500, 0, 0});
        }
}

void TPlanungsParameterList::TrenneModulStraenge(const THausParameterList& HausParameter) const
{
    const TModulStraenge straenge = GetModulstraenge();
    if (!straenge)
        return;

    // A deleted module ends its string: the modules after it start a string of their own.
    int geloescht = 0;
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        geloescht += strang.Count() - strang.VisibleModuleCount();
    }
    for (int durchgang = 0; durchgang < geloescht; ++durchgang) {
        bool getrennt = false;
        const int anzahl = straenge.Count();
        for (int i = 0; i < anzahl; ++i) {
            CallBudget::Check();
            const TModulKoords strang = straenge.getModulStrang(i);
            for (int k = 0; k + 1 < strang.Count(); ++k)
                if (strang.getModulKoord(k).GetTransparent()) {
                    KopiereModule(strang, k + 1, straenge.Add());
                    LoescheAb(strang, k + 1);
                    getrennt = true;
                    break;
                }
        }
        // A pass that cuts nothing leaves nothing for the next one.
        if (!getrennt)
            break;
    }

    // An obstacle over a module removes it and cuts its string there.
    const TToteBereiche hindernisse = GetToteBereiche();
    const TModultyp modul = GetModultyp();
    const double winkel = DachWinkel(HausParameter);
    const TModulAusrichtung ausrichtung = GetModulausrichtung();
    for (int durchgang = 0; durchgang < hindernisse.Count(); ++durchgang) {
        bool getrennt = false;
        for (int i = straenge.Count() - 1; i >= 0; --i) {
            CallBudget::Check();
            const TModulKoords strang = straenge.getModulStrang(i);
            for (int k = strang.Count() - 1; k >= 0 && k < strang.Count(); --k) {
                if (!hindernisse.IntersectWithModul(strang.getModulKoord(k).GetP1(), modul, winkel,
                                                    ausrichtung))
                    continue;
                getrennt = true;
                const TModulKoords rest = straenge.Add();
                KopiereModule(strang, k + 1, rest);
                LoescheAb(strang, k);
                if (rest.Count() == 0)
                    straenge.List()->Delete(straenge.Count() - 1);
                if (strang.Count() == 0) {
                    straenge.List()->Delete(i);
                    break;
                }
            }
        }
        if (!getrennt)
            break;
    }
}

void TPlanungsParameterList::LoescheDoppelteModule() const
{
    const TModulStraenge straenge = GetModulstraenge();
    if (!straenge)
        return;
    struct TEintrag
    {
        TPoint3D P;
        int Strang = 0;
        int Modul = 0;
        bool Transparent = false;
        bool Lebt = true;
    };
    std::vector<TEintrag> eintraege;
    std::vector<std::vector<std::size_t>> jeStrang(static_cast<std::size_t>(straenge.Count()));
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int k = 0; k < strang.Count(); ++k) {
            const TKoord m = strang.getModulKoord(k);
            jeStrang[static_cast<std::size_t>(i)].push_back(eintraege.size());
            eintraege.push_back({m.GetP1(), i, k, m.GetTransparent(), true});
        }
    }
    std::vector<std::size_t> nachX(eintraege.size());
    std::iota(nachX.begin(), nachX.end(), std::size_t{0});
    std::sort(nachX.begin(), nachX.end(),
              [&](std::size_t a, std::size_t b) { return eintraege[a].P.x < eintraege[b].P.x; });
    std::vector<TPoint3D> punkte;
    punkte.reserve(nachX.size());
    for (const std::size_t n : nachX)
        punkte.push_back(eintraege[n].P);
    const LayoutHilfen::TSpalten spalten(punkte);

    // The scan goes from the last string and module backwards; of two modules at one place the
    // visible one of the latest other string (its latest module) goes. A deletion never gives an
    // earlier visited module a partner, so the scan goes on where it found one.
    for (int i = straenge.Count() - 1; i >= 0; --i) {
        CallBudget::Check();
        const std::vector<std::size_t>& module = jeStrang[static_cast<std::size_t>(i)];
        for (auto it = module.rbegin(); it != module.rend(); ++it) {
            const TEintrag& e = eintraege[*it];
            if (!e.Lebt)
                continue;
            for (;;) {
                TEintrag* partner = nullptr;
                spalten.Nahe(e.P, DoppelToleranz, [&](std::size_t k) {
                    TEintrag& q = eintraege[nachX[k]];
                    if (!q.Lebt || q.Strang == i || q.Transparent || !GleicherPunkt(q.P, e.P, DoppelToleranz))
                        return false;
                    if (!partner || q.Strang > partner->Strang
                        || (q.Strang == partner->Strang && q.Modul > partner->Modul))
                        partner = &q;
                    return false;
                });
                if (!partner)
                    break;
                partner->Lebt = false;
            }
        }
    }

    for (int i = straenge.Count() - 1; i >= 0; --i) {
        CallBudget::Check();
        const TModulKoords strang = straenge.getModulStrang(i);
        const std::vector<std::size_t>& module = jeStrang[static_cast<std::size_t>(i)];
        bool geloescht = false;
        for (auto it = module.rbegin(); it != module.rend(); ++it)
            if (!eintraege[*it].Lebt) {
                strang.List()->Delete(eintraege[*it].Modul);
                geloescht = true;
            }
        if (geloescht && strang.Count() == 0)
            straenge.List()->Delete(i);
    }
}

std::int32_t TPlanungsParameterList::CreateAllMaterials(const THausParameterList& HausParameter) const
{
    // The planner's layout has the calculation's time budget: even a roof the house page allows may
    // hold more modules than can be laid in that time.
    const CallBudget::TScope budget{std::chrono::seconds(CallBudget::SettingSeconds())};
    try {
        return LegeAlleMaterialien(HausParameter);
    } catch (const ECallBudgetExceeded& e) {
        throw LayoutHilfen::ELayoutError(
            e.Stopped() ? e.Message()
                        : QStringLiteral("Die Belegung hat ihre Zeitgrenze von %1 s überschritten und wurde "
                                         "abgebrochen; bitte verkleinern Sie die Modulfelder.")
                              .arg(e.BudgetSeconds()));
    }
}

std::int32_t TPlanungsParameterList::LegeAlleMaterialien(const THausParameterList& HausParameter) const
{
    const TModulStraenge straenge = GetModulstraenge();
    SetzeSchienenausrichtung(*this, HausParameter);
    if (!GetModultyp())
        return 0;
    LayoutHilfen::PruefeDachmasse(HausParameter);
    LayoutHilfen::PruefeLayoutEingaben(*this, HausParameter);
    const TSchienen schienen = GetSchienen();
    const TSchienen kreuz = GetKreuzSchienen();
    const TKoord feldSize = GetPVFeldSize();
    // A planning without its structure has no lists to lay the layout into.
    if (!straenge || !schienen || !kreuz || !feldSize || !GetModulFelder())
        return 0;
    // The records of the previous layout serve this one.
    const TLayoutVorrat vorrat;

    // The previous strings leave the list whole, to be compared with the regenerated ones: the
    // strings of unchanged fields are kept as they were.
    TUniversalList vorher;
    for (std::unique_ptr<TUniversalObject>& strang : straenge.List()->ClearListOnly())
        vorher.Add(std::move(strang), true);
    schienen.Clear();
    kreuz.Clear();
    LeereListe(GetAdapterList());
    LeereListe(GetRutschsicherungen());

    std::int32_t result = 0;
    const TModulFelder felder = GetModulFelder();
    for (int f = 0; f < felder.Count(); ++f) {
        VersetzeDoppelteModulFelder();
        const TKoord rechteck = felder.getItem(f).GetPVFeldSize();
        if (rechteck) {
            feldSize.SetP1(rechteck.GetP1());
            feldSize.SetP2(rechteck.GetP2());
        }
        result = CreateModulKoords(HausParameter, f);
    }
    UebernimmLoeschungen(*this, vorher);
    TrenneModulStraenge(HausParameter);
    LoescheDoppelteModule();

    const double mindestXRailDist = MindestXRailDist(*this);
    const double abstand = GetAbstandKreuzSchienen();
    CreateSchienen(HausParameter, true);
    // Modules whose module rails no cross rail carries are as unsupported as those on one rafter.
    if (CreateKreuzSchienen(HausParameter, mindestXRailDist, true) != 0)
        result = 1;
    CreateRutschsicherungen(HausParameter);
    CreateClampKoords(HausParameter);
    VerbindeSchienen(HausParameter, true);
    // The fasteners of a second layer are laid anew with it when the cantilevers are extended;
    // they wait for that decision where the cantilevers do not depend on them.
    const bool hakenDanach = GetZweilagig() && !LayoutAusbau::KragArmeLesenKreuzSchienen(*this);
    // Where the cantilevers read the module rails alone, they are measured on where the cross
    // connectors will go; the connectors are laid once the extension has settled the cross rails.
    std::optional<LayoutAusbau::TVerbinderVorschau> vorschau;
    if (hakenDanach && kreuz.Count() > 0) {
        vorschau = LayoutAusbau::KreuzVerbinderVorschau(*this, HausParameter);
        LayoutAusbau::KragArmWerte(*this, HausParameter, &*vorschau);
        if (LayoutAusbau::KragArmVerlaengerung(*this, HausParameter, true, &*vorschau)) {
            kreuz.Clear();
            CreateKreuzSchienen(HausParameter, mindestXRailDist, true);
            vorschau = LayoutAusbau::KreuzVerbinderVorschau(*this, HausParameter);
        }
        CreateHakenKoords(HausParameter, abstand);
        if (kreuz.Count() > 0)
            CreateKreuzVerbinder(HausParameter);
        else
            vorschau.reset();
    } else {
        if (!hakenDanach)
            CreateHakenKoords(HausParameter, abstand);
        if (kreuz.Count() > 0)
            CreateKreuzVerbinder(HausParameter);
        CreateKragArmWerte(HausParameter);
        if (CreateKragArmVerlaengerung(HausParameter, true)) {
            if (GetZweilagig()) {
                kreuz.Clear();
                CreateKreuzSchienen(HausParameter, mindestXRailDist, true);
            }
            CreateHakenKoords(HausParameter, abstand);
            if (GetZweilagig() && kreuz.Count() > 0)
                LayoutAusbau::KreuzVerbinderNeuLegen(*this, HausParameter);
        } else if (hakenDanach) {
            CreateHakenKoords(HausParameter, abstand);
        }
    }
    // The connectors just laid are those of the preview (trimming touches single-layer rails alone).
    TrimLowerRails(HausParameter);
    LayoutAusbau::KragArmWerte(*this, HausParameter, vorschau ? &*vorschau : nullptr);
    SchalteAnsichtenEin(*this);
    return result;
}

void TPlanungsParameterList::CreateAllMaterialsButModule(const THausParameterList& HausParameter,
                                                         bool SchienenVerbindenFuerStatik) const
{
    SetzeSchienenausrichtung(*this, HausParameter);
    if (!GetModultyp())
        return;
    const TSchienen schienen = GetSchienen();
    const TSchienen kreuz = GetKreuzSchienen();
    if (!schienen || !kreuz)
        return;
    LayoutHilfen::PruefeLayoutEingaben(*this, HausParameter);
    const TLayoutVorrat vorrat;
    schienen.Clear();
    kreuz.Clear();
    LeereListe(GetRutschsicherungen());
    LeereListe(GetAdapterList());

    const bool statik = SchienenVerbindenFuerStatik;
    const double mindestXRailDist = MindestXRailDist(*this);
    const double abstand = GetAbstandKreuzSchienen();
    CreateSchienen(HausParameter, statik);
    CreateKreuzSchienen(HausParameter, mindestXRailDist, statik);
    CreateRutschsicherungen(HausParameter);
    CreateClampKoords(HausParameter);
    CreateDritteModulschiene(HausParameter, statik);
    VerbindeSchienen(HausParameter, statik);
    CreateHakenKoords(HausParameter, abstand);
    if (kreuz.Count() > 0)
        CreateKreuzVerbinder(HausParameter);
    CreateKragArmWerte(HausParameter);
    if (CreateKragArmVerlaengerung(HausParameter, statik)) {
        CreateKreuzVerbinderDritteModulschiene(HausParameter);
        TrimDritteModulschiene(HausParameter);
        if (GetZweilagig()) {
            kreuz.Clear();
            CreateKreuzSchienen(HausParameter, mindestXRailDist, statik);
        }
        CreateHakenKoords(HausParameter, abstand);
        if (GetZweilagig() && kreuz.Count() > 0)
            CreateKreuzVerbinder(HausParameter);
    }
    TrimLowerRails(HausParameter);
    CreateKragArmWerte(HausParameter);
    if (CreateKurzeSchienenStuecke(HausParameter)) {
        CreateHakenKoords(HausParameter, abstand);
        CreateKragArmWerteKurzerStuecke(HausParameter);
    }
    SchalteAnsichtenEin(*this);
}
