#include "ZonenNachweise.h"

#include "CalcBereiche.h"
#include "CalcStockschraubenWerte.h"
#include "NachweisDEU.h"

#include <algorithm>
#include <cmath>

namespace ZonenNachweise {
namespace {
constexpr double Toleranz = 1e-9;

// The largest utilisations over the zones.
struct TMaxima
{
    double Haken = 0.0;
    double Schiene = 0.0;
    double SchieneDurchbiegung = 0.0;
    double SchieneKragArm = 0.0;

    void Speichere(const TPlanungsParameterList& Konfiguration) const
    {
        Konfiguration.SetMaxHakenAuslastung(Haken);
        Konfiguration.SetMaxSchienenAuslastung(Schiene);
        Konfiguration.SetMaxSchienenAuslastungDurchbiegung(SchieneDurchbiegung);
        Konfiguration.SetMaxSchienenAuslastungKragArm(SchieneKragArm);
    }
};

// The fastener proof with count n (0 searches) over spacing s.
std::int32_t Befestigerbeweis(const TBefestiger& F, const TKonfBereich& Zone, double& Auslastung, double s,
                              std::int32_t n, double phi)
{
    if (F.Haken)
        return NachweisDEU::NachweisDachhaken(F.Haken, Zone, Auslastung, s, n, phi);
    return NachweisDEU::NachweisStockschraube(F.Bolt, *F.Parameter, Zone, s, Auslastung, n, phi);
}

// The proof step of a fastener and a rail over spacing s with the given spans.
void Beweisschritt(const TBefestiger& F, const TBaseRail& R, const TKonfBereich& Zone, double s,
                   std::int32_t Felder, bool Flag, double phi, bool BlechSchiene, TMaxima& Maxima)
{
    double auslastung = 0.0;
    std::int32_t ltF = Befestigerbeweis(F, Zone, auslastung, s, 0, phi);
    const std::int32_t ltS = NachweisDEU::NachweisSchiene(Zone, Flag, auslastung, s, Grenzspannung,
                                                          R.GetStaticWy(), R.GetStaticWz(), Felder, 0, phi);
    const std::int32_t ltD = NachweisDEU::NachweisDurchbiegung(Flag, Zone, auslastung, s, R.GetStaticIz(),
                                                               R.GetStaticIy(), Durchbiegungsgrenze, 0, phi);
    const double maxAbstand = F.Haken ? F.Haken.GetMaximalerAbstand() : 0.0;
    if (maxAbstand != 0.0)
        ltF = static_cast<std::int32_t>(std::trunc(maxAbstand / s));
    if (F.Haken && BlechSchiene)
        ltF = 1;
    const std::int32_t N = std::max<std::int32_t>(1, std::min({ltF, ltS, ltD}));

    double haken = 0.0;
    double schiene = 0.0;
    double durchbiegung = 0.0;
    Befestigerbeweis(F, Zone, haken, s, N, phi);
    if (maxAbstand != 0.0)
        haken = N * s / maxAbstand;
    NachweisDEU::NachweisSchiene(Zone, Flag, schiene, s, Grenzspannung, R.GetStaticWy(), R.GetStaticWz(),
                                 Felder, N, phi);
    NachweisDEU::NachweisDurchbiegung(Flag, Zone, durchbiegung, s, R.GetStaticIz(), R.GetStaticIy(),
                                      Durchbiegungsgrenze, N, phi);
    Zone.SetHakenAbstand_ltHaken(ltF);
    Zone.SetHakenAbstand_ltSchiene(ltS);
    Zone.SetHakenAbstand_ltDurchbiegung(ltD);
    Zone.SetHakenAuslastung(haken);
    Zone.SetSchienenAuslastung(schiene);
    Zone.SetSchienenAuslastungDurchbiegung(durchbiegung);
    Maxima.Haken = std::max(Maxima.Haken, haken);
    Maxima.Schiene = std::max(Maxima.Schiene, schiene);
    Maxima.SchieneDurchbiegung = std::max(Maxima.SchieneDurchbiegung, durchbiegung);
}

// The largest overhang of the rail (at most 0.4 m) and the utilisation of the zone's current one.
void Kragarmschritt(const TBaseRail& R, const TKonfBereich& Zone, double s, double Mmin, TMaxima& Maxima)
{
    double auslastung = 0.0;
    const double laengste = NachweisDEU::CalcSpannweiteDurchbiegung(
        Zone, auslastung, s, Grenzspannung, R.GetStaticWz(), R.GetStaticWy(), R.GetStaticIy(), 0);
    Zone.SetMaxKragArmRail(std::min(laengste, MaxKragarm));
    const double aktuell = Zone.GetCurrentKragArmlaenge();
    double kragarm = 0.0;
    if (aktuell * 1000.0 > Mmin + Toleranz)
        NachweisDEU::CalcSpannweiteDurchbiegung(Zone, kragarm, s, Grenzspannung, R.GetStaticWz(),
                                                R.GetStaticWy(), R.GetStaticIy(), aktuell);
    Zone.SetSchienenAuslastungKragArm(kragarm);
    Maxima.SchieneKragArm = std::max(Maxima.SchieneKragArm, kragarm);
}

void Schraubenpruefung(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus,
                       const TRoofHook& Haken, const TWoodScrew& Schraube, const TKonfBereich& Zone)
{
    const double zulaessig = Haken.GetWidthMM();
    const double vorhanden = Haus.GetSparrenbreite();
    Konfiguration.SetSchraubenRandAbstandZulaessig(zulaessig);
    Konfiguration.SetSchraubenRandAbstandVorhanden(vorhanden);
    Konfiguration.SetSchraubenRandAbstandAuslastung(
        vorhanden > 0.0 ? zulaessig / vorhanden : CalcStockschraubenWerte::NichtNachweisbar);
    const TModultyp modul = Konfiguration.GetModultyp();
    const double a = modul.GetLaengeMM() / 1000.0 * modul.GetBreiteMM() / 1000.0;
    Zone.SetScrewAuslastungAbscheren(NachweisDEU::SchraubeAbscheren(Zone, a));
    Zone.SetScrewAuslastungHerausziehen(NachweisDEU::SchraubeHerausziehen(Zone, Schraube, a));
    Zone.SetScrewAuslastungAbscherenundHerausziehen(NachweisDEU::SchraubeAbscherenUndHerausziehen(Zone, a));
}
} // namespace

TGroessen Groessen(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration)
{
    TGroessen g;
    switch (Haus.GetBefestigungsArt()) {
    case baSparren: g.u = Haus.GetSparrenAbstand(); break;
    case baSicken: g.u = Haus.GetSickenAbstand(); break;
    default: g.u = Haus.GetPfettenAbstand(); break;
    }
    const TModulStraenge straenge = Konfiguration.GetModulstraenge();
    const TModultyp modul = Konfiguration.GetModultyp();
    if (straenge) {
        g.w = straenge.Right() - straenge.Left();
        const double cosNeigung = std::cos(Haus.GetDachneigung() * 0.017453292519943295);
        g.B = std::fabs(straenge.Bottom() - straenge.Top()) / cosNeigung
              + (Konfiguration.GetModulausrichtung() == marHorizontal ? modul.GetBreiteMM()
                                                                      : modul.GetLaengeMM());
    }
    g.Lm = modul.GetLaengeMM();
    g.v = Konfiguration.GetSchienenausrichtung() == sarVertikal;
    g.Mmin = Konfiguration.GetMindestlaengeKragarmStatik();
    return g;
}

double Phi(double E, double k, double Lm)
{
    return 2.0 / Lm * E / std::max(1.0, k);
}

void BeweiseEinlagig(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus,
                     const TBefestiger& Befestiger, const TWoodScrew& Schraube)
{
    const TGroessen g = Groessen(Haus, Konfiguration);
    const TBaseRail U = Konfiguration.GetSchienenTyp<TBaseRail>();
    const bool blechSchiene = U.GetBallastRail() || U.GetBlechRailStueck();
    CalcBereiche::MarkUsedZonesRails(Konfiguration);
    TMaxima maxima;
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        Beweisschritt(Befestiger, U, zone, g.u, 3, g.v, 1.0, blechSchiene, maxima);
        Kragarmschritt(U, zone, g.u, g.Mmin, maxima);
        if (Befestiger.Haken && Schraube)
            Schraubenpruefung(Konfiguration, Haus, Befestiger.Haken, Schraube, zone);
        zone.Validate();
    }
    maxima.Speichere(Konfiguration);
}

} // namespace ZonenNachweise
