// Cantilevers: the length by which a rail runs on beyond its outermost fastener, measured at both
// ends of the rails that sit on the roof fasteners, and the extension of ends whose cantilever is too
// long onto one more support, with the joining or trimming against the rail the end then reaches.

#include "LayoutAusbau.h"

#include "CADUtilities.h"
#include "CallBudget.h"
#include "DBRails.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

// How a cantilever is measured: in plan along x, or along y and turned into a slope length.
enum TMass : std::uint8_t
{
    mX,
    mY,
};

// Where a rail without fasteners looks for its support.
enum TAuflager : std::uint8_t
{
    alKeines,
    alSparren,
    alPfetten,
};

// The rail's entry in the preview of its fasteners; none where they are read from its records.
const TVerbinderVorschau::TEintrag* Vorgesehen(const TSchiene& Schiene, const TVerbinderVorschau* Vorschau)
{
    if (!Vorschau)
        return nullptr;
    const auto it = Vorschau->Schienen.find(Schiene.Object());
    return it == Vorschau->Schienen.end() ? nullptr : &it->second;
}

// The number of a rail's fasteners.
int Befestigeranzahl(const TSchiene& Schiene, const TVerbinderVorschau* Vorschau)
{
    if (const TVerbinderVorschau::TEintrag* eintrag = Vorgesehen(Schiene, Vorschau))
        return eintrag->Anzahl;
    return Schiene.GetBefestigerKoords().Count();
}

// The extent of a rail's fasteners; none without fasteners.
std::optional<TBefestigerBereich> Befestigerbereich(const TSchiene& Schiene,
                                                    const TVerbinderVorschau* Vorschau)
{
    if (const TVerbinderVorschau::TEintrag* eintrag = Vorgesehen(Schiene, Vorschau))
        return eintrag->Anzahl > 0 ? std::optional(eintrag->Bereich) : std::nullopt;
    const THakenKoords haken = Schiene.GetBefestigerKoords();
    if (haken.Count() == 0)
        return std::nullopt;
    TBefestigerBereich b;
    for (TUniversalObject* item : *haken.List())
        b.Nimm(TKoord(item).GetP1());
    return b;
}

// The cantilever at one end; none when the rail has no fastener and no support lies beyond the end.
// Bereich is the extent of the rail's fasteners.
std::optional<double> KragArm(const THausParameterList& Haus, const TSchiene& Schiene,
                              const std::optional<TBefestigerBereich>& Bereich, TMass Mass,
                              TAuflager Auflager, bool AmP1, double c)
{
    const TPoint3D a = P1(Schiene);
    const TPoint3D b = P2(Schiene);
    if (Bereich) {
        if (Mass == mX)
            return AmP1 ? std::trunc(Bereich->minX - a.x) : std::trunc(b.x - Bereich->maxX);
        return AmP1 ? std::trunc(a.y - Bereich->maxY) / c : std::trunc(Bereich->minY - b.y) / c;
    }
    if (Auflager == alSparren) {
        const double stuetze = AmP1 ? Haus.getNextSparren(a.x) : Haus.getPrevSparren(b.x);
        if (std::fabs(stuetze) >= KeinWert)
            return std::nullopt;
        return AmP1 ? std::trunc(stuetze - a.x) : std::trunc(b.x - stuetze);
    }
    if (Auflager == alPfetten) {
        const double stuetze = AmP1 ? Haus.getNextPfette(a.y) : Haus.getPrevPfette(b.y);
        if (std::fabs(stuetze) >= KeinWert)
            return std::nullopt;
        return AmP1 ? std::trunc(a.y - stuetze) / c : std::trunc(stuetze - b.y) / c;
    }
    return std::nullopt;
}

// A rail that rests on nothing overhangs over its whole length.
double GanzeLaenge(const TSchiene& Schiene, TMass Mass, double c)
{
    const TPoint3D a = P1(Schiene);
    const TPoint3D b = P2(Schiene);
    return Mass == mX ? std::trunc(b.x - a.x) : std::trunc(a.y - b.y) / c;
}

