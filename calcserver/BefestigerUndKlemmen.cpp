/*
 * Counts roof fasteners, cross connectors and clamps along the planned rails and turns the counts
 * into rows of the bill. AddBefestigerAndKlemmen sums the positions of all rails first, then hands
 * each count to a helper that looks up the articles and writes through one shared TZeilen. Sets of
 * hooks, bolts and clamps are used up before single articles. A main article that cannot be found
 * leaves a placeholder row, a missing screw, nut or bracket leaves none. The positions must
 * already be thinned by PrepareKonfiguration, or removed ones would be billed.
 */
#include "BefestigerUndKlemmen.h"

#include "CallBudget.h"
#include "StuecklistenZeilen.h"

#include <cmath>

namespace Materialbestimmung {
namespace {
// Ends in a space because an item number is appended to it; MitModulklemmen is used as it stands.
const QString MitSchraube = QStringLiteral("zur Verwendung mit Schraube ");
const QString MitModulklemmen = QStringLiteral("zur Verwendung mit Modulklemmen");

// Holds references to the caller's configuration and catalogues, so it must not outlive the
// AddBefestigerAndKlemmen call that builds it.
struct TZeilen
{
    const TPlanungsParameterList& K;
    const TNuts& Nuts;
    const TBrackets& Brackets;
    int Language;

