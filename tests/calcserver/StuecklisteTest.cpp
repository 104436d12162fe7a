// The bill of materials of a configuration: rows, sets, accessories, placeholders, thinning of the
// fastener positions, order quantities and prices.
#include "BefestigerUndKlemmen.h"
#include "BereicheUndBefestiger.h"
#include "ModelTestSupport.h"
#include "StuecklistenZeilen.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Each test fills the planning and its article tables, runs one Materialbestimmung step and
// compares the rows left in the planning's bill. GoogleTest builds a new fixture for every test,
// so an article table stays empty unless the test itself adds to it, and Bill then yields
// placeholder rows for what is absent.
class StuecklisteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        const TBaseRail typ = rails.addItem();
        typ.SetRailName(QStringLiteral("Profil S40"));
        typ.SetMontageSystem(msOmnu);
        // One stone per position keeps the rail type complete for billing, although no test here
        // expects a row for it.
        typ.SetNoOfXStones(1);
        planung.SetSchienenTyp(typ);
    }

    // A module rail with the given numbers of fastener and end-clamp positions.
    TSchiene Schiene(int Befestiger, int Endklemmen = 0, double y = 0) const
    {
        // The returned handle refers to the rail stored in the planning, so positions inserted
        // below, or later by a test, are seen by the billing code. That is also why this helper
        // can be const.
        const TSchiene s = planung.GetSchienen().Insert({0, y, 0}, {10000, y, 0}, false);
        // Fasteners sit at 0, 800, 1600 and so on; Xs divides by the same 800 to get the index
        // back. Thirteen of them end at 9600, still within the 10000 long rail.
        for (int i = 0; i < Befestiger; ++i)
            s.GetBefestigerKoords().Insert({i * 800.0, y, 0});
        for (int i = 0; i < Endklemmen; ++i)
            s.GetModuleEndClampKoords().Insert({i * 10.0, y, 0}, poLeft);
        return s;
    }
    // The mounting system matches that of the rail type from SetUp. For a set, Stueck is the
    // number of hooks in one package, and the caller still has to link the set to its single hook
    // through SetBaseArticle.
    TRoofHook Haken(const QString& Nummer, TTypeOfArticle Art = toaEinzelartikel, int Stueck = 1)
    {
        const TRoofHook h = hooks.addItem();
        h.SetItemNo(Nummer);
        h.SetDescription_DEU(QStringLiteral("Haken ") + Nummer);
        h.SetTypeOfArticle(Art);
        h.SetNumberOfPiecesInPackage(Stueck);
        h.SetMontageSystem(msOmnu);
        return h;
    }
    // Rows are added to whatever the bill already holds, so a test that bills twice must clear the
    // list in between.
    void Bill()
    {
        Materialbestimmung::AddBefestigerAndKlemmen(planung, endClamps, clamps, clampScrews, xstones, nuts,
                                                    brackets, woodScrews, hooks, bolts, 30, 0);
    }
    // A bill row reduced to what the tests compare: article, quantity and priority. The defaulted
    // comparison lets ElementsAre match whole rows, and GoogleTest finds PrintTo by argument
    // lookup to show a readable row on a mismatch.
    struct TZeile
    {
        QString ItemNo;
        std::int32_t Anzahl;
        std::int32_t Prio;
        bool operator==(const TZeile&) const = default;
        friend void PrintTo(const TZeile& z, std::ostream* os)
        {
            *os << z.ItemNo.toStdString() << " x" << z.Anzahl << " (" << z.Prio << ")";
        }
    };
    // Copies the rows in list order without sorting, so the expectations also fix the order in
    // which rows are inserted.
    std::vector<TZeile> Zeilen() const
    {
        std::vector<TZeile> zeilen;
        const TStueckListe liste = planung.GetStueckListe();
        for (int i = 0; i < liste.Count(); ++i) {
            const TStueckListenItem z = liste.getItem(i);
            // Placeholder rows have no item number, so they are identified by their description
            // instead, for example "Modulhalter".
            zeilen.push_back(
                {z.GetItemNo().isEmpty() ? z.GetDesc() : z.GetItemNo(), z.GetAnzahl(), z.GetPrioritaet()});
        }
        return zeilen;
    }

    // Must stay declared before planung, whose initializer already calls it; members are
    // initialized in declaration order.
    ModelRecords records;
    TPlanungsParameterList planung = records.NewPlanung();
    TBaseRails rails;
    TModuleEndClamps endClamps;
    TModuleClamps clamps;
    TClampScrews clampScrews;
    TXStones xstones;
    TNuts nuts;
    TBrackets brackets;
    TWoodScrews woodScrews;
    TRoofHooks hooks;
    THangerBolts bolts;
};

