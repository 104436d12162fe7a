/*
 * Proves a roof rail, its overhang, its fasteners and the screws of a hook against the loads of a
 * zone. The rail and fastener proofs share one pattern: with n = 0 Suche raises the count of
 * spacings from 1 while the proof holds, and a given n is only evaluated. The count is returned
 * and the utilisation goes out through the Auslastung reference. The overhang search runs the
 * other way, from the moment limit down until the tip deflection fits. Strength checks read the
 * Tragsicherheit values of the zone, deflection checks the Gebrauchstauglichkeit values.
 */
#include "NachweisDEU.h"

#include "CalcStockschraubenWerte.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace NachweisDEU {

namespace {
// With a capital G this is the limit of the overhang; Durchbiegungsgrenze in the header, 300, is
// the one for spans, and mixing them up still compiles.
constexpr double DurchbiegungsGrenze = 150; // overhang / 150
// Only turns the start length into a count. The lengths themselves are k / 10.0, so another step
// means changing those places and the truncation in KragarmlaengeTragfaehigkeit too.
constexpr double Schritt = 0.1;             // m
constexpr double AuslastungOhneKragarm = 9.99;
// The search for an overhang that no moment limits starts here; no roof rail overhangs further.
constexpr double LaengsteSuche = 100.0;

// The magnitude of the larger load, whatever the sign of either.
double Groesste(double Sog, double Druck)
{
    return std::max(std::fabs(Sog), std::fabs(Druck));
}

// Length the moment M (kN·m) allows under the load q (kN/m); unlimited without load.
double Laenge(double M, double q)
{
    // Negated so that a NaN load also ends here instead of reaching the division.
    if (!(q > 0.0))
        return std::numeric_limits<double>::infinity();
    // Solves the cantilever moment M = q · L² / 2 for L: M = 0.6 and q = 1.2 give 1 m.
    return std::sqrt(2.0 * M / q);
}

// Tip deflection (cm) of an overhang L (m) next to a span s (m) and the deflection it may have.
struct TDurchbiegung
{
    double f = 0.0;
    double a = 0.0;
};

TDurchbiegung Durchbiegung(const TKonfBereich& Bereich, double L, double s, double StaticIy)
{
    TDurchbiegung d;
    // In centimetres: an overhang of 1.5 m may sink by 1 cm.
    d.a = L * 100.0 / DurchbiegungsGrenze;
    const double l = 100.0 * L;
    const double sp = 100.0 * s;
    // The last term is subtracted because the loaded span lifts the tip beside it. T turns
    // negative for a short overhang: l = 30 and sp = 150 give 3375 + 22500 - 140625 = -114750, so
    // the caller compares the magnitude of f.
    const double T = l * l * l / 8.0 + sp * l * l / 6.0 - sp * sp * sp / 24.0;
    const double q = Groesste(Bereich.GetMaxGebrauchstauglichkeitsWert_Sog_Lot(),
                              Bereich.GetMaxGebrauchstauglichkeitsWert_Druck_Lot());
    // A profile without stiffness bends without limit.
    if (!(StaticIy > 0.0))
        d.f = L == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    else
        d.f = q / 100.0 * l / (EModul * StaticIy) * T;
    return d;
}
} // namespace

double Auflagerkraft(double l, double q)
{
    return AuflagerkraftBeiwert * l * q;
}

double KragMomentLot(double f, double W)
{
    // kN/cm² times cm³ is kN·cm, and the division by 100 makes it kN·m: f = 15 and W = 10 give
    // 1.5.
    return f * W / 100.0;
}

double KragMomentPar(double f, double W)
{
    return f * W / 100.0;
}

