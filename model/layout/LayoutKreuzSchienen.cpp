// Cross rails: the second rail layer at right angles to the module rails, in the two-layer systems
// on rafters or purlins and in the single-layer system with horizontal cross rails (the one with
// vertical cross rails is in LayoutKreuzSchienenVertikal.cpp); and the cross connectors where
// module rails cross them.

#include "CallBudget.h"
#include "LayoutAusbau.h"
#include "LayoutVorrat.h"
#include "Modulflaeche.h"

#include <algorithm>
#include <cmath>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

struct TWinkel
{
    double c = 1.0;
    double s = 0.0;
};

TWinkel Winkel(double Grad)
{
    return {std::cos(Grad * GradZuRad), std::sin(Grad * GradZuRad)};
}

// The origin of the rafter positions: the left eaves corner of the face. Roof forms without roof
// points (none, flat) count from the zero point.
TPoint3D Sparrenbezug(const THausParameterList& Haus)
{
    const std::array<TPoint3D, 10> d = Haus.DachPunkte();
    return Haus.GetDachtyp() == dtWalmdach_Giebelseite ? d[4] : d[0];
}

// Two-layer system on rafters: under every horizontal module rail a piece of half a module's height
// on each rafter line it crosses; pieces on one rafter line are joined afterwards.
void ZweilagigSparren(const TPlanungsParameterList& Planung, const THausParameterList& Haus, bool Statik)
{
    const TWinkel w = Winkel(DachWinkel(Haus));
    const double h = ModulQuerZurSchiene(Planung);
    const TSchienen schienen = Planung.GetSchienen();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    TSchienenFolge folge(kreuz);
    const double x0 = Haus.getSparrenBeginn() + Sparrenbezug(Haus).x;
    const double abstand = Haus.GetSparrenAbstand();
    // Without a positive spacing there is no rafter row.
    const std::int32_t n = abstand > 0.0 ? Haus.getSparrenAnzahl() : -1;
    // The pieces in the order they are laid.
    std::vector<std::pair<TPoint3D, TPoint3D>> stuecke;
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = schienen.getSchiene(i);
        const TPoint3D a = P1(r);
        const TPoint3D b = P2(r);
        const double oben = a.y + h / 4 * w.c;
        const auto x = [&](std::int64_t j) { return x0 + static_cast<double>(j) * abstand; };
        // Rafter positions rise with j: those on the rail form one run of indices.
        const std::int64_t erste = FirstIndex(0, n, [&](std::int64_t j) { return a.x <= x(j); });
        const std::int64_t letzte = LastIndex(0, n, [&](std::int64_t j) { return x(j) <= b.x; });
        const bool dritte = r.GetIstDritteModulschiene();
        for (std::int64_t j = erste; j <= letzte; ++j) {
            if (dritte) {
                const auto liegt = [&](const TPoint3D& q1, const TPoint3D& q2) {
                    return SameValue(q1.x, x(j)) && q2.y <= oben && oben <= q1.y;
                };
                bool vorhanden = false;
                for (int k = 0; k < kreuz.Count() && !vorhanden; ++k)
                    vorhanden = liegt(P1(kreuz.getSchiene(k)), P2(kreuz.getSchiene(k)));
                for (std::size_t k = 0; k < stuecke.size() && !vorhanden; ++k) {
                    const auto [q1, q2] = TSchienen::Geordnet(stuecke[k].first, stuecke[k].second);
                    vorhanden = liegt(q1, q2);
                }
                if (vorhanden)
                    continue;
            }
            stuecke.push_back(
                {{x(j), oben, a.z + h / 4 * w.s}, {x(j), b.y - h / 4 * w.c, b.z - h / 4 * w.s}});
        }
    }
    // Most pieces join into few rails: only those get records where the collection starts empty.
    if (LegeKreuzSchienenVertikal(Planung, Haus, stuecke, Statik))
        return;
    for (const auto& [p1, p2] : stuecke)
        folge.Insert(p1, p2, false);
    Planung.VerbindeKreuzSchienenVertikal(Haus, Statik);
}