TEST_F(StuecklisteTest, OrderQuantityAndPrice)
{
    const TStueckListe liste = planung.GetStueckListe();
    // The arguments used here are item number, description, quantity 9, package size 4, unit price
    // 2.5, then priority 1 and the usage note last.
    liste.Insert(QStringLiteral("A"), QStringLiteral("a"), 9, 4, 2.5, 0, 1, QString());
    liste.Insert(QString(), QStringLiteral("Platzhalter"), 7, 0, 0, 0, 3, QString());
    liste.Insert(QStringLiteral("B"), QStringLiteral("b"), 8, 4, 1.0, 0, 1, QString());
    Materialbestimmung::CompleteStueckListe(planung);
    // Nine pieces in packages of 4 need three packages, so 12 are ordered. The row price still
    // counts the 9 pieces needed: 9 * 2.5 = 22.5.
    EXPECT_EQ(liste.getItem(0).GetBestellMenge(), 12);
    EXPECT_DOUBLE_EQ(liste.getItem(0).GetPreis(), 9 * 2.5);
    EXPECT_EQ(liste.getItem(1).GetBestellMenge(), 7) << "no package size: the quantity itself";
    // Eight is already a multiple of the package size 4, so nothing is added.
    EXPECT_EQ(liste.getItem(2).GetBestellMenge(), 8);
    // The total is the sum of the row prices, 22.5 + 8 * 1.0 = 30.5; the placeholder adds nothing.
    EXPECT_DOUBLE_EQ(planung.GetPreis(), 22.5 + 8);
}

// 13 fasteners and a set of 4: three sets and one single hook with its screws.
TEST_F(StuecklisteTest, HookSetsFirstThenSingles)
{
    const TRoofHook H = Haken(QStringLiteral("H"));
    H.SetScrewItemNo(QStringLiteral("S"));
    H.SetNoOfScrewsForRafterRoofbeamFastening(2);
    H.SetBracketItemNo(QStringLiteral("W"));
    Haken(QStringLiteral("H-4"), toaSet, 4).SetBaseArticle(QStringLiteral("H"));
    woodScrews.addItem().SetItemNo(QStringLiteral("S"));
    brackets.addItem().SetItemNo(QStringLiteral("W"));
    planung.SetRoofHookTyp(H);
    Schiene(13);
    Bill();
    // 13 / 4 gives three sets and one hook left over. Screws and bracket are billed for that
    // single hook only: 1 * 2 screws and one bracket. The last two rows are placeholders with
    // quantity 0, because both clamp tables are empty.
    EXPECT_THAT(Zeilen(), ElementsAre(TZeile{QStringLiteral("H-4"), 3, 1}, TZeile{QStringLiteral("H"), 1, 1},
                                      TZeile{QStringLiteral("S"), 2, 5}, TZeile{QStringLiteral("W"), 1, 5},
                                      TZeile{QStringLiteral("Modulendhalter"), 0, 4},
                                      TZeile{QStringLiteral("Modulhalter"), 0, 4}));
    EXPECT_EQ(planung.GetStueckListe().getItem(2).GetVerwendung(),
              QStringLiteral("zur Verwendung mit Haken H"));
}

TEST_F(StuecklisteTest, SetsCoveringEveryFastenerLeaveNoSingleRows)
{
    const TRoofHook H = Haken(QStringLiteral("H"));
    H.SetScrewItemNo(QStringLiteral("S"));
    // A set with package size 0 cannot cover any hook and must be passed over, not divided by. It
    // is added ahead of the usable set, so the search has to go on past it.
    Haken(QStringLiteral("H-0"), toaSet, 0).SetBaseArticle(QStringLiteral("H"));
    Haken(QStringLiteral("H-4"), toaSet, 4).SetBaseArticle(QStringLiteral("H"));
    woodScrews.addItem().SetItemNo(QStringLiteral("S"));
    planung.SetRoofHookTyp(H);
    Schiene(12);
    Bill();
    // 12 / 4 leaves no remainder, so the clamp placeholder follows directly after the set row.
    EXPECT_EQ(Zeilen().front(), (TZeile{QStringLiteral("H-4"), 3, 1}));
    EXPECT_EQ(Zeilen()[1].ItemNo, QStringLiteral("Modulendhalter")) << "no single, screw or bracket row";
}