void SetzeKragArme(const THausParameterList& Haus, const TSchienen& Schienen, TMass Mass, TAuflager Auflager,
                   double c, const TVerbinderVorschau* Vorschau)
{
    for (int i = 0; i < Schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = Schienen.getSchiene(i);
        const std::optional<TBefestigerBereich> bereich = Befestigerbereich(r, Vorschau);
        const std::optional<double> links = KragArm(Haus, r, bereich, Mass, Auflager, true, c);
        const std::optional<double> rechts = KragArm(Haus, r, bereich, Mass, Auflager, false, c);
        r.SetKragArmLinks(links ? *links : GanzeLaenge(r, Mass, c));
        r.SetKragArmRechts(rechts ? *rechts : GanzeLaenge(r, Mass, c));
    }
}

// One row of the extension table.
struct TEnde
{
    bool EinzelBefestiger = false; // a single fastener also triggers the larger cantilever
    bool Abgeschnitten = false;    // the extension length is truncated to whole millimetres
    bool Traufe = false;           // the end is tested against the eaves line
};

// One group of rails handled by the extension.
struct TGruppe
{
    TSchienen Liste;
    bool Horizontal = true; // the rails lie along x (else down the slope)
    bool Rueckwaerts = false;
    bool NurDritte = false;
    double t = 0.0; // the support step
    TMass Mass = mX;
    TAuflager Auflager = alKeines;
    TEnde AnP1;
    TEnde AnP2;
    // The rails hold the module clamps: an end never moves in behind them.
    bool TraegtModule = false;
};

class TVerlaengerung
{
public:
    TVerlaengerung(const TPlanungsParameterList& Planung, const THausParameterList& Haus, bool Statik,
                   const TVerbinderVorschau* Vorschau)
        : FPlanung(Planung)
        , FHaus(Haus)
        , FStatik(Statik)
        , FVorschau(Vorschau)
    {
        const double w = DachWinkel(Haus) * GradZuRad;
        c = std::cos(w);
        s = std::sin(w);
        halb = Haus.GetSparrenbreite() / 2.0;
    }

    // Handles every rail of the group; true when some end triggered.
    bool Bearbeite(const TGruppe& Gruppe)
    {
        bool ausgeloest = false;
        TUniversalList* liste = Schienenliste(Gruppe.Liste);
        if (!liste)
            return false;
        TUniversalObject* schiene = Naechste(Gruppe, liste, Gruppe.Rueckwaerts ? liste->Count() : -1);
        while (schiene) {
            const TSchiene r(schiene);
            ausgeloest |= Ende(Gruppe, r, true);
            ausgeloest |= Ende(Gruppe, r, false);
            // Joins may have removed rails before this one: look its place up again.
            schiene = Naechste(Gruppe, liste, liste->IndexOfObject(schiene));
        }
        return ausgeloest;
    }

private:
    static TUniversalObject* Naechste(const TGruppe& Gruppe, TUniversalList* Liste, int Index)
    {
        const int schritt = Gruppe.Rueckwaerts ? -1 : 1;
        for (int i = Index + schritt; i >= 0 && i < Liste->Count(); i += schritt) {
            TUniversalObject* o = Liste->GetItem(i);
            if (!Gruppe.NurDritte || TSchiene(o).GetIstDritteModulschiene())
                return o;
        }
        return nullptr;
    }

