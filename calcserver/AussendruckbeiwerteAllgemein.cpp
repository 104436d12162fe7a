/*
 * Turns a roof area or calculation zone, a wind direction and a loaded area into external pressure
 * coefficients, using the tables and maps a roof form supplies through Daten(). A lookup
 * interpolates over the pitch first, then over the loaded area; the envelopes then run over the
 * four wind directions, or over the parts of a zone. Strip values add an underside coefficient
 * that setMinMaxcR leaves in FcR1 and FcR2, and the area-weighted values mix both kinds by plan
 * area. Min and max variants share one private routine each, steered by a flag. The roof form must
 * have filled the member sets before a query, since the membership checks read them.
 */
#include "AussendruckbeiwerteAllgemein.h"

#include "CalcAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>

using CalcAssert::Assert;

namespace {
// Neutral start value of the envelopes: it survives only if no coefficient was taken in, which is
// what the checks at their ends test for.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

int Vorzeichen(double x)
{
    return (x > 0.0) - (x < 0.0);
}
} // namespace

// Only the geometry is stored here. Both member sets start empty, so IstKomplex and IstZone answer
// false for every member until the roof form has filled them.
TAussendruckbeiwerteAllgemein::TAussendruckbeiwerteAllgemein(const TParameter& Params)
    : FparamList(Params)
{
    // init runs in the constructor of each roof form: only there does the virtual call reach it.
}

// Goes from the member to its area number, from there to the zone letter for this wind, and from
// the letter to the cpe,10 column. Bk, BkI and BkR share a number and therefore a column. The
// result is -1 for a foreign member when the roof form has its checks off, and also when the table
// lacks the letter; TabellenWert stops on either.
std::int32_t TAussendruckbeiwerteAllgemein::getIndexCpe10ForBereich(TWindrichtung windrichtung,
                                                                    TDachBereich bereich) const
{
    const TDachformDaten& d = Daten();
    if (!IstKomplex(bereich)) {
        Assert(!d.Pruefungen, "unerlaubter Bereich");
        return -1;
    }
    const std::size_t k = static_cast<std::size_t>(FlaechenNummer(bereich)) - 1;
    Assert(k < d.Buchstaben.size());
    return d.Tabellen[windrichtung]->SpalteCpe10[d.Buchstaben[k][windrichtung]];
}

// Gives the element of the standard-area array for a whole area, by its zone letter. Callers must
// expect -1, which FlaecheDinAus rejects.
std::int32_t TAussendruckbeiwerteAllgemein::getFlaechenIndex(TDachBereich bereich,
                                                             TWindrichtung windrichtung) const
{
    const TDachformDaten& d = Daten();
    if (windrichtung == wr90 && d.FlaechenIndexWr90 >= 0)
        return d.FlaechenIndexWr90;
    // Only whole areas have a standard zone; their I and R members do not.
    const std::size_t k = static_cast<std::size_t>(FlaechenNummer(bereich)) - 1;
    const bool mapped = IstFlaeche(bereich) && GanzeFlaeche(bereich) == bereich && k < d.Buchstaben.size();
    if (!mapped) {
        Assert(!d.Pruefungen, "ungültiger Bereich");
        return -1;
    }
    return d.FlaechenIndex[windrichtung][d.Buchstaben[k][windrichtung]];
}

// Returns the suction row of a table pitch; the pressure row follows it. The third pitch (i = 2)
// gives row 4, with pressure in row 5. The exact comparison of doubles works because TabellenWert
// passes a value that getLowerBorderDegree copied from the same list; a pitch between two entries
// gives -1.
std::int32_t TAussendruckbeiwerteAllgemein::getMinIndexForDachneigung(double dachneigungGrad) const
{
    const std::span<const double> neigungen = Daten().Neigungen;
    for (std::size_t i = 0; i < neigungen.size(); ++i)
        if (neigungen[i] == dachneigungGrad)
            return static_cast<std::int32_t>(2 * i);
    return -1;
}

// Border pitches and interpolation must both use this value, otherwise alpha could lie outside the
// interval it is interpolated in.
double TAussendruckbeiwerteAllgemein::NeigungFuer(TWindrichtung windrichtung) const
{
    if (Daten().GiebelneigungFuerGiebelwind && (windrichtung == wr90 || windrichtung == wr270))
        return FparamList.Giebelneigung;
    return FparamList.Dachneigung;
}

