/*
 * Holds the planning's three rail joiners to a slow reference and to fixed figures for a large
 * field. Two record sets are built from one seed; one goes through the joiner under test, the
 * other through the pairwise scan, and the images of both must be equal afterwards. A second test
 * compares laying only the surviving cross rails with laying all pieces and joining them. The last
 * two tests create all materials for a field of 800 modules and compare counts, lengths and
 * coordinate sums. Rail objects act as handles on the records, so a change made through one shows
 * up in the list.
 */
#include "LayoutAusbau.h"
#include "Materialbestimmung.h"
#include "ModelTestSupport.h"

#include <algorithm>
#include <random>

// The rail joiner works on copies of the rails' end points and removes absorbed rails in one pass.
// These tests hold it to the plain pairwise scan over the records (kept here as the reference) on
// random rail sets, and pin a whole run over a large field.

namespace {

// --- The plain pairwise scan: every pair test reads both rails from their records ---

enum TArt : std::uint8_t
{
    // The value selects the joiner. Module rails have a list of their own, while both cross
    // joiners work on the same cross-rail list and differ in the direction in which they join.
    Modulschienen,
    KreuzHorizontal,
    KreuzVertikal,
};

// Inclusive tolerance for touching ends and shared lines: 100 and 100.05 count as equal, 100 and
// 100.2 do not. It is not transitive, so the result for a chain of near values can depend on the
// order of the scan.
bool Gleich(double A, double B)
{
    return std::fabs(A - B) <= 0.1;
}

// Rounds to a whole number, so 2982.68 gives 2983; halves go to the even neighbour in the default
// rounding mode. The clamp comes before the cast because casting a double outside the int32 range
// is undefined.
std::int32_t Sortwert(double Value)
{
    return static_cast<std::int32_t>(std::clamp<double>(std::nearbyint(Value), INT32_MIN, INT32_MAX));
}

class TReferenz
{
public:
    // Keeps references to the planning and the house, so both must outlive the object. The test
    // builds it as a temporary and calls Run at once.
    TReferenz(const TPlanungsParameterList& Planung, const THausParameterList& Haus, TArt Art)
        : FPlanung(Planung)
        , FHaus(Haus)
        , FArt(Art)
    {}

    // The joint pass starts after the touching pass has gone over the whole list, so it meets
    // rails that are already lengthened. It needs the statics flag; the horizontal cross joiner
    // then needs nothing else, the other two also need joints or corridors switched on.
    void Run(const TSchienen& Liste, bool Statik) const
    {
        Scan(Liste, [this](const TSchiene& A, const TSchiene& B) { return Beruehrend(A, B); });
        const bool fugen = FPlanung.GetUseDehnungsfuge() || FPlanung.GetUseWartungsgang();
        if (Statik && (FArt == KreuzHorizontal || fugen))
            Scan(Liste, [this](const TSchiene& A, const TSchiene& B) { return UeberFuge(A, B); });
    }

private:
    // Each rail A is tested against the whole list, including the rails before it, and absorbs
    // every B that the rule accepts. The rule itself moves A's ends in the record, so the next B
    // is compared with the grown rail. A rail passed over earlier in the same inner loop is not
    // tried again for this A.
    template <class Regel> void Scan(const TSchienen& Liste, const Regel& Verbinde) const
    {
        TUniversalList* rails = Liste->ChildList();
        if (!rails)
            return;
        for (int i = 0; i < rails->Count(); ++i) {
            const TSchiene A(rails->GetItem(i));
            for (int j = 0; j < rails->Count();) {
                const TSchiene B(rails->GetItem(j));
                // Testing j == i first keeps a rail from being offered to itself. The index moves
                // on only when the pair does not join.
                if (j == i || !Verbinde(A, B)) {
                    ++j;
                    continue;
                }
                // Gaps and clamps have to be copied while B still exists, so this comes before the
                // delete.
                const TLueckenKoords quelle = B.GetDehnungslueckenKoords();
                const TLueckenKoords ziel = A.GetDehnungslueckenKoords();
                for (int k = 0; k < quelle.Count(); ++k)
                    ziel.Insert(quelle.getLueckenKoord(k).GetP1(), quelle.getLueckenKoord(k)->GetSortOrder());
                FPlanung.UebertrageClampKoords(A, B);
                // The rail behind B slides into slot j, so j stays. If B stood before A, A has
                // moved down as well and i must follow: with A at 3 and B at 1, A is found at 2
                // afterwards.
                rails->Delete(j);
                if (j < i)
                    --i;
            }
        }
    }