    void Zeile(const TCustomArtikel& A, std::int32_t Anzahl, std::int32_t Prio,
               const QString& Verwendung) const
    {
        ArtikelZeile(K, A, Anzahl, Prio, Verwendung, Language);
    }
    // The bracket of the number, and with MitMutter the nut that bracket names.
    void Bracket(const QString& Nummer, std::int32_t Anzahl, const QString& Verwendung, bool MitMutter) const
    {
        const TBracket bracket(ArtikelMitNummer(Brackets, Nummer));
        if (!bracket)
            return;
        Zeile(bracket, Anzahl, prZubehoer, Verwendung);
        if (MitMutter)
            Mutter(bracket.GetNutItemNo(), Anzahl, MitSchraube + bracket.GetItemNo());
    }
    // A number without a match in the catalogue adds neither a row nor a placeholder.
    void Mutter(const QString& Nummer, std::int32_t Anzahl, const QString& Verwendung) const
    {
        if (TUniversalObject* mutter = ArtikelMitNummer(Nuts, Nummer))
            Zeile(TNut(mutter), Anzahl, prZubehoer, Verwendung);
    }
};

// The first single article of the rail's mounting system.
template <class TListe> TUniversalObject* Einzelartikel(const TListe& Liste, TMontageSystem System)
{
    // List order decides between several matches. A null result reaches Klemmen as an empty
    // article and ends there in a placeholder.
    for (TUniversalObject* artikel : Liste) {
        const TCustomArtikel a(artikel);
        if (a.GetTypeOfArticle() == toaEinzelartikel && a.GetMontageSystem() == System)
            return artikel;
    }
    return nullptr;
}

// Rows for the sets of the article (walked from the last to the first); answers what is left.
std::int32_t Saetze(const TZeilen& Z, const TUniversalList& Liste, const QString& Basis, std::int32_t Anzahl,
                    std::int32_t Prio)
{
    // Greedy: a matching set takes as many whole packages as fit, then the next one sees the
    // remainder. For 130 pieces, a set of 50 at the end of the list and one of 20 before it give 2
    // x 50 and 1 x 20, and 10 are returned. With the two swapped, 6 x 20 would go first and the
    // set of 50 would get nothing.
    for (int i = Liste.Count() - 1; i >= 0; --i) {
        const TCustomArtikel satz(Liste.GetItem(i));
        const std::int32_t stueck = satz.GetNumberOfPiecesInPackage();
        // A set without a piece count cannot take any fastener.
        if (satz.GetTypeOfArticle() != toaSet || satz.GetBaseArticle() != Basis || stueck <= 0)
            continue;
        const std::int32_t k = Anzahl / stueck;
        if (k <= 0)
            continue;
        Z.Zeile(satz, k, Prio, QString());
        Anzahl -= k * stueck;
    }
    return Anzahl;
}

void Kreuzverbinder(const TZeilen& Z, const TXStones& XStones, TMontageSystem System, std::int32_t X)
{
    for (int i = XStones.Count() - 1; i >= 0 && X > 0; --i) {
        const TXStone stein = XStones.getItem(i);
        if (stein.GetMontageSystem() != System)
            continue;
        const QString verwendung = QStringLiteral("zur Verwendung mit Kreuzverbinder ") + stein.GetItemNo();
        Z.Zeile(stein, X, prVerbinder, QString());
        Z.Bracket(stein.GetBracketItemNo(), X, verwendung, true);
        // Two of the second bracket go with each connector: 12 connectors need 24.
        Z.Bracket(stein.GetBracket2ItemNo(), 2 * X, verwendung, true);
        // The first match from the end of the list takes the whole count. Setting X to 0 both ends
        // the loop and holds back the placeholder below.
        X = 0;
    }
    if (X > 0)
        Platzhalter(Z.K, QStringLiteral("Kreuzverbinder"), X, prVerbinder);
}

void Haken(const TZeilen& Z, const TRoofHook& H, const TRoofHooks& RoofHooks, const TWoodScrews& WoodScrews,
           std::int32_t F)
{
    // Only hooks left over from the sets get screws and brackets: 47 hooks with a set of 20 make 2
    // sets, and just the other 7 reach the rows below.
    F = Saetze(Z, RoofHooks, H.GetItemNo(), F, prBefestiger);
    if (F <= 0)
        return;
    Z.Zeile(H, F, prBefestiger, QString());
    const QString mitHaken = QStringLiteral("zur Verwendung mit Haken ") + H.GetItemNo();
    if (TUniversalObject* schraube = ArtikelMitNummer(WoodScrews, H.GetScrewItemNo())) {
        // Here the quantity is one per 200 hooks begun: 200 hooks give 1, 201 give 1.005 and so 2.
        // The other branch multiplies the hook's own screw count by the number of hooks.
        if (H.GetUseWithBlechschiene())
            Z.Zeile(TWoodScrew(schraube), static_cast<std::int32_t>(std::ceil(F * 50.0 / 10000.0)),
                    prZubehoer,
                    QStringLiteral("zur Verwendung mit ") + Z.K.GetSchienenTyp<TBaseRail>().GetRailName());
        else
            Z.Zeile(TWoodScrew(schraube), H.GetNoOfScrewsForRafterRoofbeamFastening() * F, prZubehoer,
                    mitHaken);
    }
    Z.Bracket(H.GetBracketItemNo(), F, mitHaken, true);
}

void Bolts(const TZeilen& Z, const THangerBolt& B, const THangerBolts& HangerBolts, std::int32_t F)
{
    F = Saetze(Z, HangerBolts, B.GetItemNo(), F, prBefestiger);
    if (F <= 0)
        return;
    Z.Zeile(B, F, prBefestiger, QString());
    // Inserted directly with an empty item number, as no catalogue article is looked up for it;
    // one for each bolt the sets did not cover.
    Z.K.GetStueckListe().Insert(QString(), QStringLiteral("Kalotte oder Schirmdichtung"), F, 1, 0.0, 0.0,
                                prBefestiger, QStringLiteral("zur Verwendung mit ") + B.GetItemNo());
    const QString mitBefestiger = QStringLiteral("zur Verwendung mit Befestiger ") + B.GetItemNo();
    Z.Bracket(B.GetBracketItemNo(), F, mitBefestiger, false);
    Z.Bracket(B.GetBracketItemNo2(), F, mitBefestiger, true);
}

// Screws, nuts (and for end clamps of landscape modules a bracket) for all clamps, then the sets.
void Klemmen(const TZeilen& Z, const TKlemmenArtikel& E, const TUniversalList& Liste,
             const TClampScrews& ClampScrews, std::int32_t Anzahl, bool MitBracket,
             const QString& Platzhaltertext)
{
    if (!E) {
        Platzhalter(Z.K, Platzhaltertext, Anzahl, prKlemme);
        return;
    }
    // Screws, nuts and brackets are counted on the full number of clamps, so these steps must stay
    // ahead of Saetze, which lowers Anzahl. 25 clamps with a set of 10 give 25 screws, but 2 sets
    // and 5 single clamps.
    if (TUniversalObject* gefunden = ArtikelMitNummer(ClampScrews, E.GetScrewItemNo())) {
        const TClampScrew schraube(gefunden);
        Z.Zeile(schraube, Anzahl, prZubehoer, MitModulklemmen);
        Z.Mutter(schraube.GetNutItemNo(), Anzahl, MitSchraube + schraube.GetItemNo());
    }
    Z.Mutter(E.GetNutItemNo(), Anzahl, MitModulklemmen);
    // One bracket per two end clamps, rounded up: 5 clamps give (5 + 1) / 2 = 3.
    if (MitBracket && Z.K.GetModulausrichtung() == marHorizontal)
        Z.Bracket(E.GetBracketItemNo(), (Anzahl + 1) / 2, QString(), false);
    Anzahl = Saetze(Z, Liste, E.GetItemNo(), Anzahl, prKlemme);
    if (Anzahl > 0)
        Z.Zeile(E, Anzahl, prKlemme, QString());
}
} // namespace

void AddBefestigerAndKlemmen(const TPlanungsParameterList& Konfiguration, const TModuleEndClamps& EndClamps,
                             const TModuleClamps& Clamps, const TClampScrews& ClampScrews,
                             const TXStones& XStones, const TNuts& Nuts, const TBrackets& Brackets,
                             const TWoodScrews& WoodScrews, const TRoofHooks& RoofHooks,
                             const THangerBolts& HangerBolts, double /*Dachneigung*/, int Language)
{
    const TZeilen Z{Konfiguration, Nuts, Brackets, Language};
    const TBaseRail schiene = Konfiguration.GetSchienenTyp<TBaseRail>();
    const TMontageSystem system = schiene.GetMontageSystem();
    const TKlemmenArtikel E(Einzelartikel(EndClamps, system));
    const TKlemmenArtikel K(Einzelartikel(Clamps, system));
    const TModulAusrichtung ausrichtung = Konfiguration.GetModulausrichtung();
    const bool mitModulklemmen = ausrichtung == marVertikal || ausrichtung == marHorizontal;

    std::int32_t F = 0;
    std::int32_t X = 0;
    std::int32_t R = 0;
    std::int32_t Q = 0;
    const TSchienen kreuz = Konfiguration.GetKreuzSchienen();
    const bool mitKreuzschienen = kreuz && kreuz.Count() > 0;
    // With cross rails the roof fasteners are counted on them, and the positions on the module
    // rails count as connectors instead. 2 cross rails with 6 positions each give F = 12; 3 module
    // rails with 4 positions each and one connector per position give X = 12. Without cross rails
    // the module rails feed F and X stays 0.
    if (mitKreuzschienen)
        for (int i = 0; i < kreuz.Count(); ++i)
            F += kreuz.getSchiene(i).GetBefestigerKoords().Count();
    const TSchienen schienen = Konfiguration.GetSchienen();
    for (int i = 0; schienen && i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene s = schienen.getSchiene(i);
        if (mitKreuzschienen)
            X += s.GetBefestigerKoords().Count() * schiene.GetNoOfXStones();
        else
            F += s.GetBefestigerKoords().Count();
        R += s.GetModuleEndClampKoords().Count();
        if (mitModulklemmen)
            Q += s.GetModuleClampKoords().Count();
    }

    Kreuzverbinder(Z, XStones, system, X);
    const TRoofHook H = Konfiguration.GetRoofHookTyp<TRoofHook>();
    const THangerBolt B = Konfiguration.GetHangerboltTyp<THangerBolt>();
    // A hook takes precedence if the configuration names both a hook and a bolt.
    if (H)
        Haken(Z, H, RoofHooks, WoodScrews, F);
    else if (B)
        Bolts(Z, B, HangerBolts, F);
    else
        Platzhalter(Konfiguration, QStringLiteral("Roofhook"), F, prBefestiger);
    Klemmen(Z, E, EndClamps, ClampScrews, R, true, QStringLiteral("Modulendhalter"));
    Klemmen(Z, K, Clamps, ClampScrews, Q, false, QStringLiteral("Modulhalter"));
}

} // namespace Materialbestimmung
