/*
 * Takes a building or roof dimension typed in metres, checks it against the roof, writes it into
 * the house in millimetres and lists the edits of the house page that need a new value. CommitHaus
 * runs in two passes: the first picks check, current value and count kind, the second writes and
 * reads the derived lengths back from the house. The verge length has a path of its own, because
 * its fit can only be judged from the width the house derives once the length is written. Both
 * paths fill the same Refresh list, which CommitHaus empties first.
 */
#include "MainDimensions.h"

#include <cmath>

namespace {
using MainDimensions::TRefresh;

bool Same(double A, double B)
{
    return std::abs(A - B) <= MainDimensions::Toleranz;
}

// Which counts a dimension refreshes: rafters and purlins, and for some corrugations too.
enum TCount : std::uint8_t
{
    cNone,
    cSparrenPfetten,
    cAlle,
};

// Must run after the setter, since it reads the count the house holds by then. The edit shows one
// more than the getter returns: 9 from getSparrenAnzahl appears as 10.
void RefreshCount(TCount Count, const THausParameterList& Haus, std::vector<TRefresh>& Refresh)
{
    if (Count == cNone)
        return;
    switch (Haus.GetBefestigungsArt()) {
    case baSparren: Refresh.push_back({heSparrenanzahl, double(Haus.getSparrenAnzahl() + 1)}); break;
    case baPfetten: Refresh.push_back({heSparrenanzahl, double(Haus.getPfettenAnzahl() + 1)}); break;
    // Corrugations are refreshed for cAlle only, so a new building width leaves their count alone.
    case baSicken:
        if (Count == cAlle)
            Refresh.push_back({heSparrenanzahl, double(Haus.getSickenAnzahl() + 1)});
        break;
    default: break;
    }
}

// The verge length is derived from the width: it is written through the width and undone when
// the roof no longer fits.
MainDimensions::TResult CommitOrtganglaenge(double V, double ValueM, const THausParameterList& Haus,
                                            std::vector<TRefresh>& Refresh,
                                            const std::function<bool()>& Confirm)
{
    if (Same(Haus.GetOrtganglaenge(), V))
        return MainDimensions::crUnchanged;
    // The undo goes through the width, so the old width is kept before the setter replaces it.
    const double breite = Haus.GetGebaeudebreite();
    Haus.SetOrtganglaenge(V);
    const bool passt =
        Haus.GetGebaeudebreite() > 0 && Haus.IsDachHochGenugForBreite(Haus.GetGebaeudebreite());
    // The house already holds the new length while Confirm runs; a false answer puts the old width
    // back. A length that does not fit skips the question.
    if (passt && Confirm && !Confirm()) {
        Haus.SetGebaeudebreite(breite);
        // The heBreite edit shows the verge length, not the building width. It is listed although
        // the result is crUnchanged, so that the page shows the restored length again.
        Refresh.push_back({heBreite, Haus.GetOrtganglaenge() / 1000.0});
        return MainDimensions::crUnchanged;
    }
    if (!passt) {
        Haus.SetGebaeudebreite(breite);
        Refresh.push_back({heBreite, Haus.GetOrtganglaenge() / 1000.0});
        return MainDimensions::crRefused;
    }
    Refresh.push_back({heBreite, ValueM});
    if (Haus.GetBefestigungsArt() == baSparren) {
        Refresh.push_back({heSparrenanzahl, double(Haus.getSparrenAnzahl() + 1)});
    } else if (Haus.GetBefestigungsArt() == baPfetten) {
        // Read once before the spacing is set from it, so the shown count and the new spacing rest
        // on the same number.
        const std::int32_t anzahl = Haus.getPfettenAnzahl() + 1;
        Refresh.push_back({heSparrenanzahl, double(anzahl)});
        // Only the verge length spreads the purlins anew over the changed slope.
        Haus.setPfettenAbstandByAnzahl(anzahl);
        // Millimetres to centimetres: a spacing of 850 is shown as 85.
        Refresh.push_back({heSparrenabstand, Haus.GetPfettenAbstand() / 10.0});
    }
    return MainDimensions::crWritten;
}
} // namespace

TMainDimension MainDimensions::OfSortOrder(int SortOrder)
{
    switch (SortOrder) {
    case 3: return mdBreite;
    case 4: return mdLaenge;
    case 5: return mdHoehe;
    case 10: return mdUeberhangOrt;
    case 11: return mdUeberhangFirst;
    case 12: return mdUeberhangTraufe;
    case 25: return mdModuleLinks;
    case 26: return mdModuleRechts;
    case 27: return mdModuleOben;
    case 28: return mdModuleUnten;
    case 30: return mdOrtganglaenge;
    case 60: return mdDachflaechenlaenge;
    default: return mdNone;
    }
}