    // Returns true when B touches or overlaps A on the same line; A's ends in the record are then
    // already stretched over B. The four points are copies taken beforehand, so the setters do not
    // disturb the comparisons. Only A is asked for its direction, B has to fit by its coordinates.
    bool Beruehrend(const TSchiene& A, const TSchiene& B) const
    {
        const TKoord ka = A.GetSchienenKoords();
        const TPoint3D a1 = ka.GetP1();
        const TPoint3D a2 = ka.GetP2();
        const TPoint3D b1 = B.GetSchienenKoords().GetP1();
        const TPoint3D b2 = B.GetSchienenKoords().GetP2();
        if (FArt == KreuzHorizontal || (FArt == Modulschienen && A.IsHorizontal())) {
            if (!Gleich(a1.y, b1.y) || !Gleich(a1.z, b1.z))
                return false;
            // Relies on P1 being the end with the smaller x. Touching comes first because ends
            // such as 3065 and 3065.05 leave a tiny space that the overlap branches would not
            // accept.
            if (Gleich(a2.x, b1.x))
                ka.SetP2(b2);
            else if (Gleich(a1.x, b2.x))
                ka.SetP1(b1);
            else if (a1.x < b1.x && b1.x < a2.x) {
                // A nested B counts as joined but leaves A's end alone: A from 0 to 6000 absorbs B
                // from 2000 to 4000 and keeps its length.
                if (b2.x > a2.x)
                    ka.SetP2(b2);
            } else if (b1.x < a1.x && a1.x < b2.x) {
                // B begins first, so A takes its start, and its end too if B reaches further: A
                // from 2000 to 4000 and B from 0 to 6000 give 0 to 6000.
                ka.SetP1(b1);
                if (b2.x > a2.x)
                    ka.SetP2(b2);
            } else
                return false;
            return true;
        }
        // Vertical rails run from the larger y at P1 to the smaller at P2, so the comparisons are
        // mirrored. Touching ends must also agree in z, while the overlap branches go by y alone.
        if (!Gleich(a1.x, b1.x))
            return false;
        if (Gleich(a2.y, b1.y) && Gleich(a2.z, b1.z))
            ka.SetP2(b2);
        else if (Gleich(a1.y, b2.y) && Gleich(a1.z, b2.z))
            ka.SetP1(b1);
        else if (a2.y < b1.y && b1.y < a1.y) {
            if (b2.y < a2.y)
                ka.SetP2(b2);
        } else if (b2.y < a1.y && a1.y < b1.y) {
            ka.SetP1(b1);
            if (b2.y < a2.y)
                ka.SetP2(b2);
        } else
            return false;
        return true;
    }