double KragarmlaengeTragfaehigkeit(const TKonfBereich& Bereich, double f, double StaticWz, double StaticWy)
{
    const double qLot =
        Groesste(Bereich.GetMaxTragsicherheitsWert_Sog_Lot(), Bereich.GetMaxTragsicherheitsWert_Druck_Lot());
    const double qPar =
        Groesste(Bereich.GetMaxTragsicherheitsWert_Sog_Par(), Bereich.GetMaxTragsicherheitsWert_Druck_Par());
    // Each direction limits the length on its own and the shorter one governs; the stresses are
    // not added as they are in NachweisSchiene.
    const double L =
        std::min(Laenge(KragMomentLot(f, StaticWy), qLot), Laenge(KragMomentPar(f, StaticWz), qPar));
    if (!std::isfinite(L))
        return L;
    // Cuts instead of rounding, so 1.27 becomes 1.2 and the moment limit is kept.
    return std::trunc(10.0 * L) / 10.0;
}

double CalcSpannweiteDurchbiegung(const TKonfBereich& Bereich, double& Auslastung, double Lastbreite,
                                  double f, double StaticWz, double StaticWy, double StaticIy,
                                  double Spannweite)
{
    const double s = Lastbreite / 1000.0;
    double L = Spannweite;
    TDurchbiegung d;
    // A given overhang is checked for deflection only; f, StaticWz and StaticWy serve the search
    // alone.
    if (L != 0.0) {
        d = Durchbiegung(Bereich, L, s, StaticIy);
    } else {
        // Lengths are whole multiples of the step, counted down from the moment limit.
        double start = KragarmlaengeTragfaehigkeit(Bereich, f, StaticWz, StaticWy);
        // Catches infinity, lengths beyond 100 m and NaN alike; NaN starts at 0, which leaves no
        // overhang.
        if (!(start <= LaengsteSuche))
            start = std::isnan(start) ? 0.0 : LaengsteSuche;
        // Rounded because the binary quotient can land just beside the whole number: 1.2 / 0.1
        // must become 12, not 11.
        long k = std::max(0L, std::lround(start / Schritt));
        L = static_cast<double>(k) / 10.0;
        d = Durchbiegung(Bereich, L, s, StaticIy);
        // Dividing k afresh in each pass keeps the errors of repeated subtraction out of L. The
        // loop ends at k = 0 at the latest.
        while (std::fabs(d.f) > d.a && k > 0) {
            --k;
            L = static_cast<double>(k) / 10.0;
            d = Durchbiegung(Bereich, L, s, StaticIy);
        }
    }
    // An overhang of 0, or one that bends without limit, cannot be proved.
    Auslastung = d.a == 0.0 || !std::isfinite(d.f) ? AuslastungOhneKragarm : std::fabs(d.f) / d.a;
    return L;
}

double RoundDownToGrid(double a, double b)
{
    if (!std::isfinite(b) || b <= 0 || !std::isfinite(a))
        return a;
    if (b >= a)
        return 0.0;
    // n · b < a for n = ceil(a / b) - 1; the loop of the definition, without its cost for small b.
    double n = std::ceil(a / b) - 1.0;
    // Both loops only correct a quotient that rounding put on the wrong side of a whole number.
    // With b = 300, a = 1000 gives n = 3 and 900, while a = 900 gives n = 2 and 600, since the
    // result must stay below a.
    while (n > 1 && n * b >= a)
        n -= 1.0;
    while ((n + 1) * b < a)
        n += 1.0;
    return n * b;
}

} // namespace NachweisDEU