void TAussendruckbeiwerteAllgemein::PruefeBereich(TDachBereich bereich) const
{
    if (Daten().Pruefungen)
        Assert(IstKomplex(bereich) || IstZone(bereich), "unerlaubter Bereich");
}

// Reads one coefficient, interpolated linearly between the two table pitches around the roof
// pitch. max picks the pressure row instead of the suction row, cpe1 the second column of the
// letter instead of the first.
double TAussendruckbeiwerteAllgemein::TabellenWert(TDachBereich bereich, TWindrichtung windrichtung, bool max,
                                                   bool cpe1) const
{
    const TDachformDaten& d = Daten();
    if (d.Pruefungen)
        Assert(IstKomplex(bereich), "unerlaubter Bereich");
    const double alpha = NeigungFuer(windrichtung);
    const double lo = getLowerBorderDegree(alpha);
    const double hi = getHigherBorderDegree(alpha);
    const std::int32_t zeileSog = getMinIndexForDachneigung(lo);
    const std::int32_t spalteCpe10 = getIndexCpe10ForBereich(windrichtung, bereich);
    // A member without a column or a pitch without a row would read outside the table.
    Assert(zeileSog >= 0 && spalteCpe10 >= 0);
    const std::int32_t r = zeileSog + (max ? 1 : 0);
    const std::int32_t c = spalteCpe10 + (cpe1 ? 1 : 0);

    const TBeiwertTabelle& t = *d.Tabellen[windrichtung];
    const auto zeilen = static_cast<std::int32_t>(t.Werte.size()) / t.Spalten;
    const auto zelle = [&](std::int32_t zeile) {
        // The column needs its own check: the table is stored flat, so a column past the end would
        // silently land in the next row.
        Assert(zeile >= 0 && zeile < zeilen && c >= 0 && c < t.Spalten);
        return t.Werte[static_cast<std::size_t>(zeile * t.Spalten + c)];
    };
    double P = zelle(r);
    // A pitch that is itself in the table needs no neighbour. Without this return the last pitch
    // would ask for a row beyond the table, and the division below would have a zero denominator.
    if (lo == hi)
        return P;
    // Two rows further on is the same kind of row for the next pitch, which relies on lo and hi
    // being neighbours in the list.
    double Q = zelle(r + 2);

    // Suction is never interpolated towards a positive neighbour but towards 0, pressure never
    // towards a negative one.
    if (Vorzeichen(P) != Vorzeichen(Q)) {
        // For strictly opposite signs the pressure row keeps its positive end and the suction row
        // its negative end, the other end becoming 0. With P = -0.6 and Q = 0.4, halfway between
        // the pitches, suction gives -0.3 rather than -0.1, and pressure gives 0.2.
        if (max) {
            if (P >= 0.0)
                Q = 0.0;
            else
                P = 0.0;
        } else {
            if (Q > 0.0)
                Q = 0.0;
            else
                P = 0.0;
        }
    }
    // Example: P = -0.9 at 15 degrees and Q = -0.6 at 30 degrees give -0.8 at 20 degrees.
    return P + (Q - P) / (hi - lo) * (alpha - lo);
}

double TAussendruckbeiwerteAllgemein::getMinCpe1Value(TDachBereich bereich, TWindrichtung windrichtung) const
{
    return TabellenWert(bereich, windrichtung, false, true);
}

double TAussendruckbeiwerteAllgemein::getMaxCpe1Value(TDachBereich bereich, TWindrichtung windrichtung) const
{
    return TabellenWert(bereich, windrichtung, true, true);
}

double TAussendruckbeiwerteAllgemein::getMinCpe10Value(TDachBereich bereich, TWindrichtung windrichtung) const
{
    return TabellenWert(bereich, windrichtung, false, false);
}

double TAussendruckbeiwerteAllgemein::getMaxCpe10Value(TDachBereich bereich, TWindrichtung windrichtung) const
{
    return TabellenWert(bereich, windrichtung, true, false);
}