    // Joins two rails that IsAdjacent accepts as neighbours across a joint, and records the joint
    // on A. The case number in fuge says where B lies: 1 before and 2 after A along x, 3 after and
    // 4 before A down the slope. With 0 both rails keep their ends.
    bool UeberFuge(const TSchiene& A, const TSchiene& B) const
    {
        const TKoord ka = A.GetSchienenKoords();
        const TPoint3D a1 = ka.GetP1();
        const TPoint3D a2 = ka.GetP2();
        const TPoint3D b1 = B.GetSchienenKoords().GetP1();
        const TPoint3D b2 = B.GetSchienenKoords().GetP2();
        const double w = FPlanung.GetDachWinkel(FHaus);
        const double neigung = FHaus.GetDachneigung();
        const auto bVorA = [&](bool Gedreht, double Winkel) {
            return Materialbestimmung::IsAdjacent(b1, b2, a1, a2, Gedreht, Winkel);
        };
        const auto aVorB = [&](bool Gedreht, double Winkel) {
            return Materialbestimmung::IsAdjacent(a1, a2, b1, b2, Gedreht, Winkel);
        };
        int fuge = 0;
        const bool gedreht = A.Schienenausrichtung() == sarVertikal;
        // Horizontal module rails ask for B before A first, the others for A before B, which
        // settles the case should both hold. Module rails are tested with the slope of the house,
        // cross rails with the angle the planning returns.
        switch (FArt) {
        case Modulschienen:
            if (A.IsHorizontal())
                fuge = bVorA(false, neigung) ? 1 : (aVorB(false, neigung) ? 2 : 0);
            else
                fuge = aVorB(true, neigung) ? 3 : (bVorA(true, neigung) ? 4 : 0);
            break;
        case KreuzHorizontal: fuge = aVorB(gedreht, w) ? 2 : (bVorA(gedreht, w) ? 1 : 0); break;
        case KreuzVertikal: fuge = aVorB(gedreht, w) ? 3 : (bVorA(gedreht, w) ? 4 : 0); break;
        }
        // The corridor width wins as soon as corridors are in use, even with joints switched on
        // too. With neither, which the horizontal cross joiner allows, the joint width applies.
        const double E = FPlanung.GetUseWartungsgang() ? FPlanung.GetWartungsgangBreite()
                                                       : FPlanung.GetDehnungsfugeBreite();
        const TLueckenKoords luecken = A.GetDehnungslueckenKoords();
        switch (fuge) {
        case 1:
            // The gap is recorded where the later rail starts, one width past B's end: B ending at
            // 3065 and a width of 20 give 3085.
            ka.SetP1(b1);
            luecken.Insert({b2.x + E, b2.y, b2.z}, Sortwert(b2.x + E));
            return true;
        case 2:
            ka.SetP2(b2);
            // Here B is the later rail, so its own start is the gap point and no width has to be
            // added.
            luecken.Insert(b1, Sortwert(b1.x));
            return true;
        case 3:
            ka.SetP2(b2);
            luecken.Insert(b1, Sortwert(b1.y));
            return true;
        case 4: {
            ka.SetP1(b1);
            // The width lies along the slope and is split into y and z. At 30° a width of 20 takes
            // 17.32 off y and 10 off z, so a B ending at y 3000 gives 2982.68 and the sort value
            // 2983.
            const TPoint3D p{b2.x, b2.y - E * std::cos(w * kGrad), b2.z - E * std::sin(w * kGrad)};
            luecken.Insert(p, Sortwert(p.y));
            return true;
        }
        default: return false;
        }
    }

