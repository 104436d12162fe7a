// The module layout of the generator: module sizes, field sizes and the laying of one field.

#include "CADCurves.h"
#include "CallBudget.h"
#include "HausParameterList.h"
#include "LayoutHilfen.h"
#include "Materialbestimmung.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <limits>

using namespace LayoutHilfen;

namespace {
// Along the clamping direction neighbours keep 20 mm and the outer modules 25 mm to the field edge;
// across it modules touch.
double Feldmass(std::int64_t n, double Groesse, bool MitLuecken)
{
    const double k = static_cast<double>(n);
    if (!MitLuecken)
        return k * Groesse;
    return n >= 2 ? k * Groesse + 20 * (k - 1) + 50 : k * Groesse + 50;
}

// The largest count up to n whose field fits into Bereich.
std::int32_t PassendeAnzahl(std::int32_t n, double Groesse, bool MitLuecken, double Bereich)
{
    const auto passt = [&](std::int64_t k) {
        const double mass = Feldmass(k, Groesse, MitLuecken);
        return !(mass > Bereich) || ModelMath::SameValue(mass, Bereich);
    };
    if (passt(n))
        return n;
    // Without a module size no count makes the field smaller: none fits.
    if (!(Groesse > 0.0) || !std::isfinite(Groesse))
        return std::min(n, 0);
    // The field grows with the count: search between a count that surely fits and n.
    const double schaetzung = std::floor((Bereich - 50) / Groesse) - 2;
    const std::int64_t unten =
        std::isfinite(schaetzung)
            ? std::clamp<std::int64_t>(static_cast<std::int64_t>(std::max(schaetzung, -4.0e18)), INT32_MIN, n)
            : std::int64_t{INT32_MIN};
    const std::int64_t k = ModelMath::LastIndex(unten, n, passt);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, INT32_MIN, n));
}

// The counting along x resp. along the slope leaves the gaps that the layout leaves there.
bool MitLueckenInX(const TPlanungsParameterList& Planung)
{
    return Planung.GetModulausrichtung() == marVertikal
           || (Planung.GetModulausrichtung() == marHorizontal && KlemmungKurzeSeite(Planung));
}

bool MitLueckenInYZ(const TPlanungsParameterList& Planung)
{
    return Planung.GetModulausrichtung() == marHorizontal
           || (Planung.GetModulausrichtung() == marVertikal && KlemmungKurzeSeite(Planung));
}

// Adds (Vorzeichen +1) or removes (-1) the corridors or joints between the blocks of a field.
double Ausdehnung(const TPlanungsParameterList& Planung, bool InX, double L, int Vorzeichen)
{
    double A = 0.0;
    double B = 0.0;
    if (Planung.GetUseWartungsgang()) {
        A = Planung.GetWartungsgangAbstand();
        B = Planung.GetWartungsgangBreite();
    } else if (Planung.GetUseDehnungsfuge()) {
        A = Planung.GetDehnungsfugeAbstand();
        B = Planung.GetDehnungsfugeBreite();
    } else {
        return L;
    }
    const TModulAusrichtung ausrichtung = Planung.GetModulausrichtung();
    if (ausrichtung == marDoppeltQuer)
        return L;
    const bool zweilagig = Planung.GetZweilagig();
    const bool vertikal = Planung.GetSchienenausrichtung() == sarVertikal;
    const bool gilt = InX ? zweilagig || ausrichtung == marVertikal || !vertikal
                          : zweilagig || ausrichtung == marHorizontal || vertikal;
    if (!gilt)
        return L;
    const std::int64_t modul = Round(InX ? Planung.GetModulXLength() : Planung.GetModulYZLength());
    if (modul <= 0)
        return L;
    std::int32_t k =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(A) / modul, INT32_MIN, INT32_MAX));
    const double block = InX ? Planung.CalcLaengeModulfeld(k, A) : Planung.CalcBreiteModulfeld(k, A);
    const std::int64_t blockMass = Round(block);
    // A block without width would divide every field into endlessly many.
    if (blockMass <= 0)
        return L;
    const double g = static_cast<double>(Round(L) / blockMass);
    // Per block two end allowances of 25 mm take the place of one 20 mm gap.
    const double zuschlag = (InX ? MitLueckenInX(Planung) : MitLueckenInYZ(Planung)) ? 30.0 : 0.0;
    return L + Vorzeichen * g * (B + zuschlag);
}
} // namespace

double TPlanungsParameterList::GetDachWinkel(const THausParameterList& HausParameter) const
{
    return HausParameter.GetModulflaechenNeigung();
}

double TPlanungsParameterList::GetModulXLength() const
{
    const TModultyp modul = GetModultyp();
    switch (GetModulausrichtung()) {
    case marVertikal: return modul.GetBreiteMM();
    case marHorizontal: return modul.GetLaengeMM();
    default: return 0.0;
    }
}