// Up to A = 1 the cpe,1 value holds, above 10 the cpe,10 value, and between them the value runs
// linearly in log10(A). The logarithm is 0 at 1 and 1 at 10, so there is no jump at either limit.
// A is compared as given, without any unit conversion.
double TAussendruckbeiwerteAllgemein::getMaxCpeValueForWind(TDachBereich bereich, TWindrichtung windrichtung,
                                                            double A) const
{
    if (Daten().Pruefungen)
        Assert(IstKomplex(bereich), " unerlaubter Bereich");
    if (A <= 1.0)
        return getMaxCpe1Value(bereich, windrichtung);
    if (A > 10.0)
        return getMaxCpe10Value(bereich, windrichtung);
    const double cpe1 = getMaxCpe1Value(bereich, windrichtung);
    return cpe1 + (getMaxCpe10Value(bereich, windrichtung) - cpe1) * std::log10(A);
}

double TAussendruckbeiwerteAllgemein::getMinCpeValueForWind(TDachBereich bereich, TWindrichtung windrichtung,
                                                            double A) const
{
    if (Daten().Pruefungen)
        Assert(IstKomplex(bereich), "unerlaubter Bereich");
    if (A <= 1.0)
        return getMinCpe1Value(bereich, windrichtung);
    if (A > 10.0)
        return getMinCpe10Value(bereich, windrichtung);
    const double cpe1 = getMinCpe1Value(bereich, windrichtung);
    // Example: cpe,1 = -2.0 and cpe,10 = -1.0 give -1.5 at A = 3.16, where the logarithm is about
    // 0.5.
    return cpe1 + (getMinCpe10Value(bereich, windrichtung) - cpe1) * std::log10(A);
}

// A nullptr sends the callers down the branch for single areas, so a zone the roof form declares
// but does not group would be treated as an area there.
const TZonenGruppe* TAussendruckbeiwerteAllgemein::GruppeVon(TDachBereich bereich) const
{
    if (!IstZone(bereich))
        return nullptr;
    for (const TZonenGruppe& g : Daten().Gruppen)
        if (g.Zone == bereich)
            return &g;
    return nullptr;
}

// Envelope of the coefficient for loaded area A. A zone asks the public method for each of its
// parts, which comes back here and takes the four wind directions; this ends only because the
// parts of a group are areas and not the zone itself.
double TAussendruckbeiwerteAllgemein::Huelle(TDachBereich bereich, double A, bool max) const
{
    PruefeBereich(bereich);
    double ergebnis = max ? -Unendlich : Unendlich;
    const auto nimm = [&](double wert) {
        ergebnis = max ? std::max(ergebnis, wert) : std::min(ergebnis, wert);
    };
    if (const TZonenGruppe* gruppe = GruppeVon(bereich)) {
        for (TDachBereich teil : gruppe->Beiwert)
            nimm(max ? getMaxCpeValue(teil, A) : getMinCpeValue(teil, A));
    } else {
        for (TWindrichtung w : AlleWindrichtungen)
            nimm(max ? getMaxCpeValueForWind(bereich, w, A) : getMinCpeValueForWind(bereich, w, A));
    }
    // The mono-pitch roof checks the largest value only.
    if (max || Daten().Pruefungen)
        Assert(ergebnis != (max ? -Unendlich : Unendlich));
    return ergebnis;
}

double TAussendruckbeiwerteAllgemein::getMinCpeValue(TDachBereich bereich, double A) const
{
    return Huelle(bereich, A, false);
}

double TAussendruckbeiwerteAllgemein::getMaxCpeValue(TDachBereich bereich, double A) const
{
    return Huelle(bereich, A, true);
}