    const TPlanungsParameterList& FPlanung;
    const THausParameterList& FHaus;
    TArt FArt;
};

// --- Random rail sets ---

struct TFall
{
    // Statik is the flag handed to the joiner, Neigung the roof slope in degrees.
    TArt Art;
    bool Statik;
    int Fuge; // 0 none, 1 expansion joints of 20, 2 maintenance corridors of 10
    double Neigung;
};

// A planning with rails on a few lines (some a hair apart, ends on a 5 mm grid so they touch,
// overlap, nest or stop short across a joint), a few stray short rails, and clamps, end clamps and
// gaps on some of them. The same seed builds the same records.
class TZufallsDach
{
public:
    // All variation comes from FRng, so two objects with equal arguments make the same draws. An
    // added or moved draw changes the rails that follow it.
    TZufallsDach(const TFall& Fall, std::uint32_t Seed)
        : FRng(Seed)
    {
        SetStartwerte(haus);
        haus.SetDachneigung(Fall.Neigung);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        if (Fall.Fuge == 1) {
            planung.SetUseDehnungsfuge(true);
            planung.SetDehnungsfugeBreite(20);
        } else if (Fall.Fuge == 2) {
            planung.SetUseWartungsgang(true);
            planung.SetWartungsgangBreite(10);
        }
        const TSchienen liste = Liste(Fall.Art);
        const double c = std::cos(Fall.Neigung * kGrad);
        const double s = std::sin(Fall.Neigung * kGrad);
        // Seeds divisible by 7 may get up to 100 rails, the others up to 40. The lower bound of
        // two makes at least one pair.
        const int anzahl = Zahl(2, Seed % 7 == 0 ? 100 : 40);
        // Half of the rails continue the last one of their kind, touching or stopping short.
        const double fugen[] = {0, 10, 15, 20, 25};
        // -1 stands for no rail of this kind yet. Real positions begin at 0, so the first rail
        // draws a free start even when weiter is set.
        double xLetzte = -1;
        double sLetzte = -1;
        for (int k = 0; k < anzahl; ++k) {
            // On average half of the rails lie along x, four in ten run up the slope and one in
            // ten is a stray.
            const int art = Zahl(0, 9);
            const bool weiter = Zahl(0, 1) == 0;
            TPoint3D p1;
            TPoint3D p2;
            if (art < 5) {
                // 100 and 100.05 are one line within the tolerance of 0.1; 100.2 lies close by but
                // is a line of its own.
                const double ys[] = {100, 100.05, 900, 100.2};
                const double y = ys[Zahl(0, 3)];
                // A continuing rail starts 0, 10, 15, 20 or 25 past the last one: 0 touches, 10
                // and 20 equal the corridor and joint widths set above, 15 and 25 equal neither.
                const double x1 = weiter && xLetzte >= 0
                                      ? xLetzte + fugen[Zahl(0, 4)]
                                      : Zahl(0, 400) * 5.0 + (Zahl(0, 4) == 0 ? 0.05 : 0.0);
                xLetzte = x1 + Zahl(1, 200) * 5.0;
                p1 = {x1, y, 50};
                p2 = {xLetzte, y, 50};
            } else if (art < 9) {
                const double xs[] = {500, 500.05, 800, 500.3};
                const double x = xs[Zahl(0, 3)];
                // These positions are distances down the slope, so a space of 20 is measured along
                // the roof. At 30° a distance of 100 becomes y 4913.4 and z 0.
                const double s1 = weiter && sLetzte >= 0 ? sLetzte + fugen[Zahl(0, 4)] : Zahl(0, 400) * 5.0;
                sLetzte = s1 + Zahl(1, 200) * 5.0;
                p1 = {x, 5000 - s1 * c, 50 - s1 * s};
                p2 = {x, 5000 - sLetzte * c, 50 - sLetzte * s};
            } else {
                // Both steps can be 0, so rails without length occur, and slanting ones when
                // neither is.
                p1 = {Zahl(0, 100) * 10.0, Zahl(0, 100) * 10.0, 50};
                p2 = {p1.x + Zahl(0, 3) * 10.0, p1.y + Zahl(0, 3) * 10.0, 50};
            }
            // A quarter of the rails are handed to Insert with their ends exchanged, so the sets
            // do not depend on ordered input.
            if (Zahl(0, 3) == 0)
                std::swap(p1, p2);
            const TSchiene r = liste.Insert(p1, p2, false);
            if (Zahl(0, 2) == 0)
                r.GetModuleClampKoords().Insert({p1.x + 1, p1.y, p1.z});
            if (Zahl(0, 4) == 0)
                r.GetModuleEndClampKoords().Insert(p2, poRight);
            if (Zahl(0, 5) == 0)
                r.GetDehnungslueckenKoords().Insert({p1.x + 3, p1.y, p1.z}, Zahl(0, 1000));
            // A rail without its gap list: the joint rule creates it on the rail that absorbs.
            if (Zahl(0, 20) == 0)
                r->ChildList()->Delete(4);
        }
    }

    TSchienen Liste(TArt Art) const
    {
        return Art == Modulschienen ? planung.GetSchienen() : planung.GetKreuzSchienen();
    }

