/*
 * Links the zone builders to the project model. CreateBereicheForDachform turns the roof
 * parameters into zones through the builder of the roof form and copies them into the model's zone
 * list. Lastflaeche derives a load area from the module layout; CreateBereicheForDachform does not
 * call it but reads the area from its parameter. The two marking functions look up the zone under
 * each rail end and record there the longest cantilever, so the configuration must already hold
 * its zones.
 */
#include "CalcBereiche.h"

#include "BereichsCreate.h"
#include "BereichsTypen.h"
#include "CalcKataloge.h"
#include "CallBudget.h"
#include "Materialbestimmung.h"
#include "ModelMath.h"

#include <cmath>
#include <limits>
#include <vector>

namespace CalcBereiche {
namespace {
constexpr double Toleranz = 1e-6;
// Largest deviation in mm between a module's edge and its neighbour's for both to count as one
// row.
constexpr double Nachbarabstand = 25.0;

bool Gleich(double a, double b)
{
    return std::abs(a - b) <= Toleranz;
}

// Q lies beside P in the row direction of the orientation, on either side.
bool Benachbart(const TPoint3D& Q, const TPoint3D& P, const TPoint3D& C, TModulAusrichtung Ausrichtung,
                double X, double YcosA)
{
    switch (Ausrichtung) {
    case marVertikal:
        // P and Q are the same corner of two modules, C the opposite corner of P's module. With X
        // = 1000 and P.x = 1020, a Q at x = 0 is the left neighbour: |0 + 1000 - 1020| = 20. The
        // second test finds the right one.
        return Gleich(Q.y, P.y)
               && (std::abs(Q.x + X - P.x) <= Nachbarabstand || std::abs(Q.x - C.x) <= Nachbarabstand);
    case marHorizontal:
        // Rows run along y here, so the module length is shortened to its plan projection before
        // the gap is measured.
        return Gleich(Q.x, P.x)
               && (std::abs(Q.y - YcosA - P.y) <= Nachbarabstand || std::abs(Q.y - C.y) <= Nachbarabstand);
    // With no known orientation nothing is a neighbour, and Lastflaeche then counts each module as
    // its own row.
    default: return false;
    }
}

void MarkiereEnde(const TPlanungsParameterList& Konfiguration, const TPoint3D& Ende, double KragArmMM,
                  bool Kreuz)
{
    // The lookup takes whole millimetres; trunc cuts towards zero, so -0.9 becomes 0. An end
    // outside every zone marks nothing.
    const QPoint punkt(static_cast<int>(std::trunc(Ende.x)), static_cast<int>(std::trunc(Ende.y)));
    const TKonfBereich zone = Materialbestimmung::GetBereichForPoint(punkt, Konfiguration);
    if (!zone)
        return;
    zone.SetIsBereichUsed(true);
    // Rails carry the cantilever in mm, zones in m. The maximum keeps the longest one whatever the
    // order of the rails; values already in the zone are not reset here.
    const double laenge = KragArmMM / 1000.0;
    if (Kreuz)
        zone.SetCurrentKragArmXLaenge(std::max(zone.GetCurrentKragArmXLaenge(), laenge));
    else
        zone.SetCurrentKragArmlaenge(std::max(zone.GetCurrentKragArmlaenge(), laenge));
}

void MarkiereSchienen(const TPlanungsParameterList& Konfiguration, const TSchienen& Schienen, bool Kreuz)
{
    if (!Schienen)
        return;
    for (int i = 0; i < Schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene schiene = Schienen.getSchiene(i);
        const TKoord koords = schiene.GetSchienenKoords();
        // Each end is looked up on its own with its own cantilever, so one rail can mark two
        // zones.
        MarkiereEnde(Konfiguration, koords.GetP1(), schiene.GetKragArmLinks(), Kreuz);
        MarkiereEnde(Konfiguration, koords.GetP2(), schiene.GetKragArmRechts(), Kreuz);
    }
}

// Appends one zone to the model's list and copies outline, coefficients, loads and design values
// unchanged.
void KopiereZone(const BereichsTypen::TBereich& Quelle, const TUDachLasten& Zones)
{
    const TUBereich zone = Zones.addBereich();
    zone.SetBezeichnung(Quelle.Bezeichnung);
    zone.SetDescription(Quelle.BereichDescription);
    for (int i = 0; i < Quelle.PunktList.Count(); ++i) {
        const BereichsTypen::TPunktListItem& p = Quelle.PunktList.GetItem(i);
        zone.getPunktListe().addPunkt(p.x, p.y, p.z);
    }
    zone.SetminCpe(Quelle.minCpe);
    zone.SetmaxCpe(Quelle.maxCpe);
    zone.SetWinddruck(Quelle.WinddruckProM);
    zone.SetWindsog(Quelle.WindsogProM);
    zone.SetMaxTragsicherheitsWert_Druck_Lot(Quelle.MaxTragsicherheitsWert_Druck_Lot);
    zone.SetMaxTragsicherheitsWert_Druck_Par(Quelle.MaxTragsicherheitsWert_Druck_Par);
    zone.SetMaxTragsicherheitsWert_Sog_Lot(Quelle.MaxTragsicherheitsWert_Sog_Lot);
    zone.SetMaxTragsicherheitsWert_Sog_Par(Quelle.MaxTragsicherheitsWert_Sog_Par);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(Quelle.MaxGebrauchstauglichkeitsWert_Druck_Lot);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Par(Quelle.MaxGebrauchstauglichkeitsWert_Druck_Par);
    zone.SetMaxGebrauchstauglichkeitsWert_Sog_Lot(Quelle.MaxGebrauchstauglichkeitsWert_Sog_Lot);
    zone.SetMaxGebrauchstauglichkeitsWert_Sog_Par(Quelle.MaxGebrauchstauglichkeitsWert_Sog_Par);
    zone.SetCenterPoint(Quelle.CenterPoint);
}
} // namespace

// Half the area in m² of the smallest module row. Rows of 5 and 3 modules of 1000 x 2000 mm have
// 10 and 6 m², which gives 3.
double Lastflaeche(const THausParameterList& Haus, const TPlanungsParameterList& Planung)
{
    const double alpha = Planung.GetDachWinkel(Haus) * ModelMath::GradZuRad;
    const double X = Planung.GetModulXLength();
    const double Y = Planung.GetModulYZLength();
    const TModulAusrichtung ausrichtung = Planung.GetModulausrichtung();
    std::vector<std::vector<TPoint3D>> reihen;
    const TModulStraenge straenge = Planung.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m) {
            CallBudget::Check();
            const TPoint3D P = strang.getModulKoord(m).GetP1();
            const TPoint3D C{P.x + X, P.y - Y * std::cos(alpha), P.z - Y * std::sin(alpha)};
            std::vector<TPoint3D>* ziel = nullptr;
            // The module joins the first row that holds a neighbour, otherwise it opens a new one.
            for (auto& reihe : reihen) {
                for (const TPoint3D& Q : reihe)
                    if (Benachbart(Q, P, C, ausrichtung, X, Y * std::cos(alpha))) {
                        ziel = &reihe;
                        break;
                    }
                if (ziel)
                    break;
            }
            if (ziel)
                ziel->push_back(P);
            else
                reihen.push_back({P});
        }
    }
    // Without modules the minimum below would stay at the largest double.
    if (reihen.empty())
        return 0.0;
    const TModultyp modul = Planung.GetModultyp();
    const double modulFlaeche = modul.GetBreiteMM() / 1000.0 * (modul.GetLaengeMM() / 1000.0);
    double kleinste = std::numeric_limits<double>::max();
    for (const auto& reihe : reihen)
        kleinste = std::min(kleinste, static_cast<double>(reihe.size()) * modulFlaeche);
    return kleinste / 2.0;
}