TEST_F(StuecklisteTest, ScrewsOfHooksOnSheetRails)
{
    const TRoofHook H = Haken(QStringLiteral("H"));
    H.SetScrewItemNo(QStringLiteral("S"));
    H.SetUseWithBlechschiene(true);
    woodScrews.addItem().SetItemNo(QStringLiteral("S"));
    planung.SetRoofHookTyp(H);
    Schiene(201);
    Bill();
    // With the sheet rail flag the screw quantity does not follow the hooks one to one: 201
    // positions give 2. The usage note names the rail type instead of the hook.
    EXPECT_EQ(Zeilen()[1], (TZeile{QStringLiteral("S"), 2, 5}));
    EXPECT_EQ(planung.GetStueckListe().getItem(1).GetVerwendung(),
              QStringLiteral("zur Verwendung mit Profil S40"));
}

TEST_F(StuecklisteTest, ConcreteAnchorWithItsSealAndNoBrackets)
{
    const THangerBolt anker = bolts.addItem();
    anker.SetItemNo(QStringLiteral("Betondübel"));
    anker.SetMontageSystem(msOmnu);
    planung.SetHangerboltTyp(anker);
    Schiene(5);
    Bill();
    // The anchor brings a second row for its seal in the same quantity, 5, with the same priority
    // and a package size of 1.
    EXPECT_THAT(Zeilen(), ElementsAre(TZeile{QStringLiteral("Betondübel"), 5, 1},
                                      TZeile{QStringLiteral("Kalotte oder Schirmdichtung"), 5, 1},
                                      TZeile{QStringLiteral("Modulendhalter"), 0, 4},
                                      TZeile{QStringLiteral("Modulhalter"), 0, 4}));
    EXPECT_EQ(planung.GetStueckListe().getItem(1).GetVerwendung(),
              QStringLiteral("zur Verwendung mit Betondübel"));
    EXPECT_EQ(planung.GetStueckListe().getItem(1).GetVPE(), 1);
}

TEST_F(StuecklisteTest, EndClampBracketsOfLandscapeModules)
{
    const TModuleEndClamp E = endClamps.addItem();
    E.SetItemNo(QStringLiteral("E"));
    E.SetMontageSystem(msOmnu);
    E.SetBracketItemNo(QStringLiteral("W"));
    brackets.addItem().SetItemNo(QStringLiteral("W"));
    Haken(QStringLiteral("H"));
    planung.SetRoofHookTyp(hooks.getItem(0));
    planung.SetModulausrichtung(marHorizontal);
    // No fastener positions means no hook row at all, even though a hook type is set, so the bill
    // starts with the end clamp's bracket.
    Schiene(0, 7);
    Bill();
    // Seven end clamps need 4 brackets, half of 7 rounded up, and the bracket row is inserted
    // before its clamp.
    EXPECT_THAT(Zeilen(), ElementsAre(TZeile{QStringLiteral("W"), 4, 5}, TZeile{QStringLiteral("E"), 7, 4},
                                      TZeile{QStringLiteral("Modulhalter"), 0, 4}));
    // Without clearing, the bracket row of the first run would still be in front and hide the
    // result for portrait modules.
    planung.GetStueckListe().Clear();
    planung.SetModulausrichtung(marVertikal);
    Bill();
    EXPECT_EQ(Zeilen().front(), (TZeile{QStringLiteral("E"), 7, 4})) << "portrait modules: no bracket";
}

TEST_F(StuecklisteTest, NoFastenerArticleGivesThePlaceholder)
{
    // Neither a hook nor a hanger bolt type is chosen, so the three positions are still counted,
    // but on a row marked as not valid.
    Schiene(3);
    Bill();
    EXPECT_EQ(Zeilen().front(), (TZeile{QStringLiteral("Roofhook"), 3, 1}));
    EXPECT_FALSE(planung.GetStueckListe().getItem(0).GetIsValid());
}