    bool Ende(const TGruppe& Gruppe, const TSchiene& r, bool AmP1)
    {
        const TEnde& zeile = AmP1 ? Gruppe.AnP1 : Gruppe.AnP2;
        const double K = AmP1 ? r.GetKragArmLinks() : r.GetKragArmRechts();
        const double anderer = AmP1 ? r.GetKragArmRechts() : r.GetKragArmLinks();
        const int befestiger = Befestigeranzahl(r, FVorschau);
        const bool einzeln = zeile.EinzelBefestiger && befestiger == 1 && K > anderer;
        if (!(K > 400) && !einzeln)
            return false;
        const TKoord koords = r.GetSchienenKoords();
        const TPoint3D E = AmP1 ? koords.GetP1() : koords.GetP2();
        const TPoint3D O = AmP1 ? koords.GetP2() : koords.GetP1();
        if (zeile.Traufe && FHaus.DistPointToFusspfette(E, c, 0) < 0)
            return false;
        // An end with no support beyond it has no cantilever to extend: it stays as it is. A rail
        // with fasteners always has one; their extent does not matter here.
        const std::optional<TBefestigerBereich> bereich =
            befestiger > 0 ? std::optional(TBefestigerBereich()) : std::nullopt;
        if (!KragArm(FHaus, r, bereich, Gruppe.Mass, Gruppe.Auflager, AmP1, c))
            return true;
        const double e = (zeile.Abgeschnitten ? std::trunc(Gruppe.t - K) : Gruppe.t - K) + halb;
        // Without a support step the end would move in to half a rafter width beyond the outermost
        // fastener: a module rail keeps its length, so that its outer modules stay on it, and its
        // overhang is left to the proof.
        if (Gruppe.TraegtModule && e < 0)
            return true;
        const TPoint3D u = Einheit(O, E);
        TPoint3D N = E + e * u;
        if (zeile.Traufe) {
            const double delta = FHaus.DistPointToFusspfette(N, c, 0);
            if (delta < 0)
                N += (delta + halb) * u;
        }
        if (!FHaus.IsPointOnDachflaeche(N, halb + 1))
            return true;
        const TToteBereiche hindernisse = FPlanung.GetToteBereiche();
        if (AmP1 ? hindernisse.IntersectWithRail(N, E, sarHorizontal, c)
                 : hindernisse.IntersectWithRail(E, N, sarHorizontal, c))
            return true;
        if (AmP1)
            koords.SetP1(N);
        else
            koords.SetP2(N);
        const TEnden enden = Auffrischen(r);
        if (FStatik)
            Verbinde(Gruppe, r, enden, AmP1);
        else
            Kuerze(Gruppe, r, enden, AmP1, E);
        return true;
    }

    // z rises strictly along a rail on a pitched roof; on a level one all z agree.
    static bool ZZwischen(double Unten, double z, double Oben)
    {
        return (Unten < z && z < Oben) || (SameValue(Unten, z) && SameValue(z, Oben));
    }

    // The ends of a rail as its record holds them.
    struct TEnden
    {
        TPoint3D P1;
        TPoint3D P2;
    };
    static TEnden LiesEnden(const TSchiene& Schiene)
    {
        const TKoord koords = Schiene.GetSchienenKoords();
        return {koords.GetP1(), koords.GetP2()};
    }

    // The ends of the rails of the list in list order, read from their records once: a moved end
    // tests every rail of the list. Abgleichen brings the copy in line with the list, reading a
    // place again only where it holds another rail; Entferne removes a rail from both, and
    // Auffrischen reads a rail again after its ends changed here and answers them.
    void Abgleichen(TUniversalList* Liste) const
    {
        FEnden.resize(static_cast<std::size_t>(Liste->Count()));
        auto e = FEnden.begin();
        for (TUniversalObject* o : *Liste) {
            CallBudget::Check();
            if (e->Schiene != o)
                *e = {o, LiesEnden(TSchiene(o))};
            ++e;
        }
    }
    TEnden Auffrischen(const TSchiene& Schiene) const
    {
        const TEnden enden = LiesEnden(Schiene);
        for (TGelesen& e : FEnden)
            if (e.Schiene == Schiene.Object())
                e.Enden = enden;
        return enden;
    }
    void Entferne(TUniversalList* Liste, std::size_t i) const
    {
        Liste->Delete(static_cast<int>(i));
        FEnden.erase(FEnden.begin() + static_cast<std::ptrdiff_t>(i));
    }