// Two-layer system on purlins: under every vertical module rail a horizontal piece of half a
// module's width on each purlin line it crosses, 20 mm above the roof plane.
void ZweilagigPfetten(const TPlanungsParameterList& Planung, const THausParameterList& Haus, bool Statik)
{
    const TWinkel w = Winkel(DachWinkel(Haus));
    const double h = ModulQuerZurSchiene(Planung);
    const TSchienen schienen = Planung.GetSchienen();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    TSchienenFolge folge(kreuz);
    const TPoint3D g = Haus.GebaeudePunkte()[2];
    const double a = Haus.GetPfettenAbstand();
    const double wand = -Haus.GetGebaeudebreite() / 2;
    const std::int32_t n = Haus.getPfettenAnzahl();
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = schienen.getSchiene(i);
        const TPoint3D p1 = P1(r);
        const TPoint3D p2 = P2(r);
        const double links = p1.x - h / 4;
        const bool dritte = r.GetIstDritteModulschiene();
        for (std::int64_t j = 0; j <= n; ++j) {
            const double jd = static_cast<double>(j);
            double y = g.y - jd * a * w.c - 20 * w.s;
            const double z = g.z - jd * a * w.s + 20 * w.c;
            // A purlin line beyond the wall is taken half a rafter width inside it.
            if ((wand - y) / w.c > 0)
                y = wand + Haus.GetSparrenbreite() / 2.0 - 20 * w.s;
            if (!(p2.y <= y && y <= p1.y))
                continue;
            if (dritte) {
                bool vorhanden = false;
                for (int k = 0; k < kreuz.Count() && !vorhanden; ++k) {
                    const TSchiene q = kreuz.getSchiene(k);
                    vorhanden = SameValue(P1(q).y, y) && P1(q).x <= links && links <= P2(q).x;
                }
                if (vorhanden)
                    continue;
            }
            folge.Insert({links, y, z}, {p1.x + h / 4, y, z}, false);
        }
    }
    Planung.VerbindeKreuzSchienenHorizontal(Haus, Statik);
}

// The end span of a pair at one side fails the cantilever proof in the zone of A's or B's end.
bool EndspannweiteUnzulaessig(const TPlanungsParameterList& Planung, double Spannweite, double d,
                              const TPoint3D& EndeA, const TPoint3D& EndeB)
{
    if (!ZonenNachweisMoeglich(Planung, d) || !(Spannweite > 100))
        return false;
    return DurchbiegungUeberschritten(Planung, EndeA, Spannweite / 1000, d)
           || DurchbiegungUeberschritten(Planung, EndeB, Spannweite / 1000, d);
}

// Single-layer system with vertical module rails: each pair gets horizontal cross rails beneath
// both rails, on a pitch common to the whole field, and extra rails at ends left too long. True when
// some pair lies on fewer than two cross rails, which alone carry it.
bool EinlagigHorizontal(const TPlanungsParameterList& Planung, const THausParameterList& Haus, double d,
                        bool Statik)
{
    constexpr double e = 50.0;
    const TSchienen schienen = Planung.GetSchienen();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    const TModulStraenge straenge = Planung.GetModulstraenge();
    // The module's size along the slope: the width of landscape modules, the length of portrait ones
    // clamped on their short side.
    const double breite = Planung.GetModulYZLength();
    const double H = std::fabs(straenge.Top() - straenge.Bottom());
    const TWinkel w = Winkel(DachWinkel(Haus));
    // Without visible modules, module size or a pitch below the vertical there is no field to divide.
    if (schienen.Count() < 2 || !std::isfinite(H) || !(breite > 0.0) || !(w.c > 0.0))
        return false;
    const double L = breite + H / w.c + 50;
    std::int64_t n = 0;
    if (d == -1)
        n = TruncInt64(L / breite) + 1;
    else
        n = std::max<std::int64_t>(TruncInt64((L - 2 * e) / d) + 2, 2);
    const double p = (L - 2 * e) / static_cast<double>(n - 1);
    // A field shorter than its two end margins has no pitch to walk.
    if (n < 2 || !(p > 0.0) || !std::isfinite(p))
        return true;
    const double y0 = straenge.Top() + 25 * w.c;
    const double z0 = straenge.High() + 25 * w.s;
    const double viertel = ModulXLength(Planung) / 4;

    bool ungetragen = false;
    for (int k = 0; k + 1 < schienen.Count(); k += 2) {
        CallBudget::Check();
        const TSchiene A = schienen.getSchiene(k);
        const TSchiene B = schienen.getSchiene(k + 1);
        const TPoint3D a1 = P1(A);
        const TPoint3D a2 = P2(A);
        const double links = a1.x - viertel;
        const double rechts = P2(B).x + viertel;
        const double yOben = std::max(a1.y, a2.y);
        const double yUnten = std::min(a1.y, a2.y);
        double hoechste = -KeinWert;
        double tiefste = KeinWert;
        int getragen = 0;
        const auto yk = [&](std::int64_t i) {
            return y0 - (static_cast<double>(i) * p + e) * w.c + 50 * w.s;
        };
        // The lines fall with i: those within A's reach form one run of indices.
        const std::int64_t erste = FirstIndex(0, n - 1, [&](std::int64_t i) { return yk(i) <= yOben; });
        const std::int64_t letzte = LastIndex(0, n - 1, [&](std::int64_t i) { return yUnten <= yk(i); });
        for (std::int64_t i = erste; i <= letzte; ++i) {
            const double dk = static_cast<double>(i) * p + e;
            const double y = yk(i);
            const double z = z0 - dk * w.s - 50 * w.c;
            kreuz.Insert({links, y, z}, {rechts, y, z}, false);
            ++getragen;
            hoechste = std::max(hoechste, y);
            tiefste = std::min(tiefste, y);
        }
        // Without any cross rail both end spans are unbounded.
        const bool keine = hoechste < tiefste;
        const double t = keine ? KeinWert : (50 * w.s + yOben - hoechste) / w.c;
        const double b = keine ? KeinWert : (tiefste - (50 * w.s + yUnten)) / w.c;
        if (t >= 400 || EndspannweiteUnzulaessig(Planung, t, d, a1, P1(B))) {
            const double y = yOben - 50 * w.c + 50 * w.s;
            const double z = a1.z - 50 * w.s - 50 * w.c;
            kreuz.Insert({links, y, z}, {rechts, y, z}, false);
            ++getragen;
        }
        if (b >= 400 || EndspannweiteUnzulaessig(Planung, b, d, a2, P2(B))) {
            const double y = yUnten + 50 * w.c + 50 * w.s;
            const double z = a2.z + 50 * w.s - 50 * w.c;
            kreuz.Insert({links, y, z}, {rechts, y, z}, false);
            ++getragen;
        }
        ungetragen |= getragen < 2;
    }
    Planung.VerbindeKreuzSchienenHorizontal(Haus, Statik);
    return ungetragen;
}

