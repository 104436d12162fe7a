/*
 * Tests each pair of undeleted modules from different strings and different fields for a corner of
 * one inside the box of the other. The module size is first turned into extents along x and down
 * the slope, then every undeleted module gets its corners and running number, and the pairwise
 * pass reports hits through the callback. PVFeld::IsPointInQuader decides each hit with its
 * tolerance, so modules that merely touch count as well.
 */
#include "ModulUeberlappung.h"

#include "Modulflaeche.h"
#include "PVFeld.h"

#include <cmath>
#include <numbers>

namespace ModulUeberlappung {

bool Pruefe(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
            const std::function<void(int Nummer)>& Markiere)
{
    const TModulStraenge straenge = Planung.GetModulstraenge();
    const TModultyp modul = Planung.GetModultyp();
    if (!modul || straenge.Count() < 2)
        return false;
    const bool hochkant = Planung.GetModulausrichtung() == marVertikal;
    const double dx = hochkant ? modul.GetBreiteMM() : modul.GetLaengeMM();
    const double ds = hochkant ? modul.GetLaengeMM() : modul.GetBreiteMM();
    const double neigung = Modulflaeche::Neigung(Haus) * std::numbers::pi / 180.0;
    const double c = std::cos(neigung);
    const double s = std::sin(neigung);
    struct TModul
    {
        TPoint3D P1;
        TPoint3D P3;
        int Strang;
        int Feld;
        int Nummer;
    };
    std::vector<TModul> module;
    int nummer = 0;
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        // The number also advances over deleted modules, so it matches the numbering that
        // DeleteModule in the presenter resolves.
        for (int j = 0; j < strang.Count(); ++j, ++nummer) {
            const TKoord k = strang.getModulKoord(j);
            if (k.GetTransparent())
                continue;
            const TPoint3D p = k.GetP1();
            module.push_back({p, {p.x + dx, p.y - ds * c, p.z - ds * s}, i, k.GetModulfeldnummer(), nummer});
        }
    }
    bool gefunden = false;
    for (const TModul& a : module)
        for (const TModul& b : module) {
            if (a.Strang == b.Strang || a.Feld == b.Feld)
                continue;
            const TPoint3D ecken[4] = {b.P1, {b.P1.x, b.P3.y, b.P3.z}, b.P3, {b.P3.x, b.P1.y, b.P1.z}};
            // One corner settles a pair; b can still be marked again for another a.
            for (const TPoint3D& e : ecken)
                if (PVFeld::IsPointInQuader(e, a.P1, a.P3)) {
                    if (Markiere)
                        Markiere(b.Nummer);
                    gefunden = true;
                    break;
                }
        }
    return gefunden;
}

} // namespace ModulUeberlappung