    bool IstNachbar(const TGruppe& Gruppe, const TEnden& r, const TEnden& o, bool AmP1) const
    {
        const TPoint3D& r1 = r.P1;
        const TPoint3D& r2 = r.P2;
        const TPoint3D& o1 = o.P1;
        const TPoint3D& o2 = o.P2;
        if (Gruppe.Horizontal) {
            if (!SameValue(o1.y, r1.y) || !SameValue(o1.z, r1.z))
                return false;
            return AmP1 ? (o1.x < r1.x && r1.x < o2.x) : (r1.x < o1.x && o1.x < r2.x);
        }
        if (!SameValue(o1.x, r1.x))
            return false;
        if (AmP1)
            return o2.y < r1.y && r1.y < o1.y && ZZwischen(o2.z, r1.z, o1.z);
        return r2.y < o1.y && o1.y < r1.y && ZZwischen(r2.z, o1.z, r1.z);
    }

    // The moved end takes the far end of every rail it reaches; the gap between them is recorded.
    // ra: the rail's ends as they are now.
    void Verbinde(const TGruppe& Gruppe, const TSchiene& r, TEnden ra, bool AmP1) const
    {
        TUniversalList* liste = Schienenliste(Gruppe.Liste);
        std::optional<double> g;
        if (FPlanung.GetUseWartungsgang())
            g = FPlanung.GetWartungsgangBreite();
        else if (FPlanung.GetUseDehnungsfuge())
            g = FPlanung.GetDehnungsfugeBreite();
        Abgleichen(liste);
        std::size_t i = 0;
        while (i < FEnden.size()) {
            const TSchiene o(FEnden[i].Schiene);
            if (o == r || !IstNachbar(Gruppe, ra, FEnden[i].Enden, AmP1)) {
                ++i;
                continue;
            }
            const TKoord koords = r.GetSchienenKoords();
            const TPoint3D o1 = FEnden[i].Enden.P1;
            const TPoint3D o2 = FEnden[i].Enden.P2;
            if (AmP1)
                koords.SetP1(o1);
            else
                koords.SetP2(o2);
            ra = Auffrischen(r);
            const TLueckenKoords luecken = r.GetDehnungslueckenKoords();
            if (g) {
                TPoint3D luecke = o1;
                if (AmP1)
                    luecke = Gruppe.Horizontal ? TPoint3D{o2.x + *g, o2.y, o2.z}
                                               : TPoint3D{o2.x, o2.y - *g * c, o2.z - *g * s};
                luecken.Insert(luecke, RundeInt(Gruppe.Horizontal ? luecke.x : luecke.y));
            }
            const TLueckenKoords fremde = o.GetDehnungslueckenKoords();
            for (TUniversalObject* item : *fremde.List())
                luecken.Insert(TKoord(item).GetP1(), item->GetSortOrder());
            FPlanung.UebertrageClampKoords(r, o);
            Entferne(liste, i);
        }
    }

    // The moved end is set in front of every rail it reaches (ra: the rail's ends as they are now),
    // but a module rail's end no further in than it lay before the move (Vorher).
    void Kuerze(const TGruppe& Gruppe, const TSchiene& r, TEnden ra, bool AmP1, const TPoint3D& Vorher) const
    {
        TUniversalList* liste = Schienenliste(Gruppe.Liste);
        const double g = FPlanung.GetUseWartungsgang() ? FPlanung.GetWartungsgangBreite()
                                                       : FPlanung.GetDehnungsfugeBreite();
        Abgleichen(liste);
        for (const TGelesen& e : FEnden) {
            CallBudget::Check();
            const TSchiene o(e.Schiene);
            if (o == r || !IstNachbar(Gruppe, ra, e.Enden, AmP1))
                continue;
            const TKoord koords = r.GetSchienenKoords();
            const TPoint3D r1 = ra.P1;
            const TPoint3D o1 = e.Enden.P1;
            const TPoint3D o2 = e.Enden.P2;
            if (Gruppe.Horizontal) {
                if (AmP1)
                    koords.SetP1({o2.x + g, r1.y, r1.z});
                else
                    koords.SetP2({o1.x - g, r1.y, r1.z});
            } else {
                if (AmP1)
                    koords.SetP1({r1.x, o2.y - g * c, o2.z - g * s});
                else
                    koords.SetP2({r1.x, o1.y + g * c, o1.z + g * s});
            }
            if (Gruppe.TraegtModule) {
                const TPoint3D ende = AmP1 ? koords.GetP1() : koords.GetP2();
                const TPoint3D andere = AmP1 ? koords.GetP2() : koords.GetP1();
                if (CADUtilities::DotProduct(ende - Vorher, Einheit(andere, Vorher)) < 0)
                    AmP1 ? koords.SetP1(Vorher) : koords.SetP2(Vorher);
            }
            ra = Auffrischen(r);
        }
    }