// The integer band of a rail in which crossings are looked for.
struct TBand
{
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
};

TBand Band(const TSchiene& Schiene, bool AlsHorizontal, double c)
{
    const TPoint3D a = P1(Schiene);
    const TPoint3D b = P2(Schiene);
    if (AlsHorizontal)
        return {TruncInt64(a.x), TruncInt64(b.y - 20 * c), TruncInt64(b.x), TruncInt64(a.y)};
    return {TruncInt64(a.x), TruncInt64(b.y), TruncInt64(b.x + 20), TruncInt64(a.y)};
}

// The connectors of one module rail laid in turn. Records that an earlier lay of the same run
// left take the new positions in their order: made afresh after clearing the list they would get
// the same identities and fields. Those left over go.
class TVerbinderFolge
{
public:
    TVerbinderFolge(const THakenKoords& Haken, bool Wiederverwenden)
        : FHaken(Haken)
        , FAlt(Wiederverwenden && Haken ? Haken.Count() : 0)
    {
        if (FAlt == 0 && Haken && Haken.Count() > 0)
            TLayoutVorrat::Leere(Haken.List());
    }

    void Setze(const TPoint3D& P)
    {
        if (FNaechster < FAlt)
            TKoord(FHaken.List()->GetItem(FNaechster)).SetP1(P);
        else
            FHaken.Insert(P);
        ++FNaechster;
    }

    void Ende() const
    {
        for (int i = FAlt - 1; i >= FNaechster; --i)
            FHaken.List()->Delete(i);
    }

private:
    THakenKoords FHaken;
    int FAlt = 0;
    int FNaechster = 0;
};

// Where module rails and cross rails cross: there the connectors go.
class TKreuzungen
{
public:
    TKreuzungen(const TPlanungsParameterList& Planung, const THausParameterList& Haus)
    {
        FCos = Modulflaeche::Gefaelle(Haus).Cos;
        const TModulAusrichtung ausrichtung = Planung.GetModulausrichtung();
        FSuchen = ausrichtung == marVertikal || ausrichtung == marHorizontal;
        // The module rails take the band of their own lie (along x for portrait modules, down the
        // slope for landscape ones, the other way round when clamped on the short side), the cross
        // rails the other one.
        FModulHorizontal = ModulschienenHorizontal(Planung);
        const TSchienen kreuz = Planung.GetKreuzSchienen();
        if (FSuchen)
            for (int k = 0; k < kreuz.Count(); ++k) {
                const TSchiene q = kreuz.getSchiene(k);
                FBaender.push_back(Band(q, !FModulHorizontal, FCos));
                FZ.push_back(P1(q).z);
            }
    }

    // Whether connectors are looked for at all (only for portrait and landscape modules).
    bool Suchen() const { return FSuchen; }