    // Must stay declared before haus and planung: members are initialised in the order of
    // declaration, and both are created from it.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();

private:
    // Both bounds can occur: Zahl(0, 9) takes the draw modulo 10. The sequence of mt19937 is fixed
    // by the standard, that of the std distributions is not, so a seed yields the same draws with
    // every standard library.
    int Zahl(int Von, int Bis)
    {
        return Von + static_cast<int>(FRng() % static_cast<std::uint32_t>(Bis - Von + 1));
    }

    std::mt19937 FRng;
};

// Counted without creating the gap list of a rail that has none.
int Luecken(const TSchienen& Liste)
{
    int n = 0;
    for (int i = 0; i < Liste.Count(); ++i) {
        const TUniversalObject* luecken = Liste.getSchiene(i)->ChildList()->SearchObjectByTypID(11003, true);
        n += luecken && luecken->ChildList() ? luecken->ChildList()->Count() : 0;
    }
    return n;
}

// Runs 3 joiners x 2 flags x 3 joint settings x 14 seeds, 252 cases. The first differing image
// ends the test, and the trace names its case.
TEST(VerbindenGrossTest, RandomRailSetsJoinAsThePlainPairwiseScan)
{
    int vorher = 0;
    int nachher = 0;
    int neueLuecken = 0;
    for (const TArt art : {Modulschienen, KreuzHorizontal, KreuzVertikal}) {
        for (const bool statik : {false, true}) {
            for (const int fuge : {0, 1, 2}) {
                for (std::uint32_t seed = 1; seed <= 14; ++seed) {
                    const TFall fall{art, statik, fuge, seed % 2 == 0 ? 30.0 : 0.0};
                    SCOPED_TRACE(::testing::Message() << "joiner " << static_cast<int>(art) << ", statics "
                                                      << statik << ", joint " << fuge << ", seed " << seed);
                    TZufallsDach dach(fall, seed);
                    TZufallsDach referenz(fall, seed);
                    // Equal images before the join make sure that a later difference comes from
                    // the joining.
                    ASSERT_EQ(dach.records.Image(), referenz.records.Image());
                    const TSchienen liste = dach.Liste(art);
                    vorher += liste.Count();
                    const int lueckenVorher = Luecken(liste);
                    switch (art) {
                    case Modulschienen: dach.planung.VerbindeSchienen(dach.haus, statik); break;
                    case KreuzHorizontal:
                        dach.planung.VerbindeKreuzSchienenHorizontal(dach.haus, statik);
                        break;
                    case KreuzVertikal: dach.planung.VerbindeKreuzSchienenVertikal(dach.haus, statik); break;
                    }
                    TReferenz(referenz.planung, referenz.haus, art).Run(referenz.Liste(art), statik);
                    ASSERT_EQ(dach.records.Image(), referenz.records.Image());
                    nachher += liste.Count();
                    // A touching join only hands gaps over to the surviving rail, so the sum grows
                    // through bridged joints.
                    neueLuecken += Luecken(liste) - lueckenVorher;
                }
            }
        }
    }
    // The sets are made to join often, across joints too.
    EXPECT_LT(nachher * 10, vorher * 8);
    EXPECT_GT(neueLuecken, 100);
}

// Cross-rail pieces laid only as the rails that survive their joining leave the records that
// laying every piece and joining them leaves: rails, ends, identities and joint gaps.
TEST(VerbindenGrossTest, PiecesLaidAsSurvivorsMatchLayingThemAll)
{
    int stuecke = 0;
    int schienen = 0;
    for (const bool statik : {false, true}) {
        for (const int fuge : {0, 1, 2}) {
            for (std::uint32_t seed = 1; seed <= 10; ++seed) {
                SCOPED_TRACE(::testing::Message()
                             << "statics " << statik << ", joint " << fuge << ", seed " << seed);
                const TFall fall{KreuzVertikal, statik, fuge, 30.0};
                TZufallsDach dach(fall, seed);
                TZufallsDach alle(fall, seed);
                // The random rails become the pieces of an empty collection.
                std::vector<std::pair<TPoint3D, TPoint3D>> teile;
                const TSchienen liste = dach.Liste(KreuzVertikal);
                // The ends have to be read before Clear removes the rails. Each piece takes the
                // recorded P2 as its start, and both ways of laying get the same pairs.
                for (int i = 0; i < liste.Count(); ++i)
                    teile.emplace_back(liste.getSchiene(i).GetSchienenKoords().GetP2(),
                                       liste.getSchiene(i).GetSchienenKoords().GetP1());
                liste.Clear();
                alle.Liste(KreuzVertikal).Clear();
                ASSERT_EQ(dach.records.Image(), alle.records.Image());

                ASSERT_TRUE(LayoutAusbau::LegeKreuzSchienenVertikal(dach.planung, dach.haus, teile, statik));
                LayoutAusbau::TSchienenFolge folge(alle.Liste(KreuzVertikal));
                for (const auto& [p1, p2] : teile)
                    folge.Insert(p1, p2, false);
                // Needs the same statics flag as the call above, because the flag decides whether
                // pieces join across joints.
                alle.planung.VerbindeKreuzSchienenVertikal(alle.haus, statik);
                ASSERT_EQ(dach.records.Image(), alle.records.Image());
                stuecke += static_cast<int>(teile.size());
                schienen += liste.Count();
            }
        }
    }
    // Fewer than 80 % of the pieces may survive, written in whole numbers: of 1000 pieces at most
    // 799. With fewer joins the comparison would say little.
    EXPECT_LT(schienen * 10, stuecke * 8);

    // A collection that holds rails already is left to the caller.
    TZufallsDach dach({KreuzVertikal, true, 1, 30.0}, 3);
    // The set holds at least two rails, so the call has to refuse; comparing images shows that it
    // does so without touching a record.
    const QByteArray vorher = dach.records.Image();
    EXPECT_FALSE(
        LayoutAusbau::LegeKreuzSchienenVertikal(dach.planung, dach.haus, {{{0, 0, 0}, {0, 100, 0}}}, true));
    EXPECT_EQ(dach.records.Image(), vorher);
}

// --- A whole run over a large field ---

// 20 rows of 40 portrait modules 1000 x 1700 on a gable roof of 30°, as bench/LayoutBench.cpp lays
// them. The figures below are those of the generator before the joiner worked on copies.
class GrossesFeldTest : public ::testing::Test
{
protected:
    void Baue(bool Zweilagig)
    {
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(30);
        haus.SetGebaeudelaenge(45000);
        haus.SetGebaeudebreite(80000);
        haus.SetGebaeudehoehe(30000);
        haus.SetUeberhangOrt(500);
        haus.SetUeberhangTraufe(500);
        haus.SetSparrenAbstand(800);
        haus.SetSparrenbreite(80);
        haus.SetPfettenAbstand(1200);
        haus.SetBefestigungsArt(Zweilagig ? baSparren : baPfetten);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        planung.SetZweilagig(Zweilagig);
        planung.SetKragArmeVerlaengern(true);
        planung.SetAbstandKreuzSchienen(-1);
        // 40 modules of 1000, 39 spaces of 20 and 60 more make 40840, laid half to each side of x
        // 0.
        const double breite = 40 * 1000.0 + 39 * 20.0 + 50 + 10;
        // The depth of 34010 along the slope is projected to about 29453.5, because y is measured
        // in plan.
        const double tiefe = (20 * 1700.0 + 10) * std::cos(30 * kGrad);
        const TModulFeld feld = planung.GetModulFelder().Add();
        feld.GetPVFeldSize().SetP1({-breite / 2, -500, 0});
        feld.GetPVFeldSize().SetP2({breite / 2, -500 - tiefe, 0});
    }