    const TPlanungsParameterList& FPlanung;
    const THausParameterList& FHaus;
    bool FStatik;
    const TVerbinderVorschau* FVorschau;
    double c = 1.0;
    double s = 0.0;
    double halb = 0.0;
    struct TGelesen
    {
        TUniversalObject* Schiene = nullptr;
        TEnden Enden;
    };
    mutable std::vector<TGelesen> FEnden;
};

} // namespace

// Follows the choices of CreateKragArmWerte and CreateKragArmVerlaengerung below.
bool LayoutAusbau::KragArmeLesenKreuzSchienen(const TPlanungsParameterList& Planung)
{
    const bool vertikal = Planung.GetSchienenausrichtung() == sarVertikal;
    switch (Planung.GetModulausrichtung()) {
    case marVertikal: return vertikal || KurzeSeite(Planung);
    case marHorizontal: return !vertikal;
    default: return false;
    }
}

void TPlanungsParameterList::CreateKragArmWerte(const THausParameterList& HausParameter) const
{
    KragArmWerte(*this, HausParameter, nullptr);
}

void LayoutAusbau::KragArmWerte(const TPlanungsParameterList& Planung,
                                const THausParameterList& HausParameter, const TVerbinderVorschau* Vorschau)
{
    const double c = std::cos(DachWinkel(HausParameter) * GradZuRad);
    const TSchienen schienen = Planung.GetSchienen();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    const bool vertikal = Planung.GetSchienenausrichtung() == sarVertikal;
    switch (Planung.GetModulausrichtung()) {
    case marVertikal:
        if (!vertikal && KurzeSeite(Planung)) {
            // Clamped on their short side, the modules lie on rails down the slope that sit on the
            // cross rails: these carry the system and run along x on the fasteners.
            SetzeKragArme(HausParameter, kreuz, mX, alKeines, c, Vorschau);
        } else if (!vertikal) {
            SetzeKragArme(HausParameter, schienen, mX, alSparren, c, Vorschau);
        } else {
            SetzeKragArme(HausParameter, schienen, mX, alKeines, c, Vorschau);
            SetzeKragArme(HausParameter, kreuz, mY, alPfetten, c, Vorschau);
        }
        break;
    case marHorizontal:
        if (!vertikal) {
            SetzeKragArme(HausParameter, schienen, mY, alKeines, c, Vorschau);
            SetzeKragArme(HausParameter, kreuz, mX, alKeines, c, Vorschau);
        } else {
            SetzeKragArme(HausParameter, schienen, mY, alPfetten, c, Vorschau);
        }
        break;
    default: break;
    }
}