    // Calls Setze with each crossing of the module rail, in the order the connectors are laid.
    template <class Setzer> void Fuer(const TSchiene& Schiene, const Setzer& Setze) const
    {
        const TBand band = Band(Schiene, FModulHorizontal, FCos);
        const double zModul = P1(Schiene).z;
        for (std::size_t k = 0; k < FBaender.size(); ++k) {
            const TBand& q = FBaender[k];
            const std::int64_t left = std::max(band.Left, q.Left);
            const std::int64_t top = std::max(band.Top, q.Top);
            const std::int64_t right = std::min(band.Right, q.Right);
            const std::int64_t bottom = std::min(band.Bottom, q.Bottom);
            if (right > left && bottom > top)
                Setze(TPoint3D{static_cast<double>(left), static_cast<double>(top),
                               FModulHorizontal ? zModul : FZ[k]});
        }
    }

private:
    double FCos = 1.0;
    bool FSuchen = false;
    bool FModulHorizontal = true;
    std::vector<TBand> FBaender;
    std::vector<double> FZ;
};

void KreuzVerbinder(const TPlanungsParameterList& Planung, const THausParameterList& Haus, bool NurDritte,
                    bool Wiederverwenden = false)
{
    const TKreuzungen kreuzungen(Planung, Haus);
    const TSchienen schienen = Planung.GetSchienen();
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = schienen.getSchiene(i);
        if (NurDritte && !r.GetIstDritteModulschiene())
            continue;
        const THakenKoords haken = r.GetBefestigerKoords();
        TVerbinderFolge folge(haken, Wiederverwenden && kreuzungen.Suchen());
        if (!kreuzungen.Suchen() || !haken)
            continue;
        kreuzungen.Fuer(r, [&](const TPoint3D& P) { folge.Setze(P); });
        folge.Ende();
    }
}

} // namespace

std::int32_t TPlanungsParameterList::CreateKreuzSchienen(const THausParameterList& HausParameter,
                                                         double mindestXRailDist,
                                                         bool SchienenVerbindenFuerStatik) const
{
    if (!GetSchienen() || !GetKreuzSchienen() || !GetModultyp())
        return 0;
    // A spacing that is not positive fixes nothing: it counts as no cross-rail type.
    if (!(mindestXRailDist > 0.0))
        mindestXRailDist = -1;
    const bool zweilagig = GetZweilagig();
    const TSchienenAusrichtung s = GetSchienenausrichtung();
    const bool horizontal = ModulschienenHorizontal(*this);
    const bool vertikal = ModulschienenVertikal(*this);
    if (zweilagig && s == sarHorizontal && horizontal)
        ZweilagigSparren(*this, HausParameter, SchienenVerbindenFuerStatik);
    else if (zweilagig && s == sarVertikal && vertikal)
        ZweilagigPfetten(*this, HausParameter, SchienenVerbindenFuerStatik);
    else if (!zweilagig && s == sarHorizontal && vertikal)
        return EinlagigHorizontal(*this, HausParameter, mindestXRailDist, SchienenVerbindenFuerStatik) ? 1
                                                                                                       : 0;
    else if (!zweilagig && s == sarVertikal && horizontal)
        return KreuzSchienenVertikalEinlagig(*this, HausParameter, mindestXRailDist,
                                             SchienenVerbindenFuerStatik)
                   ? 1
                   : 0;
    return 0;
}

void TPlanungsParameterList::CreateKreuzVerbinder(const THausParameterList& HausParameter) const
{
    if (GetSchienen() && GetKreuzSchienen())
        KreuzVerbinder(*this, HausParameter, false);
}

void LayoutAusbau::KreuzVerbinderNeuLegen(const TPlanungsParameterList& Planung,
                                          const THausParameterList& Haus)
{
    if (Planung.GetSchienen() && Planung.GetKreuzSchienen())
        KreuzVerbinder(Planung, Haus, false, true);
}

LayoutAusbau::TVerbinderVorschau LayoutAusbau::KreuzVerbinderVorschau(const TPlanungsParameterList& Planung,
                                                                      const THausParameterList& Haus)
{
    TVerbinderVorschau vorschau;
    const TSchienen schienen = Planung.GetSchienen();
    if (!schienen || !Planung.GetKreuzSchienen())
        return vorschau;
    const TKreuzungen kreuzungen(Planung, Haus);
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = schienen.getSchiene(i);
        TVerbinderVorschau::TEintrag& eintrag = vorschau.Schienen[r.Object()];
        // A rail without a fastener list gets no connectors; the lay clears any it holds.
        if (!kreuzungen.Suchen() || !r.GetBefestigerKoords())
            continue;
        kreuzungen.Fuer(r, [&](const TPoint3D& P) {
            ++eintrag.Anzahl;
            eintrag.Bereich.Nimm(P);
        });
    }
    return vorschau;
}

void TPlanungsParameterList::CreateKreuzVerbinderDritteModulschiene(
    const THausParameterList& HausParameter) const
{
    if (GetSchienen() && GetKreuzSchienen())
        KreuzVerbinder(*this, HausParameter, true);
}