TEST_F(StuecklisteTest, MergeKeepsAnEqualNoteOnly)
{
    const TStueckListe liste = planung.GetStueckListe();
    liste.Insert(QStringLiteral("V"), QString(), 2, 1, 0, 0, 3, QStringLiteral("x"));
    liste.Insert(QStringLiteral("R"), QString(), 1, 1, 0, 0, 2, QString());
    liste.Insert(QStringLiteral("V"), QString(), 3, 1, 0, 0, 3, QStringLiteral("y"));
    liste.Insert(QString(), QStringLiteral("P"), 1, 0, 0, 0, 3, QString());
    liste.Insert(QString(), QStringLiteral("P"), 1, 0, 0, 0, 3, QString());
    Materialbestimmung::MergeStueckListe(planung);
    // Rows with the same item number collapse into the first one, 2 + 3 = 5, which keeps its place
    // ahead of R. The two P rows stay apart, since an empty item number does not identify an
    // article.
    EXPECT_THAT(Zeilen(), ElementsAre(TZeile{QStringLiteral("V"), 5, 3}, TZeile{QStringLiteral("R"), 1, 2},
                                      TZeile{QStringLiteral("P"), 1, 3}, TZeile{QStringLiteral("P"), 1, 3}));
    // The notes "x" and "y" differ, so the merged row carries neither.
    EXPECT_TRUE(liste.getItem(0).GetVerwendung().isEmpty());
}

TEST_F(StuecklisteTest, SlipProtectionsUnderPortraitModulesOnly)
{
    TSlippingProtections schutz;
    const TSlippingProtection s = schutz.addItem();
    s.SetItemNo(QStringLiteral("RS"));
    s.SetNutItemNo(QStringLiteral("M"));
    nuts.addItem().SetItemNo(QStringLiteral("M"));
    Materialbestimmung::AddSlippingProtections(planung, schutz, nuts, 30, 0);
    EXPECT_TRUE(Zeilen().empty()) << "no positions, no row";
    planung.GetRutschsicherungen().Insert({0, 0, 0});
    planung.GetRutschsicherungen().Insert({1, 0, 0});
    Materialbestimmung::AddSlippingProtections(planung, schutz, nuts, 30, 0);
    EXPECT_THAT(Zeilen(), ElementsAre(TZeile{QStringLiteral("RS"), 2, 6}, TZeile{QStringLiteral("M"), 2, 6}));
    planung.GetStueckListe().Clear();
    // The clamps' nut is the slip protections' one: a single row orders both.
    planung.GetStueckListe().Insert(QStringLiteral("M"), QString(), 40, 1, 0, 0, 4,
                                    QStringLiteral("Klemmen"));
    Materialbestimmung::AddSlippingProtections(planung, schutz, nuts, 30, 0);
    // The existing nut row grows from 40 to 42 and keeps its position and priority 4, so only RS
    // is added as a new row.
    EXPECT_THAT(Zeilen(),
                ElementsAre(TZeile{QStringLiteral("M"), 42, 4}, TZeile{QStringLiteral("RS"), 2, 6}));
    planung.GetStueckListe().Clear();
    planung.SetModulausrichtung(marHorizontal);
    Materialbestimmung::AddSlippingProtections(planung, schutz, nuts, 30, 0);
    EXPECT_TRUE(Zeilen().empty());
}

class BereicheTest : public StuecklisteTest
{
protected:
    // Lays one rectangular zone around the whole rail, which runs from 0 to 10000 at y = 0. All
    // three spacing limits get the same step, so it does not matter which of them decides. The
    // returned handle refers to the planning's own zone, so tests can change it or read results
    // from it.
    TKonfBereich Zone(std::int32_t Schritt)
    {
        const TUDachLasten zonen(records.NewRecord(80000)->PrepareChildList());
        const TUBereich z = zonen.addBereich();
        z.getPunktListe().addPunkt(-1000, -1000, 0);
        z.getPunktListe().addPunkt(20000, -1000, 0);
        z.getPunktListe().addPunkt(20000, 1000, 0);
        z.getPunktListe().addPunkt(-1000, 1000, 0);
        planung.SetBereiche(zonen);
        const TKonfBereich k = planung.GetBereiche().getBereich(0);
        k.SetHakenAbstand_ltHaken(Schritt);
        k.SetHakenAbstand_ltSchiene(Schritt);
        k.SetHakenAbstand_ltDurchbiegung(Schritt);
        k.SetMaxKragArmRail(0.4);
        return k;
    }
    static std::vector<double> Xs(const THakenKoords& Positionen)
    {
        std::vector<double> xs;
        for (int i = 0; i < Positionen.Count(); ++i)
            xs.push_back(Positionen.getHakenKoord(i).GetP1().x / 800.0);
        return xs;
    }
};