// Averages a zone's surface value and strip value by plan area, both for a loaded area of 1. For a
// single area there is no weighting, just the envelope over the winds without any strip share.
double TAussendruckbeiwerteAllgemein::Gewichtet(TDachBereich bereich, bool max)
{
    PruefeBereich(bereich);
    double ergebnis = max ? -Unendlich : Unendlich;
    if (const TZonenGruppe* gruppe = GruppeVon(bereich)) {
        double innen = 0.0;
        for (TDachBereich teil : gruppe->Innen)
            innen += getFlaecheGrundriss(teil);
        double streifen = 0.0;
        for (TDachBereich teil : gruppe->Streifen)
            streifen += getFlaecheGrundriss(teil);
        // The divisor is the zone's own plan area, not the sum of the parts, so the weights add up
        // to 1 only if Innen and Streifen together cover the zone exactly.
        const double grundriss = getFlaecheGrundriss(bereich);
        // A zone without plan area, for instance one that vanishes for this geometry, counts as 0
        // instead of dividing by zero.
        if (grundriss != 0.0) {
            const double flaeche = max ? getMaxCpeValue(bereich, 1.0) : getMinCpeValue(bereich, 1.0);
            const double rand = max ? getMaxCpeValueRand(bereich) : getMinCpeValueRand(bereich);
            // Example: surface -2.0 on 80 and strip -3.0 on 20 of a plan area of 100 give -2.2.
            ergebnis = (flaeche * innen + rand * streifen) / grundriss;
        } else {
            ergebnis = 0.0;
        }
    } else {
        for (TWindrichtung w : AlleWindrichtungen) {
            ergebnis = max ? std::max(ergebnis, getMaxCpeValueForWind(bereich, w, 1.0))
                           : std::min(ergebnis, getMinCpeValueForWind(bereich, w, 1.0));
        }
    }
    if (Daten().Pruefungen)
        Assert(ergebnis != (max ? -Unendlich : Unendlich));
    return ergebnis;
}

double TAussendruckbeiwerteAllgemein::getMinCpeValueInterpoliert(TDachBereich bereich)
{
    return Gewichtet(bereich, false);
}

double TAussendruckbeiwerteAllgemein::getMaxCpeValueInterpoliert(TDachBereich bereich)
{
    return Gewichtet(bereich, true);
}

// The pair must be set before it is read, as FcR1 and FcR2 still hold that of the previous call.
// With the pair (0.5, -0.8) and a coefficient of -1.2 the result is -2.0. This write is why the
// strip and weighted methods are not const.
double TAussendruckbeiwerteAllgemein::getMinCpeValueRandForWind(TDachBereich bereich,
                                                                TWindrichtung windrichtung)
{
    setMinMaxcR(bereich, windrichtung);
    return getMinCpeValueForWind(bereich, windrichtung, 1.0) + std::min(FcR1, FcR2);
}

double TAussendruckbeiwerteAllgemein::getMaxCpeValueRandForWind(TDachBereich bereich,
                                                                TWindrichtung windrichtung)
{
    setMinMaxcR(bereich, windrichtung);
    return getMaxCpeValueForWind(bereich, windrichtung, 1.0) + std::max(FcR1, FcR2);
}

// Envelope of the strip values, built like Huelle. Afterwards getcR1 and getcR2 show the pair of
// the last area and wind visited, not the one that governed the result.
double TAussendruckbeiwerteAllgemein::RandHuelle(TDachBereich bereich, bool max)
{
    PruefeBereich(bereich);
    double ergebnis = max ? -Unendlich : Unendlich;
    const auto nimm = [&](double wert) {
        ergebnis = max ? std::max(ergebnis, wert) : std::min(ergebnis, wert);
    };
    if (const TZonenGruppe* gruppe = GruppeVon(bereich)) {
        if (gruppe->Rand.empty())
            return 0.0; // a zone without overhang strips
        for (TDachBereich teil : gruppe->Rand)
            nimm(max ? getMaxCpeValueRand(teil) : getMinCpeValueRand(teil));
    } else {
        for (TWindrichtung w : AlleWindrichtungen)
            nimm(max ? getMaxCpeValueRandForWind(bereich, w) : getMinCpeValueRandForWind(bereich, w));
    }
    if (Daten().Pruefungen)
        Assert(ergebnis != (max ? -Unendlich : Unendlich));
    return ergebnis;
}

double TAussendruckbeiwerteAllgemein::getMinCpeValueRand(TDachBereich bereich)
{
    return RandHuelle(bereich, false);
}

double TAussendruckbeiwerteAllgemein::getMaxCpeValueRand(TDachBereich bereich)
{
    return RandHuelle(bereich, true);
}

