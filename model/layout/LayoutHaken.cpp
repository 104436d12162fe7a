// The fasteners (roof hooks, hanger bolts) that tie the rail system to the roof structure.

#include "CADUtilities.h"
#include "CallBudget.h"
#include "HausParameterList.h"
#include "LayoutHilfen.h"
#include "LayoutVorrat.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <array>

using namespace LayoutHilfen;

namespace {
enum TBauteile : std::uint8_t
{
    bkKeine,
    bkSparren,
    bkSicken,
    bkPfettenOhneEnden,
    bkPfettenMitOberemEnde,
    bkVerteiltX,
    bkVerteiltHang,
};

// A row of members at Start + k * Step, k = 0 ... Last.
struct TReihe
{
    double Start = 0.0;
    double Step = 0.0;
    std::int64_t Last = -1;
    double At(std::int64_t k) const { return Start + static_cast<double>(k) * Step; }
};

double RandX(const THausParameterList& Haus)
{
    if (Haus.GetDachtyp() == dtWalmdach_Giebelseite)
        return -Haus.GetGebaeudebreite() / 2 - Haus.GetUeberhangTraufe();
    // Roofs without a face of their own take the origin of the pitched forms.
    return -Haus.GetGebaeudelaenge() / 2 - Haus.GetUeberhangOrt();
}

// Members that cross the rail along x: rafters strictly between the ends, corrugations with the
// ends included.
void AufQuertraegern(const THakenKoords& Haken, const TPoint3D& P1, const TPoint3D& P2, const TReihe& Reihe,
                     bool EndenEinschliessen, std::int64_t Hoechstens)
{
    if (Reihe.Last < 0 || !(Reihe.Step > 0.0))
        return;
    const auto nachAnfang = [&](std::int64_t k) {
        return EndenEinschliessen ? Reihe.At(k) >= P1.x : Reihe.At(k) > P1.x;
    };
    const auto vorEnde = [&](std::int64_t k) {
        return EndenEinschliessen ? Reihe.At(k) <= P2.x : Reihe.At(k) < P2.x;
    };
    const std::int64_t erster = ModelMath::FirstIndex(0, Reihe.Last, nachAnfang);
    const std::int64_t letzter = ModelMath::LastIndex(0, Reihe.Last, vorEnde);
    GepruefteAnzahl(static_cast<double>(letzter - erster + 1), Hoechstens);
    for (std::int64_t k = erster; k <= letzter; ++k)
        Haken.Insert({Reihe.At(k), P1.y, P1.z});
}

void AufPfetten(const THakenKoords& Haken, const THausParameterList& Haus, const TPoint3D& P1,
                const TPoint3D& P2, bool ObersEnde)
{
    // The purlins run across the face the modules lie on, from its top down at its own pitch.
    const double w = Haus.GetModulflaechenNeigung();
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const double a = Haus.GetPfettenAbstand();
    const double B = Haus.GetGebaeudebreite();
    const double H = Haus.GetGebaeudehoehe();
    const TDachtyp typ = Haus.GetDachtyp();
    const bool pult = typ == dtPultdach || typ == dtTrogdach;
    const bool sattel = typ == dtSatteldach;
    const bool walm = typ == dtWalmdach_Giebelseite;
    const std::array<TPoint3D, 10> g = Haus.GebaeudePunkte();
    // The top of the face and its eaves in plan: a hip face rises from the gable wall to the ridge's end.
    const double oben = pult ? B / 2 : walm ? g[3].y : 0.0;
    const double traufe = walm ? g[0].y : -B / 2;
    bool erster = true;
    TPoint3D vorige;
    for (std::int64_t n = 0; n <= Haus.getPfettenAnzahl(); ++n) {
        double y = 0.0;
        double z = H;
        if (pult || sattel || walm) {
            const double k = static_cast<double>(n);
            y = oben - k * a * c;
            z = H - k * a * s;
            // A purlin below the eaves purlin is taken at the eaves.
            if (Haus.DistPointToFusspfette({P1.x, y, z}, c, 0) < 0) {
                y = traufe;
                z = H - (oben - traufe) * TanGrad(w);
            }
        }
        const bool trifft = ObersEnde ? y > P2.y && (y < P1.y || Gleich(y, P1.y)) : P2.y < y && y < P1.y;
        const TPoint3D punkt{P1.x, y, z};
        // Purlins that fall on one position (at the eaves, or all of them on roofs without a purlin
        // row) carry one fastener there, not one each.
        if (trifft && (erster || !(punkt == vorige)))
            Haken.Insert(punkt);
        if (trifft) {
            erster = false;
            vorige = punkt;
        }
    }
}

// Two-layer systems: fasteners spread evenly along the rail.
void Verteilt(const THakenKoords& Haken, const THausParameterList& Haus, const TPoint3D& P1,
              const TPoint3D& P2, double mindestHakenDist, bool EntlangX, std::int64_t Hoechstens)
{
    const double len = CADUtilities::Distance(P1, P2);
    const double d = mindestHakenDist == -1 ? Haus.GetSparrenAbstand() : mindestHakenDist;
    // Below a millimetre the fasteners would lie on top of each other (a spacing of 0 divides by
    // zero): no fastener.
    if (!(d >= 1.0) || !std::isfinite(d) || !std::isfinite(len))
        return;
    if (EntlangX && Haus.GetHochsickenBeachten() && mindestHakenDist != -1) {
        // On the corrugation pattern: whole corrugation steps, centred on the rail.
        const std::int64_t sicke = Round(Haus.GetSickenAbstand());
        const std::int64_t schritt = Round(d);
        if (sicke <= 0 || schritt <= 0)
            return;
        const double O = static_cast<double>(Round(len - 100) / sicke) * Haus.GetSickenAbstand();
        const std::int64_t m = GepruefteAnzahl(static_cast<double>(Round(O) / schritt), Hoechstens);
        const double X0 = (P1.x + P2.x - O) / 2;
        for (std::int64_t i = 0; i <= m; ++i)
            Haken.Insert({X0 + static_cast<double>(i) * d, P1.y, P1.z});
        if (static_cast<double>(m) * d < O)
            Haken.Insert({X0 + O, P1.y, P1.z});
        return;
    }
    const double nVoll = GepruefteAnzahl(std::ceil(len / d), Hoechstens) + 1;
    const double nKurz = std::ceil((len - 200) / d) + 1;
    double f = 0.0;
    double n = nVoll;
    // When a rail 200 mm shorter needs one fastener fewer, that count is centred on the rail.
    if (nKurz < nVoll) {
        f = std::ceil((len - (nKurz - 1) * d) / 2);
        n = nKurz;
    }
    n = std::max(n, 2.0);
    const double step = (len - 2 * f) / (n - 1);
    // Down the slope of the face the rail lies on.
    const double w = Haus.GetModulflaechenNeigung();
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const std::int64_t anzahl = static_cast<std::int64_t>(n);
    for (std::int64_t i = 0; i < anzahl; ++i) {
        const double e = f + static_cast<double>(i) * step;
        if (EntlangX)
            Haken.Insert({P1.x + e, P1.y, P1.z});
        else
            Haken.Insert({P1.x, P1.y - e * c, P1.z - e * s});
    }
}
} // namespace