// Relies on the enum order: the four mdModule values must stay adjacent, with mdModuleLinks first
// and mdModuleUnten last.
bool MainDimensions::IsMargin(TMainDimension Dimension)
{
    return Dimension >= mdModuleLinks && Dimension <= mdModuleUnten;
}

MainDimensions::TResult MainDimensions::CommitHaus(TMainDimension Dimension, double ValueM,
                                                   const THausParameterList& Haus,
                                                   std::vector<TRefresh>& Refresh,
                                                   const std::function<bool()>& Confirm)
{
    Refresh.clear();
    const double v = ValueM * 1000;
    if (Dimension == mdOrtganglaenge)
        return CommitOrtganglaenge(v, ValueM, Haus, Refresh, Confirm);

    // Per dimension: its check (the roof must still fit), current value, setter and refreshes.
    bool passt = true;
    double aktuell = 0.0;
    TCount count = cNone;
    switch (Dimension) {
    // The sign is tested first, so the roof check is not asked about a width of zero or less.
    case mdBreite:
        passt = v > 0 && Haus.IsDachHochGenugForBreite(v);
        aktuell = Haus.GetGebaeudebreite();
        count = cSparrenPfetten;
        break;
    case mdLaenge:
        passt = v > 0;
        aktuell = Haus.GetGebaeudelaenge();
        count = cAlle;
        break;
    case mdHoehe:
        passt = v > 0 && Haus.IsDachHochGenugForHoehe(v);
        aktuell = Haus.GetGebaeudehoehe();
        break;
    case mdUeberhangOrt:
        aktuell = Haus.GetUeberhangOrt();
        count = cAlle;
        break;
    case mdUeberhangFirst: aktuell = Haus.GetUeberhangFirst(); break;
    case mdUeberhangTraufe:
        passt = Haus.IsDachHochGenugForUeberhangTraufe(v);
        aktuell = Haus.GetUeberhangTraufe();
        break;
    // The overhang counts at both ends: with 500 mm each, 1000 is refused and 1001 passes. On
    // dtWalmdach_Giebelseite the eaves overhang lies at these ends, otherwise the verge overhang.
    case mdDachflaechenlaenge:
        // The building under the roof face keeps a length.
        passt = v > 2
                        * (Haus.GetDachtyp() == dtWalmdach_Giebelseite ? Haus.GetUeberhangTraufe()
                                                                       : Haus.GetUeberhangOrt());
        aktuell = Haus.GetDachflaechenlaenge();
        count = cAlle;
        break;
    // Margins and mdNone leave here, so the default branch of the second switch can only mean
    // mdDachflaechenlaenge.
    default: return crUnchanged;
    }
    // The check comes first: an unchanged value that no longer fits is still refused.
    if (!passt)
        return crRefused;
    // Confirm comes last, so the planner is not asked about a value that is refused or already
    // held.
    if (Same(aktuell, v) || (Confirm && !Confirm()))
        return crUnchanged;

    switch (Dimension) {
    case mdBreite:
        Haus.SetGebaeudebreite(v);
        Refresh.push_back({heBreite, Haus.GetOrtganglaenge() / 1000.0});
        break;
    case mdLaenge:
        Haus.SetGebaeudelaenge(v);
        Refresh.push_back({heLaenge, Haus.GetDachflaechenlaenge() / 1000.0});
        break;
    case mdHoehe:
        Haus.SetGebaeudehoehe(v);
        Refresh.push_back({heHoehe, ValueM});
        break;
    case mdUeberhangOrt:
        Haus.SetUeberhangOrt(v);
        Refresh.push_back({heUEOrt, ValueM});
        // The verge overhang also alters the roof face length, so that edit is read back from the
        // house after the write.
        Refresh.push_back({heLaenge, Haus.GetDachflaechenlaenge() / 1000.0});
        break;
    case mdUeberhangFirst:
        Haus.SetUeberhangFirst(v);
        Refresh.push_back({heUEFirst, ValueM});
        break;
    case mdUeberhangTraufe:
        Haus.SetUeberhangTraufe(v);
        Refresh.push_back({heUETraufe, ValueM});
        Refresh.push_back({heBreite, Haus.GetOrtganglaenge() / 1000.0});
        break;
    default:
        Haus.SetDachflaechenlaenge(v);
        Refresh.push_back({heLaenge, ValueM});
        break;
    }
    RefreshCount(count, Haus, Refresh);
    return crWritten;
}