void TPlanungsParameterList::CreateKragArmWerteKurzerStuecke(const THausParameterList& HausParameter) const
{
    const double c = std::cos(DachWinkel(HausParameter) * GradZuRad);
    const auto messe = [&](const TSchienen& Stuecke, const TBaseRail& Typ) {
        if (!Stuecke || !Typ || !Typ.GetBlechRailStueck())
            return;
        for (int i = 0; i < Stuecke.Count(); ++i) {
            CallBudget::Check();
            const TSchiene r = Stuecke.getSchiene(i);
            // A piece without a fastener has no cantilever to measure: it is refused for holding none.
            const std::optional<TBefestigerBereich> bereich = Befestigerbereich(r, nullptr);
            if (!bereich)
                continue;
            const TMass mass = r.IsHorizontal() ? mX : mY;
            r.SetKragArmLinks(*KragArm(HausParameter, r, bereich, mass, alKeines, true, c));
            r.SetKragArmRechts(*KragArm(HausParameter, r, bereich, mass, alKeines, false, c));
        }
    };
    messe(GetSchienen(), GetSchienenTyp<TBaseRail>());
    messe(GetKreuzSchienen(), GetKreuzSchienenTyp<TBaseRail>());
}

bool TPlanungsParameterList::CreateKragArmVerlaengerung(const THausParameterList& HausParameter,
                                                        bool SchienenVerbindenFuerStatik) const
{
    return KragArmVerlaengerung(*this, HausParameter, SchienenVerbindenFuerStatik, nullptr);
}

bool LayoutAusbau::KragArmVerlaengerung(const TPlanungsParameterList& Planung,
                                        const THausParameterList& HausParameter,
                                        bool SchienenVerbindenFuerStatik, const TVerbinderVorschau* Vorschau)
{
    if (!Planung.GetKragArmeVerlaengern())
        return false;
    double t = 0.0;
    switch (HausParameter.GetBefestigungsArt()) {
    case baSparren: t = HausParameter.GetSparrenAbstand(); break;
    case baPfetten: t = HausParameter.GetPfettenAbstand(); break;
    // On sheet ribs a single layer is fastened to the ribs; the cross rails of a second layer lie on
    // the rafter lines. The next support lies one such step further.
    case baSicken:
        t = Planung.GetZweilagig() ? HausParameter.GetSparrenAbstand() : HausParameter.GetSickenAbstand();
        break;
    default: break;
    }
    const bool vertikal = Planung.GetSchienenausrichtung() == sarVertikal;
    TVerlaengerung verlaengerung(Planung, HausParameter, SchienenVerbindenFuerStatik, Vorschau);
    bool ausgeloest = false;
    switch (Planung.GetModulausrichtung()) {
    case marHorizontal:
        if (!vertikal) {
            TGruppe kreuz{Planung.GetKreuzSchienen(), true, false, false, t, mX, alKeines, {}, {}};
            ausgeloest |= verlaengerung.Bearbeite(kreuz);
            TGruppe dritte{Planung.GetSchienen(),
                           false,
                           false,
                           true,
                           static_cast<double>(Planung.GetAbstandKreuzSchienen()),
                           mY,
                           alKeines,
                           {false, true, false},
                           {false, false, true},
                           true};
            ausgeloest |= verlaengerung.Bearbeite(dritte);
        } else {
            TGruppe module{Planung.GetSchienen(), false, false, false, t, mY, alPfetten, {true, true, false},
                           {true, false, true},   true};
            ausgeloest |= verlaengerung.Bearbeite(module);
        }
        break;
    case marVertikal:
        if (!vertikal && KurzeSeite(Planung)) {
            // The cross rails carry the short-side clamped modules; the module rails' ends stay.
            TGruppe kreuz{Planung.GetKreuzSchienen(), true, false, false, t, mX, alKeines, {}, {}};
            ausgeloest |= verlaengerung.Bearbeite(kreuz);
        } else if (!vertikal) {
            TGruppe module{Planung.GetSchienen(), true, false, false, t, mX, alSparren, {true, false, false},
                           {true, false, false},  true};
            ausgeloest |= verlaengerung.Bearbeite(module);
        } else {
            TGruppe kreuz{Planung.GetKreuzSchienen(), false, true, false, t, mY, alPfetten, {},
                          {false, false, true}};
            ausgeloest |= verlaengerung.Bearbeite(kreuz);
        }
        break;
    default: break;
    }
    return ausgeloest;
}