void CreateBereicheForDachform(const TDachformParameter& P, const TUDachLasten& Zones)
{
    // The form indexes the builder table below, so other values leave here without adding a zone.
    if (P.DachForm < 0 || P.DachForm > 4)
        return;
    // Width and length divide the module weight below. The simple calculation needs no length
    // because it uses a fixed one.
    if (!(P.ModulBreite > 0) || !(P.ModulLaenge > 0 || P.IsSimpleCalculation))
        throw ECalcError(QStringLiteral("Der Modultyp hat keine Breite oder Länge (%1 x %2 mm); ohne sie "
                                        "lässt sich die Eigenlast der Module nicht berechnen.")
                             .arg(P.ModulBreite)
                             .arg(P.ModulLaenge));
    TParameter dach;
    dach.DachForm = P.DachForm;
    dach.Gebaudehoehe = P.Gebaeudehoehe;
    dach.Gebaeudebreite = P.Gebaeudebreite;
    dach.Gebaeudelaenge = P.Gebaeudelaenge;
    dach.Dachneigung = P.Dachneigung;
    dach.Giebelneigung = P.Giebelneigung;
    dach.UeberhangTraufe = P.UeberhangTraufe;
    dach.UeberhangOrt = P.UeberhangOrt;
    dach.UeberhangFirst = P.UeberhangFirst;
    const double L = P.IsSimpleCalculation ? 2000.0 : P.ModulLaenge;
    // Weight / 100 per m² of module: 20 with L = 2000 and width 1000 gives 0.2 / 2 = 0.1.
    const double gM = (P.ModulGewicht / 100.0) / (L * P.ModulBreite / 1000.0 / 1000.0);

    using Builder = void (*)(const TParameter&, BereichsTypen::TBereichCollection&, double, double, double,
                             double, double, double, double, double);
    // The order is the numbering of DachForm: 0 mono-pitch, 1 trough, 2 gable, 3 hip long side, 4
    // hip gable side.
    constexpr Builder builders[] = {
        BereichsCreate::CreateBereichePultdach,       BereichsCreate::CreateBereicheTrogdach,
        BereichsCreate::CreateBereicheSatteldach,     BereichsCreate::CreateBereicheWalmdach,
        BereichsCreate::CreateBereicheWalmdachGiebel,
    };
    // The builders fill a local collection first, so a check that throws in one of them leaves
    // Zones untouched.
    BereichsTypen::TBereichCollection zonen;
    // Nearly all arguments are doubles passed by position; a swapped pair would still compile.
    builders[P.DachForm](dach, zonen, static_cast<double>(P.GelaendehoeheInM), P.qp, P.TopographieBeiwert, L,
                         gM, P.s, P.sA, P.Lastflaeche);
    for (int i = 0; i < zonen.Count(); ++i)
        KopiereZone(zonen.GetItem(i), Zones);
}

void MarkUsedZonesRails(const TPlanungsParameterList& Konfiguration)
{
    // false records the cantilevers as KragArmlaenge, apart from those of the cross rails.
    MarkiereSchienen(Konfiguration, Konfiguration.GetSchienen(), false);
}

void MarkUsedZonesCrossRails(const TPlanungsParameterList& Konfiguration)
{
    // true records them as KragArmXLaenge; both passes set the same used flag.
    MarkiereSchienen(Konfiguration, Konfiguration.GetKreuzSchienen(), true);
}

} // namespace CalcBereiche