namespace NachweisDEU {
namespace {
// Raises all three fastener resistances by a tenth before NachweisBefestiger compares them.
constexpr double BefestigerFaktor = 1.1;
constexpr double SchraubeAbscherWiderstand = 1.02;
constexpr double SchraubeAuszugWiderstand = 1.31;

// A force over a resistance; a resistance of 0 carries no force at all.
double Quote(double Kraft, double Widerstand)
{
    // Tested for exactly 0, since suction resistances are negative and must still reach the
    // division.
    if (Widerstand == 0.0)
        return Kraft == 0.0 ? 0.0 : NichtNachweisbar;
    return Kraft / Widerstand;
}

// A value over a section property; a section without it (0) fails under any load.
double Je(double Wert, double Querschnitt)
{
    if (Querschnitt > 0.0)
        return Wert / Querschnitt;
    return Wert == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
}

// A utilisation is reported as a number: what cannot be proved is 9.99.
double Begrenzt(double Auslastung)
{
    // Finite values above 9.99 pass unchanged, so 9.99 is no upper bound.
    return std::isfinite(Auslastung) ? Auslastung : NichtNachweisbar;
}

// D is pressure and S suction, followed by L for perpendicular or P for parallel. Tragsicherheit
// fills the fields by position, so their order must match the braces there.
struct TBereichsLasten
{
    double DL = 0.0;
    double SL = 0.0;
    double DP = 0.0;
    double SP = 0.0;
};

TBereichsLasten Tragsicherheit(const TKonfBereich& Bereich, double w)
{
    return {
        Bereich.GetMaxTragsicherheitsWert_Druck_Lot() * w, Bereich.GetMaxTragsicherheitsWert_Sog_Lot() * w,
        Bereich.GetMaxTragsicherheitsWert_Druck_Par() * w, Bereich.GetMaxTragsicherheitsWert_Sog_Par() * w};
}

// Par is a magnitude, while D and S keep the sign of their load; the suction comparison in
// NachweisBefestiger relies on that.
struct TBefestigerKraefte
{
    double Par = 0.0;
    double D = 0.0;
    double S = 0.0;
};

TBefestigerKraefte Kraefte(const TBereichsLasten& q, double l)
{
    return {std::max(std::fabs(Auflagerkraft(l, q.DP)), std::fabs(Auflagerkraft(l, q.SP))),
            Auflagerkraft(l, q.DL), Auflagerkraft(l, q.SL)};
}

// Tries m = 1, 2, ... while Passt(m) holds, at most MaxAnzahl; the last m that passed.
template <class Test> std::int32_t Suche(const Test& Passt)
{
    // The search stops at the first count that fails and does not look beyond it, so Passt should
    // not hold again for a larger m. 0 means that not even one spacing holds.
    std::int32_t m = 0;
    while (m < MaxAnzahl && Passt(m + 1))
        ++m;
    return m;
}
} // namespace

double FeldMoment(std::int32_t i, double l, double q)
{
    // i = 4, l = 2 and q = 1.5 give 0.6 here and -0.726 in StuetzMoment, so the support governs in
    // MaxMomentLot.
    return l * l * FeldMomentBeiwert(i) * q;
}

double StuetzMoment(std::int32_t i, double l, double q)
{
    return l * l * StuetzMomentBeiwert(i) * q;
}

double MaxMomentLot(std::int32_t i, double l, double q1, double q2)
{
    // The rail breaks under the moment of larger magnitude: under a downward load that is the
    // (negative) support moment, not the field moment.
    return std::max({std::fabs(FeldMoment(i, l, q1)), std::fabs(StuetzMoment(i, l, q1)),
                     std::fabs(FeldMoment(i, l, q2)), std::fabs(StuetzMoment(i, l, q2))});
}

double MaxMomentPar(std::int32_t i, double l, double q1, double q2)
{
    return MaxMomentLot(i, l, q1, q2);
}

std::int32_t NachweisBefestiger(const TKonfBereich& Bereich, double& Auslastung, std::int32_t n,
                                double Abstand, double R_par, double R_D, double R_S, double w)
{
    const double s = Abstand / 1000.0;
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    const double Rp = BefestigerFaktor * R_par;
    const double RD = BefestigerFaktor * R_D;
    const double RS = BefestigerFaktor * R_S;
    const auto passt = [&](std::int32_t m) {
        const TBefestigerKraefte F = Kraefte(q, m * s);
        // Suction is negative on both sides, hence the reversed comparison: a resistance of -2.2
        // against a force of -1.5 passes.
        return Rp >= F.Par && RD >= F.D && RS <= F.S;
    };
    const std::int32_t anzahl = n > 0 ? n : Suche(passt);
    // When the search finds nothing, one spacing is evaluated, so the utilisation shows how far it
    // fails.
    const TBefestigerKraefte F = Kraefte(q, std::max(anzahl, 1) * s);
    Auslastung = std::max({Quote(F.Par, Rp), Quote(F.D, RD), Quote(F.S, RS)});
    // Only a given count writes to the zone; a search leaves the forces stored there untouched.
    if (n > 0) {
        Bereich.SetHakenKraftParallel(F.Par);
        Bereich.SetHakenKraftSenkDruck(F.D);
        Bereich.SetHakenKraftSenkSog(F.S);
    }
    return anzahl;
}

std::int32_t NachweisDachhaken(const TRoofHook& Haken, const TKonfBereich& Bereich, double& Auslastung,
                               double Abstand, std::int32_t n, double w)
{
    return NachweisBefestiger(Bereich, Auslastung, n, Abstand, Haken.GetStrainPressureSuctionParallelKN(),
                              Haken.GetStrainPressureVerticalKN(), Haken.GetStrainSuctionVerticalKN(), w);
}

std::int32_t NachweisStockschraube(const THangerBolt& Bolt, const TStockSchraubenList& Parameter,
                                   const TKonfBereich& Bereich, double Abstand, double& Auslastung,
                                   std::int32_t n, double w)
{
    const std::int32_t nH =
        NachweisBefestiger(Bereich, Auslastung, n, Abstand, Bolt.GetStrainPressureSuctionParallelKN(),
                           Bolt.GetStrainPressureVerticalKN(), Bolt.GetStrainSuctionVerticalKN(), w);
    // Without a yield moment the bending check is skipped and the plain fastener result stands.
    if (Bolt.GetFliessmoment() == 0)
        return nH;
    const double s = Abstand / 1000.0;
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    // The bolt bends under the perpendicular force whichever way it pulls: pressure and suction are
    // both evaluated, the larger governs.
    const auto interaktion = [&](std::int32_t c) {
        const TBefestigerKraefte F = Kraefte(q, std::max(c, 1) * s);
        return std::max(
            CalcStockschraubenWerte::StockschraubeInteraktion(Parameter, Bolt, F.Par, F.D),
            CalcStockschraubenWerte::StockschraubeInteraktion(Parameter, Bolt, F.Par, std::fabs(F.S)));
    };
    std::int32_t c = n > 0 ? n : nH;
    // Starting from the count of the plain proof, the interaction can only lower it. interaktion
    // treats 0 as one spacing, so a result of 0 still reports the ratio that failed.
    if (n == 0)
        while (c > 0 && interaktion(c) > 1.0)
            --c;
    Auslastung = std::max(Auslastung, interaktion(c));
    return c;
}

std::int32_t NachweisSchiene(const TKonfBereich& Bereich, bool NurLot, double& Auslastung, double Abstand,
                             double Grenzspannung, double StaticWy, double StaticWz, std::int32_t i,
                             std::int32_t n, double w)
{
    const double s = Abstand / 1000.0;
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    const auto spannung = [&](std::int32_t m) {
        const double l = m * s;
        // Times 100 turns kN·m into kN·cm: 0.726 kN·m on 10 cm³ is 7.26 kN/cm².
        double sigma = Je(MaxMomentLot(i, l, q.DL, q.SL) * 100.0, StaticWy);
        // The stresses of both directions are added directly. A StaticWz of 0 under parallel load
        // makes the sum infinite, which no finite limit accepts.
        if (!NurLot)
            sigma += Je(MaxMomentPar(i, l, q.DP, q.SP) * 100.0, StaticWz);
        return sigma;
    };
    const std::int32_t anzahl =
        n > 0 ? n : Suche([&](std::int32_t m) { return spannung(m) <= Grenzspannung; });
    // The parameter Grenzspannung hides the constant of the same name, so the caller's limit
    // applies. A count of 0 reports a utilisation of 0; only the count tells that no span fits.
    Auslastung = anzahl == 0 ? 0.0 : Begrenzt(Je(spannung(anzahl), Grenzspannung));
    return anzahl;
}

double DurchbiegungLot(const TKonfBereich& Bereich, double Laenge, double I, double w)
{
    const double L = Laenge / 1000.0 * 100.0;
    const double q = std::max(std::fabs(Bereich.GetMaxGebrauchstauglichkeitsWert_Druck_Lot() * w),
                              std::fabs(Bereich.GetMaxGebrauchstauglichkeitsWert_Sog_Lot() * w));
    // The load becomes kN/cm to match lengths in cm: 1 kN/m over 1000 mm with I = 10 gives 0.0099
    // / 100 · 100⁴ / 7000 / 10, about 0.14 cm.
    return Je(q * DurchbiegungsBeiwert / 100.0 * L * L * L * L / EModul, I);
}

double DurchbiegungPar(const TKonfBereich& Bereich, double Laenge, double I, double w)
{
    const double L = Laenge / 1000.0 * 100.0;
    const double q = std::max(std::fabs(Bereich.GetMaxGebrauchstauglichkeitsWert_Druck_Par() * w),
                              std::fabs(Bereich.GetMaxGebrauchstauglichkeitsWert_Sog_Par() * w));
    return Je(q * DurchbiegungsBeiwert / 100.0 * L * L * L * L / EModul, I);
}

std::int32_t NachweisDurchbiegung(bool NurLot, const TKonfBereich& Bereich, double& Auslastung,
                                  double Abstand, double StaticIz, double StaticIy, double X, std::int32_t n,
                                  double w)
{
    const double s = Abstand / 1000.0;
    const auto biegung = [&](std::int32_t m) {
        const double lot = DurchbiegungLot(Bereich, m * Abstand, StaticIy, w);
        if (NurLot)
            return lot;
        const double par = DurchbiegungPar(Bereich, m * Abstand, StaticIz, w);
        // The two directions are at right angles, so 0.3 and 0.4 cm make 0.5 cm.
        return std::sqrt(lot * lot + par * par);
    };
    // In centimetres: two spans of 1.2 m with X = 300 allow 0.8 cm. X = 0 allows nothing.
    const auto erlaubt = [&](std::int32_t m) { return X == 0.0 ? 0.0 : m * s / X * 100.0; };
    // Deflection grows with the fourth power of m and the limit only linearly, so under load every
    // count after a failing one fails too.
    const std::int32_t anzahl = n > 0 ? n : Suche([&](std::int32_t m) { return biegung(m) <= erlaubt(m); });
    const double a = erlaubt(anzahl);
    Auslastung = a == 0.0 ? 0.0 : Begrenzt(biegung(anzahl) / a);
    return anzahl;
}

double SchraubeAbscheren(const TKonfBereich& Bereich, double w)
{
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    return std::max(q.DP, std::fabs(q.SP)) / SchraubeAbscherWiderstand;
}

double SchraubeHerausziehen(const TKonfBereich& Bereich, const TWoodScrew& Schraube, double w)
{
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    const float alpha = std::numbers::pi_v<float> / 2.0f;
    const double sinA = std::sin(static_cast<double>(alpha));
    const double cosA = std::cos(static_cast<double>(alpha));
    // With alpha fixed at a right angle the cosine term practically vanishes, leaving R = 6.728 ·
    // length · thread size.
    const double R = 6.728 / (sinA * sinA + 4.0 / 3.0 * cosA * cosA) * Schraube.GetLengthOfScrewMM()
                     * Schraube.GetSizeOfThreadMM();
    // A screw of 100 mm with a thread of 8 mm gives R = 5382.4 and Rd of about 2.48. A length or
    // thread of 0 makes Rd 0, which Quote reports as 9.99 under load.
    const double Rd = 0.6 * R / 1.3 / 1000.0;
    return Quote(std::fabs(q.SL), Rd);
}

double SchraubeAbscherenUndHerausziehen(const TKonfBereich& Bereich, double w)
{
    const TBereichsLasten q = Tragsicherheit(Bereich, w);
    constexpr double k = 2.0;
    // The force on one of the k screws against the resistance of one screw.
    const double par = std::max(q.DP, std::fabs(q.SP)) / k / SchraubeAbscherWiderstand;
    const double sog = std::fabs(q.SL) / k / SchraubeAuszugWiderstand;
    // Pull-out uses the fixed SchraubeAuszugWiderstand here, not the value derived from a screw.
    // Forces of 1.02 and 1.31 give 0.5 each, together 0.25 + 0.25 = 0.5.
    return par * par + sog * sog;
}

} // namespace NachweisDEU