    struct TSumme
    {
        int Schienen = 0;
        int Befestiger = 0;
        int Klemmen = 0;
        int Endklemmen = 0;
        double Koordinaten = 0.0; // sum of all end coordinates
        double Laenge = 0.0;
    };

    // Condenses a list into a few figures. The coordinate sum also reacts when a whole rail is
    // shifted, which counts and lengths would miss.
    static TSumme Summe(const TSchienen& Liste)
    {
        TSumme s;
        s.Schienen = Liste.Count();
        for (int i = 0; i < Liste.Count(); ++i) {
            const TSchiene r = Liste.getSchiene(i);
            const TPoint3D a = r.GetSchienenKoords().GetP1();
            const TPoint3D b = r.GetSchienenKoords().GetP2();
            s.Koordinaten += a.x + a.y + a.z + b.x + b.y + b.z;
            s.Laenge += r.Laenge();
            s.Befestiger += r.GetBefestigerKoords().Count();
            s.Klemmen += r.GetModuleClampKoords().Count();
            s.Endklemmen += r.GetModuleEndClampKoords().Count();
        }
        return s;
    }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

// The figures hang together: 20 rows with two rails each give 40 rails, each with 39 clamps
// between its 40 modules (1560) and 2 end clamps (80). The 2080 fasteners equal 40 x 52, the
// crossings of both layers. A cross rail is 1768000 / 52 = 34000 long, which is 20 x 1700.
TEST_F(GrossesFeldTest, TwoLayersOnRafters)
{
    Baue(true);
    planung.CreateAllMaterials(haus);
    // A second run, as the planning page makes after an edit, lays the same.
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), 800);
    const TSumme schienen = Summe(planung.GetSchienen());
    const TSumme kreuz = Summe(planung.GetKreuzSchienen());
    EXPECT_EQ(schienen.Schienen, 40);
    EXPECT_EQ(kreuz.Schienen, 52);
    EXPECT_EQ(schienen.Befestiger, 2080);
    EXPECT_EQ(kreuz.Befestiger, 2288);
    EXPECT_EQ(schienen.Klemmen, 1560);
    EXPECT_EQ(schienen.Endklemmen, 80);
    EXPECT_NEAR(schienen.Koordinaten, -1896876.8576932, 1e-3);
    EXPECT_NEAR(kreuz.Koordinaten, -2465939.9150012, 1e-3);
    EXPECT_NEAR(schienen.Laenge, 1633200, 1e-3);
    EXPECT_NEAR(kreuz.Laenge, 1768000, 1e-3);
    // The surviving cross rails keep the identities of the first piece on each rafter line.
    EXPECT_EQ(planung.GetKreuzSchienen().getSchiene(0)->GetID(), -2);
    // Identities count down with breaks: 52 consecutive ones from -2 would end at -53.
    EXPECT_EQ(planung.GetKreuzSchienen().getSchiene(51)->GetID(), -57);
}