TEST_F(BereicheTest, ThinningKeepsEveryStepFromBothEnds)
{
    Zone(3);
    planung.SetAbstandKreuzSchienen(-1);
    planung.SetValidState(vsValid);
    const TSchiene s = Schiene(10);
    Materialbestimmung::PrepareKonfiguration(planung);
    // Step 3 over indexes 0 to 9 meets both ends exactly, so 0, 3, 6 and 9 remain. The quotients
    // are whole numbers, so comparing doubles exactly is fine here.
    EXPECT_THAT(Xs(s.GetBefestigerKoords()), ElementsAre(0, 3, 6, 9));
    EXPECT_EQ(planung.GetValidState(), vsValid);
}

TEST_F(BereicheTest, ThreePositionsWithStepsThreeAndFourStay)
{
    Zone(3);
    // Wraps the planning's own zone list, so the zone added below becomes part of the
    // configuration.
    const TUDachLasten zonen(planung.GetBereiche().List());
    // A second zone at the far end of the rail with step 4 comes first in the lookup.
    const TSchiene s = Schiene(3);
    const TKonfBereich z = planung.GetBereiche().getBereich(0);
    // The old corners must go first; otherwise the new four would be appended to the rectangle
    // from Zone.
    z.getPunktListe().List()->Clear();
    z.getPunktListe().addPunkt(-1000, -1000, 0);
    z.getPunktListe().addPunkt(1200, -1000, 0);
    z.getPunktListe().addPunkt(1200, 1000, 0);
    z.getPunktListe().addPunkt(-1000, 1000, 0);
    const TUBereich zwei = zonen.addBereich();
    zwei.getPunktListe().addPunkt(1200, -1000, 0);
    zwei.getPunktListe().addPunkt(20000, -1000, 0);
    zwei.getPunktListe().addPunkt(20000, 1000, 0);
    zwei.getPunktListe().addPunkt(1200, 1000, 0);
    const TKonfBereich k2(zwei.Object());
    k2.SetHakenAbstand_ltHaken(4);
    k2.SetHakenAbstand_ltSchiene(4);
    k2.SetHakenAbstand_ltDurchbiegung(4);
    k2.SetMaxKragArmRail(0.4);
    planung.SetAbstandKreuzSchienen(-1);
    Materialbestimmung::PrepareKonfiguration(planung);
    // The zones meet at x = 1200, so positions 0 and 800 lie in the first and 1600 in the second.
    // Both steps exceed the two intervals of this rail, and all three positions stay, the middle
    // one included.
    EXPECT_THAT(Xs(s.GetBefestigerKoords()), ElementsAre(0, 1, 2));
}

TEST_F(BereicheTest, AnOverhangBeyondTheZoneLimitInvalidates)
{
    const TKonfBereich zone = Zone(3);
    planung.SetValidState(vsValid);
    // The overhang of 450 is reported as 0.45 and compared with the zone's limit of 0.4, so it is
    // too long. The zone keeps the measured length as well as the failed flag.
    Schiene(2).SetKragArmLinks(450);
    Materialbestimmung::PrepareKonfiguration(planung);
    EXPECT_FALSE(zone.GetKragarmValid());
    EXPECT_DOUBLE_EQ(zone.GetCurrentKragArmlaenge(), 0.45);
    EXPECT_EQ(planung.GetValidState(), vsInvalid);
}

TEST_F(BereicheTest, AZoneSpacingOfZeroInvalidates)
{
    const TKonfBereich zone = Zone(3);
    zone.SetHakenAbstand_ltSchiene(0);
    // Starting from vsValid shows that the invalid state comes from the call itself.
    planung.SetValidState(vsValid);
    const TSchiene s = Schiene(5);
    Materialbestimmung::PrepareKonfiguration(planung);
    // A spacing of 0 gives no usable step, so nothing is thinned out. All five positions stay, and
    // the failure shows in the zone's flag and the planning's state.
    EXPECT_EQ(s.GetBefestigerKoords().Count(), 5);
    EXPECT_FALSE(zone.GetSchieneValid());
    EXPECT_EQ(planung.GetValidState(), vsInvalid);
}

} // namespace