double TPlanungsParameterList::GetModulYZLength() const
{
    const TModultyp modul = GetModultyp();
    switch (GetModulausrichtung()) {
    case marVertikal: return modul.GetLaengeMM();
    case marHorizontal: return modul.GetBreiteMM();
    default: return 0.0;
    }
}

double TPlanungsParameterList::CalcLaengeModulfeld(std::int32_t& Spalten, double BereichsLaenge) const
{
    if (GetModulausrichtung() == marDoppeltQuer)
        return 0.0;
    const double groesse = GetModulXLength();
    const bool luecken = MitLueckenInX(*this);
    Spalten = PassendeAnzahl(Spalten, groesse, luecken, BereichsLaenge);
    return Feldmass(Spalten, groesse, luecken);
}

double TPlanungsParameterList::CalcBreiteModulfeld(std::int32_t& Zeilen, double BereichsBreite) const
{
    if (GetModulausrichtung() == marDoppeltQuer)
        return 0.0;
    const double groesse = GetModulYZLength();
    const bool luecken = MitLueckenInYZ(*this);
    Zeilen = PassendeAnzahl(Zeilen, groesse, luecken, BereichsBreite);
    return Feldmass(Zeilen, groesse, luecken);
}

double TPlanungsParameterList::LaengeModulfeldMitLaengenausdehnung(double LaengeOhneAusdehnung) const
{
    return Ausdehnung(*this, true, LaengeOhneAusdehnung, +1);
}

double TPlanungsParameterList::LaengeModulfeldOhneLaengenausdehnung(double LaengeMitAusdehnung) const
{
    return Ausdehnung(*this, true, LaengeMitAusdehnung, -1);
}

double TPlanungsParameterList::BreiteModulfeldMitLaengenausdehnung(double BreiteOhneAusdehnung) const
{
    return Ausdehnung(*this, false, BreiteOhneAusdehnung, +1);
}

double TPlanungsParameterList::BreiteModulfeldOhneLaengenausdehnung(double BreiteMitAusdehnung) const
{
    return Ausdehnung(*this, false, BreiteMitAusdehnung, -1);
}

