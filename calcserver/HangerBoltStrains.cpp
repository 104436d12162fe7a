/*
 * Gives a bolt its load capacities and records its edge distance. The calculated capacities depend
 * on the request's parameters, which SetHangerBoltStrains may change first, while the edge
 * distance uses only thread size, substructure and rafter data.
 */
#include "HangerBoltStrains.h"

#include "CalcStockschraubenWerte.h"

namespace HangerBoltStrains {

THangerBolt AddBetonduebel(THangerBolts& Bolts)
{
    const THangerBolt anker = Bolts.addItem();
    anker.SetItemNo(QStringLiteral("Betondübel"));
    anker.SetDescription_DEU(QStringLiteral("Separat festgelegter Betondübel"));
    // Pressure is stored as a positive and suction as a negative value.
    anker.SetStrainPressureSuctionParallelKN(10);
    anker.SetStrainPressureVerticalKN(10);
    anker.SetStrainSuctionVerticalKN(-10);
    anker.SetMontageSystem(msOmnu);
    return anker;
}

void SetHangerBoltStrains(const THangerBolt& Bolt, const TStockSchraubenList& Parameter,
                          const THausParameterList& Haus)
{
    if (Bolt.GetFliessmoment() == 0)
        return;
    const TDachdeckung deckung = Haus.GetDachdeckung();
    if (deckung == ddWelleternit) {
        // Must precede the two resistance calculations, which read Parameter.
        Parameter.SetDickePT(0.4);
        Parameter.SetMaterialPT(ptStahl);
    }
    // A doubly fastened bolt counts twice: a calculated 1.5 kN is stored as 3.0, suction as -3.0.
    const double faktor = Bolt.GetIsDoppeltBefestigt() ? 2.0 : 1.0;
    const double a = CalcStockschraubenWerte::StockschraubeParallelKN(Parameter, Bolt, deckung);
    const double b = CalcStockschraubenWerte::StockschraubeVertikalKN(Parameter, Bolt);
    Bolt.SetStrainPressureSuctionParallelKN(faktor * a);
    Bolt.SetStrainPressureVerticalKN(faktor * b);
    Bolt.SetStrainSuctionVerticalKN(-faktor * b);
}

void SetSchraubenRandAbstand(const TPlanungsParameterList& Konfiguration, const THangerBolt& Bolt,
                             const TStockSchraubenList& Parameter, const THausParameterList& Haus)
{
    Konfiguration.SetSchraubenRandAbstandBeruecksichtigen(true);
    const double gewinde = Bolt.GetSizeOfThread();
    const double sparrenbreite = Haus.GetSparrenbreite();
    double zulaessig = 0.0;
    double vorhanden = 0.0;
    // With an 8 mm thread and a width of 80, fastening other than to the rafter needs 80 on wood
    // (ratio 1.0) or 19.2 on steel (0.24). On the rafter, 24 is set against half the width, 40,
    // giving 0.6.
    if (Haus.GetBefestigungsArt() != baSparren) {
        zulaessig = gewinde * (Parameter.GetMaterialUK() == ukStahl ? 2.4 : 10.0);
        vorhanden = sparrenbreite;
    } else {
        zulaessig = gewinde * 3.0;
        vorhanden = sparrenbreite / 2.0;
    }
    Konfiguration.SetSchraubenRandAbstandZulaessig(zulaessig);
    Konfiguration.SetSchraubenRandAbstandVorhanden(vorhanden);
    // Without a rafter width the edge distance cannot be proved.
    Konfiguration.SetSchraubenRandAbstandAuslastung(
        vorhanden > 0.0 ? zulaessig / vorhanden : CalcStockschraubenWerte::NichtNachweisbar);
}

} // namespace HangerBoltStrains