// The module rails keep the count, coordinate sum, length and clamps of the two-layer test. Their
// fasteners follow the 26 cross rails: 40 x 26 = 1040.
TEST_F(GrossesFeldTest, OneLayerOnPurlins)
{
    Baue(false);
    planung.CreateAllMaterials(haus);
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), 800);
    const TSumme schienen = Summe(planung.GetSchienen());
    const TSumme kreuz = Summe(planung.GetKreuzSchienen());
    EXPECT_EQ(schienen.Schienen, 40);
    EXPECT_EQ(kreuz.Schienen, 26);
    EXPECT_EQ(schienen.Befestiger, 1040);
    EXPECT_EQ(kreuz.Befestiger, 780);
    EXPECT_EQ(schienen.Klemmen, 1560);
    EXPECT_EQ(schienen.Endklemmen, 80);
    EXPECT_NEAR(schienen.Koordinaten, -1896876.8576932, 1e-3);
    EXPECT_NEAR(kreuz.Koordinaten, -1217959.8923390, 1e-3);
    EXPECT_NEAR(schienen.Laenge, 1633200, 1e-3);
    EXPECT_NEAR(kreuz.Laenge, 906929.2558270, 1e-3);
    EXPECT_EQ(planung.GetKreuzSchienen().getSchiene(0)->GetID(), -2);
    EXPECT_EQ(planung.GetKreuzSchienen().getSchiene(25)->GetID(), -31);
}

} // namespace