std::int32_t TPlanungsParameterList::CreateModulKoords(const THausParameterList& HausParameter,
                                                       std::int32_t ModulFeldNummer) const
{
    const double YZ = GetModulYZLength();
    const double X = GetModulXLength();
    const double w = GetDachWinkel(HausParameter);
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const TModulStraenge straenge = GetModulstraenge();
    const TKoord feld = GetPVFeldSize();
    const TAnordnung anordnung = Anordnung(*this);
    // Without a module size (marDoppeltQuer, no module type) or on a vertical roof no module fits.
    const bool legbar = anordnung != anKeine && X > 0.0 && YZ > 0.0 && std::isfinite(X) && std::isfinite(YZ)
                        && c > 1e-9 && straenge && feld;
    if (legbar) {
        const TPoint3D P1 = feld.GetP1();
        const TPoint3D P2 = feld.GetP2();
        const double Lx = std::fabs(P1.x - P2.x);
        const double Ls = std::fabs(P1.y - P2.y) / c;
        const std::int64_t hoechstens = Hoechstzahl(Dachausdehnung(HausParameter));
        std::int32_t spalten = GepruefteAnzahl(Lx / X, hoechstens);
        std::int32_t zeilen = GepruefteAnzahl(std::nearbyint(Ls) / YZ, hoechstens);
        const double restX = Lx - CalcLaengeModulfeld(spalten, Lx);
        const double restY = Ls - CalcBreiteModulfeld(zeilen, Ls);
        const double top = std::max(P1.y, P2.y);
        const double zTop = std::max(P1.z, P2.z);
        const double left = std::min(P1.x, P2.x);
        const TToteBereiche tote = GetToteBereiche();
        const TModultyp modul = GetModultyp();
        const TModulAusrichtung ausrichtung = GetModulausrichtung();

        TModulKoords strang;
        // Appends the module at P, or leaves it out at an obstacle and starts a new string after it.
        const auto lege = [&](const TPoint3D& P) {
            if (tote.IntersectWithModul(P, modul, w, ausrichtung)) {
                if (strang.Count() > 0)
                    strang = straenge.Add();
                return;
            }
            strang.Insert(P).SetModulfeldnummer(ModulFeldNummer);
        };
        const auto beende = [&]() {
            if (strang.Count() == 0)
                straenge.List()->Delete(straenge.Count() - 1);
        };
        const int aussen = anordnung == anReihen ? zeilen : spalten;
        const int innen = anordnung == anReihen ? spalten : zeilen;
        if (anordnung == anReihen) {
            double y = top - 50 * s - restY / 2 * c;
            double z = zTop + 50 * c - restY / 2 * s;
            for (int zeile = 0; zeile < aussen; ++zeile) {
                CallBudget::Check();
                strang = straenge.Add();
                double x = left + 25 + restX / 2;
                for (int spalte = 0; spalte < innen; ++spalte) {
                    lege({x, y, z});
                    x += X;
                    if (spalte != innen - 1)
                        x += 20;
                }
                y -= YZ * c;
                z -= YZ * s;
                beende();
            }
        } else {
            double x = left + restX / 2;
            for (int spalte = 0; spalte < aussen; ++spalte) {
                CallBudget::Check();
                strang = straenge.Add();
                double y = top - 25 * c - 50 * s - restY / 2 * c;
                double z = zTop - 25 * s + 50 * c - restY / 2 * s;
                for (int zeile = 0; zeile < innen; ++zeile) {
                    lege({x, y, z});
                    y -= YZ * c;
                    z -= YZ * s;
                    if (zeile != innen - 1) {
                        y -= 20 * c;
                        z -= 20 * s;
                    }
                }
                x += X;
                beende();
            }
        }

        // On hipped roofs the modules must keep their distance to every edge of the face.
        const TDachtyp dachtyp = HausParameter.GetDachtyp();
        if (dachtyp == dtWalmdach_Laengsseite || dachtyp == dtWalmdach_Giebelseite) {
            const std::array<TPoint3D, 10> d = HausParameter.DachPunkte();
            TPointList flaeche;
            double r = 0.0;
            if (dachtyp == dtWalmdach_Laengsseite) {
                flaeche = {d[0], d[1], d[2], d[3]};
                r = std::fabs(d[1].y - P2.y);
            } else {
                flaeche = {d[0], d[3], d[4]};
                r = std::fabs(d[0].y - P2.y);
            }
            // A field that lies wholly on the face keeps every module on it: its distance to the
            // eaves is no margin then (a block laid directly, a field moved up the face). Only the
            // field's own strings are trimmed: a field laid later never takes modules of one laid
            // before.
            const TPoint3D ecke{left, top, 0.0};
            if (IsModulAufDachflaeche(ecke, flaeche, 0.0, Ls * c, Lx))
                r = 0.0;
            for (int i = straenge.Count() - 1; i >= 0; --i) {
                CallBudget::Check();
                const TModulKoords modulStrang = straenge.getModulStrang(i);
                if (modulStrang.GetModulfeldnummer() != ModulFeldNummer)
                    continue;
                for (int m = modulStrang.Count() - 1; m >= 0; --m)
                    if (!IsModulAufDachflaeche(modulStrang.getModulKoord(m).GetP1(), flaeche, r, YZ * c, X))
                        modulStrang.List()->Delete(m);
                if (modulStrang.Count() == 0)
                    straenge.List()->Delete(i);
            }
        }
    }

    // Modules must rest on at least two rafters resp. purlins. Portrait modules clamped on their short
    // side lie on rails down the slope that the cross rails carry: those are counted when laid.
    const bool sparren = GetSchienenausrichtung() == sarHorizontal && GetModulausrichtung() == marVertikal
                         && !KlemmungKurzeSeite(*this);
    const bool pfetten = GetSchienenausrichtung() == sarVertikal && GetModulausrichtung() == marHorizontal;
    std::int32_t ergebnis = 0;
    const TModultyp modul = GetModultyp();
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords modulStrang = straenge.getModulStrang(i);
        if ((sparren && modulStrang.SparrenCount(HausParameter) < 2)
            || (pfetten && modulStrang.PfettenCount(HausParameter, modul) < 2))
            ergebnis = 1;
    }
    return ergebnis;
}

bool TPlanungsParameterList::IsModulAufDachflaeche(const TPoint3D& Position, const TPointList& Dachflaeche,
                                                   double r, double Tiefe, double Breite)
{
    std::vector<QPoint> polygon;
    polygon.reserve(Dachflaeche.size());
    for (const TPoint3D& p : Dachflaeche)
        polygon.emplace_back(RoundInt(p.x), RoundInt(p.y));
    const double ecken[4][2] = {{Position.x, Position.y},
                                {Position.x + Breite, Position.y},
                                {Position.x, Position.y - Tiefe},
                                {Position.x + Breite, Position.y - Tiefe}};
    TPointList kreis;
    for (const auto& ecke : ecken) {
        const TPoint3D mitte{static_cast<double>(Round(ecke[0])), static_cast<double>(Round(ecke[1])), 0.0};
        CADUtilities::CirclePointsAt(mitte, 32, kreis, r);
        for (const TPoint3D& p : kreis)
            if (!Materialbestimmung::IsPointInPolygon(
                    QPoint(ModelMath::TruncInt(p.x), ModelMath::TruncInt(p.y)), polygon))
                return false;
    }
    return true;
}
