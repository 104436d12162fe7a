/*
 * Checks the rails of a configuration against the roof zones they cross and deletes fastener
 * positions the zones do not need. CheckBereicheAndBefestiger resets the zones, records the
 * overhang at both ends of each rail, then thins the positions of the rails that carry the roof
 * fasteners. Results are left in the zones as lengths and valid flags, and any violation also
 * makes the whole configuration invalid. The reset has to come first, because overhangs are
 * gathered as maxima and the used marks are only ever set afterwards.
 */
#include "BereicheUndBefestiger.h"

#include "CallBudget.h"
#include "Materialbestimmung.h"

#include <cmath>

namespace Materialbestimmung {
namespace {
// Drops the fraction towards zero for the zone lookup: 1234.9 becomes 1234 and -0.9 becomes 0.
QPoint Ganzzahlig(const TPoint3D& P)
{
    return QPoint(static_cast<int>(std::trunc(P.x)), static_cast<int>(std::trunc(P.y)));
}

void KragarmEnde(const TPlanungsParameterList& Konfiguration, const TPoint3D& Ende, double c, bool Kreuz)
{
    // An end outside all zones is ignored: it is neither recorded nor checked.
    const TKonfBereich Z = GetBereichForPoint(Ganzzahlig(Ende), Konfiguration);
    if (!Z)
        return;
    Z.SetIsBereichUsed(true);
    if (Kreuz) {
        Z.SetCurrentKragArmXLaenge(std::max(Z.GetCurrentKragArmXLaenge(), c / 1000.0));
        if (Z.GetMaxKragArmXRail() * 1000.0 < c) {
            Z.SetKragarmXValid(false);
            Konfiguration.SetValidState(vsInvalid);
        }
    } else {
        Z.SetCurrentKragArmlaenge(std::max(Z.GetCurrentKragArmlaenge(), c / 1000.0));
        // The zone keeps lengths in a unit 1000 times that of c. With c = 450 and a limit of 0.4,
        // 400 < 450 marks the zone and the configuration invalid; an overhang equal to the limit
        // passes.
        if (Z.GetMaxKragArmRail() * 1000.0 < c) {
            Z.SetKragarmValid(false);
            Konfiguration.SetValidState(vsInvalid);
        }
    }
}

void Kragarme(const TPlanungsParameterList& Konfiguration, const TSchienen& Schienen, bool Kreuz)
{
    if (!Schienen)
        return;
    for (int i = 0; i < Schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene s = Schienen.getSchiene(i);
        KragarmEnde(Konfiguration, s.GetSchienenKoords().GetP1(), s.GetKragArmLinks(), Kreuz);
        KragarmEnde(Konfiguration, s.GetSchienenKoords().GetP2(), s.GetKragArmRechts(), Kreuz);
    }
}

// The admissible step at a fastener position: the smallest of the zone's three spacings.
std::int32_t Schritt(const TPlanungsParameterList& Konfiguration, const TKoord& Position)
{
    const TKonfBereich Z = GetBereichForPoint(Ganzzahlig(Position.GetP1()), Konfiguration);
    if (!Z)
        return 0;
    Z.SetIsBereichUsed(true);
    const std::int32_t haken = Z.GetHakenAbstand_ltHaken();
    const std::int32_t schiene = Z.GetHakenAbstand_ltSchiene();
    const std::int32_t durchbiegung = Z.GetHakenAbstand_ltDurchbiegung();
    // Each zero spacing gets its own flag, so the zone shows which of the three checks failed. The
    // minimum returned is then 0 as well, which makes Ausduennen stop.
    if (haken == 0)
        Z.SetBefestigerValid(false);
    if (schiene == 0)
        Z.SetSchieneValid(false);
    if (durchbiegung == 0)
        Z.SetDurchbiegungValid(false);
    if (haken == 0 || schiene == 0 || durchbiegung == 0)
        Konfiguration.SetValidState(vsInvalid);
    return std::min({haken, schiene, durchbiegung});
}

// Removes the positions first .. last (inclusive) of the list.
void Entferne(TUniversalList& Liste, int Erste, int Letzte)
{
    // Back to front, so that a deletion does not shift the indices still to be deleted. An empty
    // range, with Letzte below Erste, does nothing.
    for (int k = Letzte; k >= Erste; --k)
        Liste.Delete(k);
}

// Keeps one position in the middle of i .. j and nothing else between them.
void MitteBehalten(TUniversalList& Liste, int i, int j)
{
    const int o = i + (j - i) / 2;
    // The upper part goes first so that o stays valid. For i = 4 and j = 9, o is 6: 7 and 8 are
    // deleted, then 5.
    Entferne(Liste, o + 1, j - 1);
    Entferne(Liste, i + 1, o - 1);
}
} // namespace

void Ausduennen(const TPlanungsParameterList& Konfiguration, const THakenKoords& Positionen,
                bool SchienenModus)
{
    TUniversalList* liste = Positionen.List();
    if (!liste)
        return;
    int i = 0;
    int j = liste->Count() - 1;
    const auto gueltig = [&] {
        const TValidState zustand = Konfiguration.GetValidState();
        return zustand == vsAttention || zustand == vsValid;
    };
    // Works inwards from both ends; i and j are the innermost positions settled so far, and steps
    // are counted in list positions, not in lengths. The zones are asked again on each pass, as i
    // or j may have entered another one.
    while (i < j && (SchienenModus || gueltig())) {
        const std::int32_t C = Schritt(Konfiguration, Positionen.getHakenKoord(i));
        const std::int32_t M = Schritt(Konfiguration, Positionen.getHakenKoord(j));
        if (C == 0 || M == 0)
            return;
        // A step of 1 means the neighbour is needed too, so the end moves on without deleting.
        if (M == 1) {
            --j;
            continue;
        }
        if (C == 1) {
            ++i;
            continue;
        }
        if (M <= C) {
            // The end with the smaller step advances while at least two of its steps fit. With i =
            // 0, j = 10 and M = 3, positions 8 and 9 go and j becomes 7.
            if ((j - i) / M > 1) {
                Entferne(*liste, j - M + 1, j - 1);
                j -= M;
                continue;
            }
        } else if ((j - i) / C > 1) {
            // The same from the front, where deleting also shifts j. With i = 0, j = 10 and C = 3,
            // positions 1 and 2 go, j becomes 8 and i = 1 is the former position 3.
            Entferne(*liste, i + 1, i + C - 1);
            j -= C - 1;
            ++i;
            continue;
        }
        if (SchienenModus && j - i == C)
            Entferne(*liste, i + 1, j - 1);
        else
            MitteBehalten(*liste, i, j);
        return;
    }
}

void CheckBereicheAndBefestiger(const TPlanungsParameterList& Konfiguration)
{
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich Z = zonen.getBereich(i);
        Z.SetIsBereichUsed(false);
        Z.SetCurrentKragArmlaenge(0);
        Z.SetCurrentKragArmXLaenge(0);
        Z.SetKragarmValid(true);
        Z.SetKragarmXValid(true);
    }
    Kragarme(Konfiguration, Konfiguration.GetKreuzSchienen(), true);
    Kragarme(Konfiguration, Konfiguration.GetSchienen(), false);
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich Z = zonen.getBereich(i);
        // No overhang was recorded in this zone, so a utilisation left from before must not
        // remain.
        if (std::abs(Z.GetCurrentKragArmlaenge()) <= 1e-12)
            Z.SetSchienenAuslastungKragArm(0);
        if (std::abs(Z.GetCurrentKragArmXLaenge()) <= 1e-12)
            Z.SetKreuzSchienenAuslastungKragArm(0);
    }
    const bool schienenModus = Konfiguration.GetAbstandKreuzSchienen() < 1;
    const TSchienen schienen = schienenModus ? Konfiguration.GetSchienen() : Konfiguration.GetKreuzSchienen();
    if (!schienen)
        return;
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const THakenKoords positionen = schienen.getSchiene(i).GetBefestigerKoords();
        // In rail mode even two positions are passed on, since Schritt also marks zones as used
        // and checks their spacings.
        if (schienenModus || positionen.Count() > 2)
            Ausduennen(Konfiguration, positionen, schienenModus);
    }
}

void PrepareKonfiguration(const TPlanungsParameterList& Konfiguration)
{
    CheckBereicheAndBefestiger(Konfiguration);
}

} // namespace Materialbestimmung