// Looks up the underside pair for area and wind. Both fields are cleared first, so a member
// without a pair leaves (0, 0) and not stale values.
void TAussendruckbeiwerteAllgemein::setMinMaxcR(TDachBereich bereich, TWindrichtung windrichtung)
{
    const TDachformDaten& d = Daten();
    if (d.Pruefungen)
        Assert(IstKomplex(bereich), "ungültiger Bereich");
    FcR1 = 0.0;
    FcR2 = 0.0;
    // Only whole areas carry a pair; their I and R members do not.
    const std::size_t k = static_cast<std::size_t>(FlaechenNummer(bereich)) - 1;
    if (IstFlaeche(bereich) && GanzeFlaeche(bereich) == bereich && k < d.cRPaare.size()) {
        FcR1 = d.cRPaare[k][windrichtung].cR1;
        FcR2 = d.cRPaare[k][windrichtung].cR2;
    }
    // The product is zero as soon as one value is. With checks on, strip values can therefore be
    // asked only for whole areas whose pair is non-zero in the wind direction concerned.
    if (d.Pruefungen)
        Assert(FcR1 * FcR2 != 0.0, "Bereich oder Windrichtung ungültig");
}

// Largest table pitch not above the given one; for 5, 15, 30 a pitch of 20 gives 15. The list must
// be non-empty and ascending, because the last match wins. A NaN fails the range check too.
double TAussendruckbeiwerteAllgemein::getLowerBorderDegree(double dachneigung) const
{
    const std::span<const double> n = Daten().Neigungen;
    // Outside the table there is no row to read, whichever roof form.
    Assert(dachneigung >= n.front() && dachneigung <= n.back());
    double ergebnis = n.front();
    for (double g : n)
        if (g <= dachneigung)
            ergebnis = g;
    return ergebnis;
}

// Smallest table pitch not below the given one: 30 for a pitch of 20 in the list 5, 15, 30. A
// pitch equal to an entry gives the same value here as in getLowerBorderDegree, and TabellenWert
// relies on that equality.
double TAussendruckbeiwerteAllgemein::getHigherBorderDegree(double dachneigung) const
{
    const std::span<const double> n = Daten().Neigungen;
    Assert(dachneigung >= n.front() && dachneigung <= n.back());
    for (double g : n)
        if (g >= dachneigung)
            return g;
    // Not reached once the range check holds, as the last entry then ends the loop at the latest.
    return n.back();
}

// Projects the plan area back onto the slope: at 60 degrees the cosine is 0.5 and the real area
// twice the plan area.
double TAussendruckbeiwerteAllgemein::getFlaecheReal(TDachBereich bereich) const
{
    if (Daten().Pruefungen)
        Assert(IstZone(bereich), "unerlaubter Bereich");
    return getFlaecheGrundriss(bereich) / std::cos(Bogenmass(FparamList.Dachneigung));
}

// The sign is tested before the cast, which would turn -1 into a huge unsigned index.
double TAussendruckbeiwerteAllgemein::FlaecheDinAus(std::span<const double> flaechen, std::int32_t index)
{
    Assert(index >= 0 && static_cast<std::size_t>(index) < flaechen.size());
    return flaechen[static_cast<std::size_t>(index)];
}

// Building length including the overhang at both verges; getB2 does the same for the width with
// the eaves overhang.
double TAussendruckbeiwerteAllgemein::getB1() const
{
    return FparamList.Gebaeudelaenge + 2.0 * FparamList.UeberhangOrt;
}

double TAussendruckbeiwerteAllgemein::getB2() const
{
    return FparamList.Gebaeudebreite + 2.0 * FparamList.UeberhangTraufe;
}

// The smaller of b and twice the building height, in mm: b = 12000 and a height of 5000 give
// 10000.
double TAussendruckbeiwerteAllgemein::getE1() const
{
    const double b1 = getB1();
    return b1 < 2.0 * FparamList.Gebaudehoehe ? b1 : 2.0 * FparamList.Gebaudehoehe;
}

double TAussendruckbeiwerteAllgemein::getE2() const
{
    const double b2 = getB2();
    return b2 < 2.0 * FparamList.Gebaudehoehe ? b2 : 2.0 * FparamList.Gebaudehoehe;
}
