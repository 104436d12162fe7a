/*
 * Computes how much of the year chimney shadows cover each module. Aufgabe copies geometry and
 * site data out of the parameter lists, Berechne works on that copy alone, and Uebernehmen writes
 * the result back into the planning. For each time step Berechne takes the sun's position from
 * Sonnenstand, casts the chimney points onto the roof plane and tests the hits against the module
 * footprints seen from above. Results are nested by string and module in the same order as the
 * planning, which is what lets Uebernehmen match them.
 */
#include "Verschattung.h"

#include "Modulflaeche.h"
#include "PVFeld.h"

#include <QDate>

#include <cmath>
#include <numbers>

namespace Verschattung {

namespace {
constexpr double Grad = std::numbers::pi / 180.0;

// The casts round each coordinate to single precision before it is stored.
TPoint3D SingleVektor(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

TPoint3D Minus(const TPoint3D& a, const TPoint3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Schornstein(const TToterBereich& Bereich, std::vector<TPoint3D>& Punkte)
{
    const TPoint3D p1 = Bereich.GetP1();
    const TPoint3D p2 = Bereich.GetP2();
    const TPoint3D ecken[4] = {p1, {p2.x, p1.y, p1.z}, p2, {p1.x, p2.y, p2.z}};
    double t = ecken[0].z;
    for (const TPoint3D& e : ecken)
        t = std::max(t, e.z);
    t += Bereich.GetAufbauhoehe();
    // The fractions start above 0 because the foot of an edge casts no shadow beyond itself. With
    // e.z 4800, a highest corner at 5000 and a structure height of 600, t is 5600 and the points
    // lie at 5000, 5200, 5400 and 5600.
    for (const TPoint3D& e : ecken)
        for (double k : {0.25, 0.5, 0.75, 1.0})
            Punkte.push_back({e.x, e.y, e.z + (t - e.z) * k});
}
} // namespace

TAufgabe Aufgabe(const THausParameterList& Haus, const TPlanungsParameterList& Planung, int Jahr)
{
    TAufgabe a;
    a.Jahr = Jahr;
    a.Breitengrad = Planung.GetBreitengrad();
    a.Laengengrad = Planung.GetLaengengrad();
    a.Suedabweichung = Planung.GetSuedabweichung();
    const TToteBereiche bereiche = Planung.GetToteBereiche();
    for (int i = 0; i < bereiche.Count(); ++i)
        if (bereiche.getTotenBereich(i).GetTyp() == tbSchornstein)
            Schornstein(bereiche.getTotenBereich(i), a.Punkte);

    const TModultyp modul = Planung.GetModultyp();
    const double neigung = Modulflaeche::Neigung(Haus);
    const TModulStraenge straenge = Planung.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        // A string without modules still gets its empty entry, so the indices stay aligned with
        // the planning.
        std::vector<TModulPolygon>& polygone = a.Module.emplace_back();
        for (int m = 0; m < strang.Count(); ++m)
            polygone.push_back(GetModulPolygon(strang.getModulKoord(m).GetP1(), Planung.GetModulausrichtung(),
                                               modul.GetLaengeMM(), modul.GetBreiteMM(), neigung));
    }

    const std::array<TPoint3D, 10> dach = Haus.DachPunkte();
    const TPoint3D p0 = SingleVektor(dach[0].x, dach[0].y, dach[0].z);
    const TPoint3D p1 = SingleVektor(dach[1].x, dach[1].y, dach[1].z);
    const TPoint3D p2 = SingleVektor(dach[2].x, dach[2].y, dach[2].z);
    const TPoint3D u = Minus(p1, p0);
    const TPoint3D v = Minus(p2, p1);
    // The cross product of two edges is normal to the roof. Its sign does not matter, since
    // IntersectRayWithPlane divides two dot products that both change sign with it.
    const TPoint3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double laenge = std::sqrt(Dot(n, n));
    // Three points in a line span no plane: nothing can be shaded then.
    a.HatEbene = laenge > 1e-9;
    if (a.HatEbene)
        a.Normale = SingleVektor(n.x / laenge, n.y / laenge, n.z / laenge);
    a.Ebenenpunkt = p1;
    return a;
}

TSonne Sonnenstand(int Jahr, int Tag, int Stunde, int Minute, double Breitengrad, double Laengengrad,
                   double Suedabweichung)
{
    // Minutes of universal time from 1 January 0:00 local time.
    const int minuten = Tag * 1440 + Stunde * 60 + Minute - 120;
    // floor, not integer division, because the two-hour shift can reach into the previous year:
    // day 0 at 0:30 gives -90 minutes, hence tag -1 and T 22.5.
    const int tag = static_cast<int>(std::floor(minuten / 1440.0));
    const double T = (minuten - tag * 1440) / 60.0;
    // Qt's Julian day number belongs to noon of the date, so subtracting 0.5 gives the start of
    // that day.
    const double JD0 = static_cast<double>(QDate(Jahr, 1, 1).toJulianDay() + tag) - 0.5;
    const double JD = JD0 + T / 24.0;
    const double n = JD - 2451545.0;
    const double L = 280.46 + 0.9856474 * n;
    const double g = (357.528 + 0.9856003 * n) * Grad;
    const double Lambda = (L + 1.915 * std::sin(g) + 0.02 * std::sin(2 * g)) * Grad;
    const double eps = (23.439 - 0.0000004 * n) * Grad;
    double alpha = std::atan(std::cos(eps) * std::sin(Lambda) / std::cos(Lambda)) / Grad;
    // atan only returns angles from -90 to 90 degrees; a negative cosine means the other half of
    // the circle. The azimuth below is corrected the same way from the sign of nenner.
    if (std::cos(Lambda) < 0)
        alpha += 180;
    const double delta = std::asin(std::sin(eps) * std::sin(Lambda));
    const double T0 = (JD0 - 2451545.0) / 36525.0;
    double theta = 6.697376 + 2400.05134 * T0 + 1.002738 * T;
    // Drops whole days of 24 hours. tau is used only in sine and cosine, so full turns do not
    // change the result.
    theta -= 24.0 * PVFeld::TruncSingle(theta / 24.0);
    const double tau = (15.0 * theta + Laengengrad - alpha) * Grad;
    const double phi = Breitengrad * Grad;
    const double nenner = std::cos(tau) * std::sin(phi) - std::tan(delta) * std::cos(phi);
    double azimut = std::atan(std::sin(tau) / nenner) / Grad;
    if (nenner < 0)
        azimut += 180;
    // Brings the angle to at most 180: an arctangent of 60 with a negative nenner becomes 240 and
    // then -120. The building's deviation comes off afterwards, so the returned value may leave
    // this range; Berechne feeds it only to sine and cosine.
    if (azimut > 180)
        azimut -= 360;
    azimut -= Suedabweichung;
    const double hoehe =
        std::asin(std::cos(delta) * std::cos(tau) * std::cos(phi) + std::sin(delta) * std::sin(phi)) / Grad;
    return {azimut, hoehe};
}

TModulPolygon GetModulPolygon(const TPoint3D& P1, TModulAusrichtung Ausrichtung, double LaengeMM,
                              double BreiteMM, double Dachneigung)
{
    // Seen from above, the side that runs down the slope shrinks by the cosine of the pitch: a
    // module 1700 long, placed vertically at 60 degrees, covers only 850 in y. With neither
    // orientation f and g stay 0 and the footprint is a single point that PointInPolygon never
    // hits.
    const double c = std::cos(Dachneigung * Grad);
    double f = 0;
    double g = 0;
    if (Ausrichtung == marVertikal) {
        f = BreiteMM;
        g = LaengeMM * c;
    } else if (Ausrichtung == marHorizontal) {
        f = LaengeMM;
        g = BreiteMM * c;
    }
    const auto t = PVFeld::TruncSingle;
    TModulPolygon k;
    k[0] = {t(P1.x), t(P1.y)};
    k[1] = {t(k[0].x + f), k[0].y};
    k[2] = {k[1].x, t(k[1].y - g)};
    k[3] = {t(k[2].x - f), k[2].y};
    return k;
}

// Counts the edges to the right of P; an odd number means inside. The half-open tests give the
// left and lower edges to a footprint but not the right and upper ones, so a point on the border
// between two adjoining modules belongs to one of them. They also skip horizontal edges, whose
// height of 0 would be the divisor below.
bool PointInPolygon(TIntPoint P, const TModulPolygon& Polygon)
{
    bool innen = false;
    std::size_t j = Polygon.size() - 1;
    for (std::size_t i = 0; i < Polygon.size(); j = i++) {
        const TIntPoint& vi = Polygon[i];
        const TIntPoint& vj = Polygon[j];
        if ((vi.y <= P.y && P.y < vj.y) || (vj.y <= P.y && P.y < vi.y)) {
            // Widened to 64 bits because the product of two coordinate differences in millimetres
            // can exceed 32 bits.
            const std::int64_t produkt = static_cast<std::int64_t>(vj.x - static_cast<std::int64_t>(vi.x))
                                         * (P.y - static_cast<std::int64_t>(vi.y));
            const double grenze =
                static_cast<double>(produkt) / static_cast<double>(static_cast<std::int64_t>(vj.y) - vi.y)
                + vi.x;
            if (P.x < grenze)
                innen = !innen;
        }
    }
    return innen;
}

bool IntersectRayWithPlane(const TPoint3D& Start, const TPoint3D& Richtung, const TPoint3D& Ebenenpunkt,
                           const TPoint3D& Normale, TPoint3D& Treffer)
{
    const double d = Dot(Normale, Richtung);
    if (std::abs(d) < 1e-30)
        return false;
    // t counts lengths of Richtung from Start. From height 5 straight down to a level plane at 0,
    // d is -1 and t is 5. Treffer is written only when the function returns true.
    const double t = Dot(Normale, Minus(Ebenenpunkt, Start)) / d;
    if (t < 0)
        return false;
    Treffer = {Start.x + t * Richtung.x, Start.y + t * Richtung.y, Start.z + t * Richtung.z};
    return true;
}

std::vector<std::vector<double>> Berechne(const TAufgabe& Aufgabe, const std::atomic<bool>* Abbruch,
                                          const std::function<void(int Tag)>& Fortschritt)
{
    std::vector<std::vector<double>> werte;
    std::vector<std::vector<int>> zuletzt;
    for (const std::vector<TModulPolygon>& strang : Aufgabe.Module) {
        werte.emplace_back(strang.size(), 0.0);
        // -1 matches no step number, so the first hit of each module is counted.
        zuletzt.emplace_back(strang.size(), -1);
    }
    // Without a plane or chimney points the time loops are skipped, but the days still pass, so
    // progress and cancelling work and the shares come out as 0.
    const bool schatten = Aufgabe.HatEbene && !Aufgabe.Punkte.empty();
    int schritt = 0;
    for (int tag = 0; tag < Tage; ++tag) {
        if (Abbruch && Abbruch->load())
            return {};
        // schritt advances in the loop header, so it also grows when continue skips a step at
        // night and stays unique over the year.
        for (int stunde = 0; schatten && stunde < 24; ++stunde)
            for (int minute = 0; minute < 60; minute += 15, ++schritt) {
                const TSonne sonne = Sonnenstand(Aufgabe.Jahr, tag, stunde, minute, Aufgabe.Breitengrad,
                                                 Aufgabe.Laengengrad, Aufgabe.Suedabweichung);
                if (sonne.Hoehe <= 0)
                    continue;
                const double a = sonne.Azimut * Grad;
                const double e = sonne.Hoehe * Grad;
                // The vector points away from the sun, and its z is negative because the sun
                // stands above the horizon here.
                const TPoint3D richtung =
                    SingleVektor(std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), -std::sin(e));
                for (const TPoint3D& q : Aufgabe.Punkte) {
                    TPoint3D x;
                    if (!IntersectRayWithPlane(q, richtung, Aufgabe.Ebenenpunkt, Aufgabe.Normale, x))
                        continue;
                    const TIntPoint p{PVFeld::TruncSingle(x.x), PVFeld::TruncSingle(x.y)};
                    for (std::size_t s = 0; s < Aufgabe.Module.size(); ++s) {
                        const std::vector<TModulPolygon>& strang = Aufgabe.Module[s];
                        for (std::size_t m = 0; m < strang.size(); ++m) {
                            if (!PointInPolygon(p, strang[m]))
                                continue;
                            // However many points shade it, a module counts the quarter hour once.
                            if (zuletzt[s][m] != schritt) {
                                zuletzt[s][m] = schritt;
                                werte[s][m] += 1;
                            }
                            // One point is credited to at most one module per string; the
                            // remaining strings are still searched.
                            break;
                        }
                    }
                }
            }
        if (Fortschritt)
            Fortschritt(tag + 1);
    }
    for (std::vector<double>& strang : werte)
        for (double& w : strang)
            w /= Viertelstunden;
    return werte;
}

void Uebernehmen(const TPlanungsParameterList& Planung, const std::vector<std::vector<double>>& Werte)
{
    // Clearing comes first, so each early return below leaves no old values behind. All lengths
    // are compared before the first write, so a result that does not fit is never stored in part.
    Planung.ClearVerschattungswerte();
    const TModulStraenge straenge = Planung.GetModulstraenge();
    if (static_cast<int>(Werte.size()) != straenge.Count())
        return;
    for (int s = 0; s < straenge.Count(); ++s)
        if (static_cast<int>(Werte[s].size()) != straenge.getModulStrang(s).Count())
            return;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m)
            strang.getModulKoord(m).SetVerschattung(Werte[s][m]);
    }
}

} // namespace Verschattung
