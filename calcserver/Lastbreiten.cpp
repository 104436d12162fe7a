/*
 * Splits the length of each laid module rail among the points where it is fastened, then reduces
 * those shares to one width per zone. Verlegt works rail by rail from the laid coordinates, and
 * JeZone sorts its result into the zones. GetrageneBreite gives the counterpart for an even
 * spacing, without laid coordinates.
 */
#include "Lastbreiten.h"

#include "CADUtilities.h"
#include "Materialbestimmung.h"

#include <algorithm>
#include <cmath>

namespace Lastbreiten {

// The end governs once Rest exceeds half of Abstand: 1000 and 700 give 1200, while 1000 and 300
// give 1000. A negative Rest counts as 0.
double GetrageneBreite(double Abstand, double Rest)
{
    return std::max(Abstand, Abstand / 2 + std::max(0.0, Rest));
}

std::vector<TKreuzung> Verlegt(const TPlanungsParameterList& Konfiguration)
{
    std::vector<TKreuzung> kreuzungen;
    const TSchienen schienen = Konfiguration.GetSchienen();
    for (int i = 0; schienen && i < schienen.Count(); ++i) {
        const TSchiene schiene = schienen.getSchiene(i);
        const THakenKoords punkte = schiene.GetBefestigerKoords();
        if (!punkte || punkte.Count() == 0)
            continue;
        const TPoint3D A = schiene.GetSchienenKoords().GetP1();
        const TPoint3D B = schiene.GetSchienenKoords().GetP2();
        const double laenge = CADUtilities::Distance(A, B);
        // Keeps the division below from a zero length.
        if (!(laenge > 0.0))
            continue;
        const TPoint3D richtung = (B - A) * (1.0 / laenge);
        // Each crossing where it lies along the rail: the connectors sit a little off the rail's axis.
        std::vector<std::pair<double, TPoint3D>> entlang;
        for (int j = 0; j < punkte.Count(); ++j) {
            const TPoint3D P = punkte.getHakenKoord(j).GetP1();
            entlang.push_back({CADUtilities::DotProduct(P - A, richtung), P});
        }
        // The gaps are taken between neighbours in the list, so it must follow the rail.
        std::sort(entlang.begin(), entlang.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t j = 0; j < entlang.size(); ++j) {
            const double d = entlang[j].first;
            const double davor = j == 0 ? d : (d - entlang[j - 1].first) / 2;
            const double danach = j + 1 == entlang.size() ? laenge - d : (entlang[j + 1].first - d) / 2;
            // On a rail of 3000 with crossings at 300, 1500 and 2700 the widths are 900, 1200 and
            // 900. A crossing beyond a rail end gets 0 for that side instead of a negative share.
            kreuzungen.push_back({entlang[j].second, std::max(0.0, davor) + std::max(0.0, danach)});
        }
    }
    return kreuzungen;
}

std::vector<double> JeZone(const TPlanungsParameterList& Konfiguration)
{
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    const int anzahl = zonen ? zonen.Count() : 0;
    // -1 marks a zone without a crossing until the last loop replaces it.
    std::vector<double> breiten(static_cast<size_t>(anzahl), -1.0);
    double breiteste = 0.0;
    for (const TKreuzung& k : Verlegt(Konfiguration)) {
        // Taken before the zone lookup, so a crossing outside every zone still counts here.
        breiteste = std::max(breiteste, k.Breite);
        const TKonfBereich zone = Materialbestimmung::GetBereichForPoint(
            QPoint(static_cast<int>(std::trunc(k.P.x)), static_cast<int>(std::trunc(k.P.y))), Konfiguration);
        for (int i = 0; zone && i < anzahl; ++i)
            if (zonen.getBereich(i).Object() == zone.Object())
                breiten[static_cast<size_t>(i)] = std::max(breiten[static_cast<size_t>(i)], k.Breite);
    }
    for (double& b : breiten)
        if (b < 0.0)
            b = breiteste;
    return breiten;
}

} // namespace Lastbreiten