void TPlanungsParameterList::CreateHakenKoords(const THausParameterList& HausParameter,
                                               double mindestHakenDist) const
{
    const TModulAusrichtung ausrichtung = GetModulausrichtung();
    if (ausrichtung == marDoppeltQuer)
        return;
    const bool quer = ausrichtung == marHorizontal;
    const bool zweilagig = GetZweilagig();
    const bool vertikal = GetSchienenausrichtung() == sarVertikal;
    const bool kurz = KlemmungKurzeSeite(*this);
    const TBefestigungsArt art = HausParameter.GetBefestigungsArt();
    const auto sparrenOderSicken = [&](bool Beton) {
        if (art == baSparren || (Beton && art == baBeton))
            return bkSparren;
        return art == baSicken ? bkSicken : bkKeine;
    };

    // Which rails carry the fasteners and where.
    TSchienen liste;
    TBauteile bauteile = bkKeine;
    if (zweilagig) {
        if (quer == vertikal) {
            liste = GetKreuzSchienen();
            bauteile = quer ? bkVerteiltX : bkVerteiltHang;
        }
    } else if (quer && !vertikal) {
        liste = kurz ? GetSchienen() : GetKreuzSchienen();
        bauteile = sparrenOderSicken(kurz);
    } else if (quer) {
        liste = kurz ? GetKreuzSchienen() : GetSchienen();
        bauteile = kurz ? bkPfettenMitOberemEnde : bkPfettenOhneEnden;
    } else if (!vertikal) {
        // Clamped on their short side, portrait modules lie on rails down the slope that no rafter
        // crosses; like landscape modules without short-side clamping they are held by the cross
        // rails beneath.
        liste = kurz ? GetKreuzSchienen() : GetSchienen();
        bauteile = sparrenOderSicken(!kurz);
    } else {
        liste = GetKreuzSchienen();
        bauteile = bkPfettenMitOberemEnde;
    }
    if (!liste)
        return;

    const double x0 = RandX(HausParameter);
    TReihe reihe;
    if (bauteile == bkSparren || bauteile == bkSicken) {
        const bool sparren = bauteile == bkSparren;
        reihe.Last = sparren ? HausParameter.getSparrenAnzahl() : HausParameter.getSickenAnzahl();
        reihe.Start = x0 + (sparren ? HausParameter.getSparrenBeginn() : HausParameter.getSickenBeginn());
        reihe.Step = sparren ? HausParameter.GetSparrenAbstand() : HausParameter.GetSickenAbstand();
    }
    const std::int64_t hoechstens = Hoechstzahl(Dachausdehnung(HausParameter));
    for (int i = 0; i < liste.Count(); ++i) {
        CallBudget::Check();
        const TSchiene schiene = liste.getSchiene(i);
        THakenKoords haken = schiene.GetBefestigerKoords();
        if (!haken) {
            TUniversalList* children = schiene->PrepareChildList();
            haken = THakenKoords(
                children->NewItem(children, PlanungsTyp::Hakenkoords, QStringLiteral("Hakenkoords"))
                    ->PrepareChildList());
        }
        TLayoutVorrat::Leere(haken.List());
        const TPoint3D P1 = schiene.GetSchienenKoords().GetP1();
        const TPoint3D P2 = schiene.GetSchienenKoords().GetP2();
        switch (bauteile) {
        case bkSparren: AufQuertraegern(haken, P1, P2, reihe, false, hoechstens); break;
        case bkSicken: AufQuertraegern(haken, P1, P2, reihe, true, hoechstens); break;
        case bkPfettenOhneEnden: AufPfetten(haken, HausParameter, P1, P2, false); break;
        case bkPfettenMitOberemEnde: AufPfetten(haken, HausParameter, P1, P2, true); break;
        case bkVerteiltX: Verteilt(haken, HausParameter, P1, P2, mindestHakenDist, true, hoechstens); break;
        case bkVerteiltHang:
            Verteilt(haken, HausParameter, P1, P2, mindestHakenDist, false, hoechstens);
            break;
        case bkKeine: break;
        }
    }
}
