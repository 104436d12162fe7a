/*
 * Checks the parts of a planning through thin handle objects that read and write records in a
 * tree: rails, obstacles, module strings and fields, adapters and labels. The shared fixture
 * builds a planning and runs Init before each test, so that the list getters have children to hand
 * out. Tests insert through a list handle, read back through the element handle, and use the arrow
 * operator to reach the record beneath for its type ID, name and children. Geometry cases are
 * placed so that edges just touch or just overlap, which pins the strictness of each comparison.
 */
#include "ModelTestSupport.h"

#include "TestHelpers.h"

namespace {

class ElementeTest : public ::testing::Test
{
protected:
    // Must stay above planung: members are initialised in declaration order, and the initialiser
    // of planung already calls records.
    ModelRecords records;
    TPlanungsParameterList planung = records.NewPlanung();
    void SetUp() override { planung.Init(); }
};

TEST_F(ElementeTest, RailEndsAreOrderedByDirection)
{
    const TSchienen schienen = planung.GetSchienen();
    // Ordering and alignment judge this rail differently. The upper end comes first, as for a
    // vertical rail, although a left-to-right order would start with x 1000; Schienenausrichtung
    // still answers horizontal.
    const TSchiene vertikal = schienen.Insert({1000, 500, 0}, {1000.05, 2500, 0}, false);
    ExpectPoint({1000.05, 2500, 0}, vertikal.GetSchienenKoords().GetP1());
    ExpectPoint({1000, 500, 0}, vertikal.GetSchienenKoords().GetP2());
    EXPECT_EQ(vertikal.Schienenausrichtung(), sarHorizontal); // 0.05 apart: not vertical by tolerance
    // Given right to left, so the insert has to swap the ends: P1 becomes x 1000, and the length
    // is 3000 - 1000 = 2000.
    const TSchiene horizontal = schienen.Insert({3000, 500, 0}, {1000, 500, 0}, true);
    ExpectPoint({1000, 500, 0}, horizontal.GetSchienenKoords().GetP1());
    EXPECT_TRUE(horizontal.GetIstDritteModulschiene());
    EXPECT_TRUE(horizontal.IsHorizontal());
    EXPECT_DOUBLE_EQ(horizontal.Laenge(), 2000);
    // A truly vertical rail: the upper end first, ties keep the given order.
    const TSchiene senkrecht = schienen.Insert({0, 100, 0}, {0, 900, 0}, false);
    EXPECT_TRUE(senkrecht.IsVertikal());
    EXPECT_EQ(senkrecht.Schienenausrichtung(), sarVertikal);
    EXPECT_EQ(senkrecht.GetSchienenKoords().GetP1().y, 900);
    EXPECT_EQ(schienen.Count(), 3);
    // The bounds span all three rails: 0 comes from the vertical rail at x 0, and 3000 from the
    // right end of the horizontal one.
    EXPECT_EQ(schienen.Left(), 0);
    EXPECT_EQ(schienen.Right(), 3000);
}

TEST_F(ElementeTest, ARailCarriesItsFiveChildren)
{
    const TSchiene schiene = planung.GetSchienen().Insert({0, 0, 0}, {100, 0, 0}, false);
    TUniversalList* children = schiene->ChildList();
    ASSERT_EQ(children->Count(), 5);
    // Type IDs and names in the order in which a new rail creates its children; the loop compares
    // by position, so a changed order fails as well.
    const std::pair<int, const char*> expected[] = {{5004, "Schienenkoords"},
                                                    {5002, "Hakenkoords"},
                                                    {5009, "ClampKoords"},
                                                    {5010, "EndClampKoords"},
                                                    {11003, "LueckenKoords"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(children->GetItem(i)->GetTypID(), expected[i].first);
        EXPECT_EQ(children->GetItem(i)->GetName(), QString::fromLatin1(expected[i].second));
        // Only the first child, the rail's own coordinates, has no child list. The other four are
        // collections and get one at once, even while empty.
        EXPECT_EQ(children->GetItem(i)->ChildList() != nullptr, i > 0);
    }
    EXPECT_EQ(schiene->GetTypID(), 5013);
    EXPECT_EQ(schiene->GetName(), QStringLiteral("Schiene"));

    schiene.GetBefestigerKoords().Insert({10, 0, 0});
    schiene.GetModuleClampKoords().Insert({20, 0, 0});
    const TModuleEndClampKoord end = schiene.GetModuleEndClampKoords().Insert({30, 0, 0}, poRight);
    EXPECT_EQ(end.GetPos(), poRight);
    // 9 is no position the getter knows. It reads back as poLeft, not as the poRight stored
    // before, so an unknown value replaces the old one.
    end.SetPos(static_cast<TPosition>(9));
    EXPECT_EQ(end.GetPos(), poLeft);
    EXPECT_EQ(schiene.GetBefestigerKoords().getHakenKoord(0).GetP1().x, 10);
    EXPECT_EQ(schiene.GetBefestigerKoords().getHakenKoord(0)->GetTypID(), 5003);
    EXPECT_EQ(schiene.GetModuleClampKoords().getKoord(0)->GetName(), QStringLiteral("ModuleClampKoord"));
    EXPECT_EQ(schiene.GetModuleEndClampKoords().getKoord(0)->GetTypID(), 5008);

    // The gap list comes back when it is missing; the other lists answer none.
    children->Remove_Objekt(children->SearchObjectByTypID(11003, true));
    children->Remove_Objekt(children->SearchObjectByTypID(5002, true));
    EXPECT_FALSE(schiene.GetBefestigerKoords());
    // This getter creates the missing list again, so the insert below works without another Init.
    // The fastener getter above returns an empty handle in the same situation.
    const TLueckenKoords luecken = schiene.GetDehnungslueckenKoords();
    ASSERT_TRUE(luecken);
    EXPECT_EQ(luecken.Insert({1, 2, 3}, 42)->GetSortOrder(), 42);
    EXPECT_EQ(schiene.GetDehnungslueckenKoords().getLueckenKoord(0)->GetTypID(), 11002);
}

TEST_F(ElementeTest, RailNeighbours)
{
    const TSchienen schienen = planung.GetSchienen();
    // Horizontal rails are inserted from top to bottom, so "next" means the rail with the smaller
    // y and "prev" the one with the larger y.
    for (double y : {3000.0, 2000.0, 1000.0})
        schienen.Insert({0, y, 0}, {5000, y, 0}, false);
    const struct
    {
        // Between two rails both neighbours are found: 2500 gives 2000 and 3000. Beyond the outer
        // rails the open side answers a signed kNone. For a value exactly on a rail, such as 3000
        // or 2000, next is the rail below and prev is -1.
        double v, next, prev;
    } faelle[] = {
        {2500, 2000, 3000}, {3000, 2000, -1}, {500, -kNone, 1000}, {4000, 3000, kNone}, {2000, 1000, -1}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.v);
        EXPECT_EQ(schienen.getNextHorizontal(f.v), f.next);
        EXPECT_EQ(schienen.getPrevHorizontal(f.v), f.prev);
    }
    const TSchienen kreuz = planung.GetKreuzSchienen();
    // Cross rails are inserted from right to left, yet next is the larger x here: 2500 lies
    // between prev 2000 and next 3000. The direction is thus the reverse of the horizontal case.
    for (double x : {3000.0, 2000.0, 1000.0})
        kreuz.Insert({x, 5000, 0}, {x, 0, 0}, false);
    EXPECT_EQ(kreuz.getNextVertical(2500), 3000);
    EXPECT_EQ(kreuz.getPrevVertical(2500), 2000);
    // A value on a rail brackets with the rail itself.
    EXPECT_EQ(kreuz.getNextVertical(3000), 3000);
    EXPECT_EQ(kreuz.getNextVertical(3500), kNone);
    // No pair brackets a value beyond the sentinel.
    EXPECT_EQ(kreuz.getNextVertical(std::numeric_limits<double>::infinity()), -1.0);
}

TEST_F(ElementeTest, RailCollectionWithoutListAndBadIndex)
{
    MessageCollector messages;
    // A bare record of the rail collection's type, without the child list that Init would have
    // given it. Reading it must cope with the missing list: the count is 0, and an index yields an
    // empty handle plus one message.
    TUniversalObject* leer = records.NewRecord(5012);
    const TSchienen schienen(leer);
    EXPECT_EQ(schienen.Count(), 0);
    EXPECT_FALSE(schienen.getSchiene(0));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(schienen.getNextHorizontal(5), -kNone);
    // Clear leaves an empty child list behind even where there was none, which the next assertion
    // checks.
    schienen.Clear();
    ASSERT_TRUE(leer->ChildList());
    schienen.Insert({0, 0, 0}, {1, 0, 0}, false);
    // With one rail stored, index 1 is the first one past the end; it adds the second message.
    EXPECT_FALSE(schienen.getSchiene(1));
    EXPECT_EQ(messages.messages.size(), 2);
    schienen.Clear();
    EXPECT_EQ(schienen.Count(), 0);
}

class HindernisTest : public ElementeTest
{
protected:
    // Width 1000 and length 1700. Portrait layout therefore spans 1000 by 1700 and landscape 1700
    // by 1000, the numbers behind the rectangles in the tests below.
    TModultyp modul = records.NewModul(1000, 1700);
};

TEST_F(HindernisTest, ModuleAgainstAChimney)
{
    const TToteBereiche hindernisse = planung.GetToteBereiche();
    // With no obstacles in the list nothing can intersect, whatever the position of the module.
    EXPECT_FALSE(hindernisse.IntersectWithModul({0, 5000, 0}, modul, 0, marVertikal));
    const TToterBereich kamin = hindernisse.Insert({900, 4000, 0}, {1500, 3000, 0}, tbSchornstein, 800);
    EXPECT_EQ(kamin->GetTypID(), 4001);
    EXPECT_EQ(kamin.GetAufbauhoehe(), 800);
    EXPECT_EQ(hindernisse.Last(), kamin);
    // Module [0, 3300, 1000, 5000] and chimney [900, 3000, 1500, 4000].
    EXPECT_TRUE(hindernisse.IntersectWithModul({0, 5000, 0}, modul, 0, marVertikal));
    // Landscape: [0, 4000, 1700, 5000] only touches the chimney's bottom edge 4000.
    EXPECT_FALSE(hindernisse.IntersectWithModul({0, 5000, 0}, modul, 0, marHorizontal));
    // An obstacle starting at x = 1000 only touches the module.
    kamin.SetP1({1000, 4000, 0});
    // The portrait module ends at x 1000, exactly where the moved chimney begins. A shared edge
    // does not count as an intersection.
    EXPECT_FALSE(hindernisse.IntersectWithModul({0, 5000, 0}, modul, 0, marVertikal));
    EXPECT_FALSE(hindernisse.IntersectWithModul({0, 5000, 0}, modul, 0, marDoppeltQuer));
}

TEST_F(HindernisTest, RoofWindowsAreMeasuredAlongTheSlope)
{
    const TToteBereiche hindernisse = planung.GetToteBereiche();
    // At 60 degrees (cos 0.5) the window's lower edge y 2000.2 lies at 4000.4 along the slope, the
    // module's lower edge y 2000.9 at 4001.8: whole millimetres 4000 and 4001 overlap. In plan both
    // truncate to 2000 and only touch.
    const TToterBereich fenster = hindernisse.Insert({0, 3000, 0}, {1000, 2000.2, 0}, tbFenster, 0);
    // The height 2000.9 is less than one millimetre from the window edge at 2000.2, so the result
    // depends solely on whether the slope is applied before truncating.
    const TPoint3D modulKoord{0, 2000.9, 0};
    EXPECT_TRUE(hindernisse.IntersectWithModul(modulKoord, modul, 60, marVertikal));
    // From here on only the obstacle type changes. tbGaube is measured in plan, where both edges
    // become 2000; tbSenkDach is measured along the slope like the window, where 4000 and 4001
    // overlap.
    fenster.SetTyp(tbGaube);
    EXPECT_FALSE(hindernisse.IntersectWithModul(modulKoord, modul, 60, marVertikal));
    fenster.SetTyp(tbSenkDach);
    EXPECT_TRUE(hindernisse.IntersectWithModul(modulKoord, modul, 60, marVertikal));
    // The rail check takes the cosine itself, 0.5, while the module check takes the angle of 60
    // degrees. Mixing the two up would still compile, as both are plain numbers.
    EXPECT_TRUE(hindernisse.IntersectWithRail({0, 2000.9, 0}, {1000, 2000.9, 0}, sarHorizontal, 0.5));
    fenster.SetTyp(tbLotSenk);
    EXPECT_FALSE(hindernisse.IntersectWithRail({0, 2000.9, 0}, {1000, 2000.9, 0}, sarHorizontal, 0.5));
    fenster.SetTyp(static_cast<TToterBereichsTyp>(5));
    EXPECT_EQ(fenster.GetTyp(), tbLotSenk);
}

TEST_F(HindernisTest, RailBands)
{
    const TToteBereiche hindernisse = planung.GetToteBereiche();
    hindernisse.Insert({1000, 2000, 0}, {2000, 1000, 0}, tbSchornstein, 0);
    // The band reaches 40 mm below the rail line.
    EXPECT_TRUE(hindernisse.IntersectWithRail({0, 2030, 0}, {3000, 2030, 0}, sarHorizontal, 1.0));
    // At 2030 the band covers 1990 to 2030 and cuts into the obstacle, which ends at 2000. At 2040
    // it covers 2000 to 2040 and merely touches.
    EXPECT_FALSE(hindernisse.IntersectWithRail({0, 2040, 0}, {3000, 2040, 0}, sarHorizontal, 1.0));
    // Same height as the hit above, but the rail stops at x 900, short of the obstacle's left edge
    // at 1000.
    EXPECT_FALSE(hindernisse.IntersectWithRail({0, 2030, 0}, {900, 2030, 0}, sarHorizontal, 1.0));
    // A vertical rail covers the strip left of its line.
    EXPECT_TRUE(hindernisse.IntersectWithRail({1030, 3000, 0}, {1030, 0, 0}, sarVertikal, 1.0));
    // The strip left of the line ends at x 1000, where the obstacle starts, so it only touches; at
    // 1030 it reached 30 mm inside.
    EXPECT_FALSE(hindernisse.IntersectWithRail({1000, 3000, 0}, {1000, 0, 0}, sarVertikal, 1.0));
    // The value 2 is neither horizontal nor vertical. No band is formed for it, so a rail line
    // that hits when horizontal reports no intersection.
    EXPECT_FALSE(hindernisse.IntersectWithRail({0, 2030, 0}, {3000, 2030, 0},
                                               static_cast<TSchienenAusrichtung>(2), 1.0));
}

TEST_F(ElementeTest, ModuleStringsAndTheirExtremes)
{
    planung.SetModultyp(records.NewModul(1000, 1700));
    planung.SetModulausrichtung(marVertikal);
    const TModulStraenge straenge = planung.GetModulstraenge();
    const TModulKoords a = straenge.Add();
    a.Insert({0, 5000, 100});
    a.Insert({1000, 5000, 110});
    // The hidden module is placed to beat the others on the right, at the top and in height. If it
    // were counted, Right would be 3000, Top 9000 and High 999.
    const TKoord versteckt = a.Insert({2000, 9000, 999});
    versteckt.SetTransparent(true);
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(a.Right(), 2000);
    EXPECT_EQ(a.Top(), 5000);
    EXPECT_EQ(a.High(), 110);
    EXPECT_EQ(a.Low(), 100);
    EXPECT_EQ(a.VisibleModuleCount(), 2);
    planung.SetModulausrichtung(marHorizontal);
    // The module extent is taken from the planning at the time of the call: 1000 + 1700 = 2700. In
    // the double layout below nothing is added to the rightmost position, which leaves 1000.
    EXPECT_EQ(a.Right(), 2700);
    planung.SetModulausrichtung(marDoppeltQuer);
    EXPECT_EQ(a.Right(), 1000);
    // Back to portrait, because the totals further down rely on a width of 1000: string b then
    // ends at 3000 + 1000 = 4000.
    planung.SetModulausrichtung(marVertikal);

    const TModulKoords b = straenge.Add();
    b.Insert({3000, 3000, 50})->SetName(QStringLiteral("b"));
    const TModulKoords leer = straenge.Add();
    // A string whose only module is hidden. Its extremes stay at the sentinels, so x -50 must not
    // become the Left of the whole collection.
    leer.Insert({-50, 0, 0}).SetTransparent(true);
    EXPECT_EQ(leer.Left(), kNone);
    EXPECT_EQ(leer.Top(), -kNone);
    EXPECT_EQ(leer.VisibleModuleCount(), 0);
    // Hidden modules count in the total, 3 + 1 + 1 = 5, but not in the visible total, 2 + 1 + 0 =
    // 3.
    EXPECT_EQ(straenge.TotalModulCount(), 5);
    EXPECT_EQ(straenge.TotalVisibleModulCount(), 3);
    EXPECT_EQ(straenge.Left(), 0);
    EXPECT_EQ(straenge.Right(), 4000);
    EXPECT_EQ(straenge.Top(), 5000);
    // Bottom is the smallest module position, without subtracting the module height: 3000 is the y
    // at which the module of string b was inserted.
    EXPECT_EQ(straenge.Bottom(), 3000);
    EXPECT_EQ(straenge.Low(), 50);
    // Only strings with Left < X < Right take part.
    EXPECT_EQ(straenge.Top(3500), 3000);
    EXPECT_EQ(straenge.Bottom(500), 5000);
    // 3000 is the left end of string b itself and the comparison is strict, so no string takes
    // part and the sentinel comes back. The same happens for 2500, which lies in the gap between
    // the strings at 2000 and 3000.
    EXPECT_EQ(straenge.High(3000), -kNone);
    EXPECT_EQ(straenge.Low(2500), kNone);
    EXPECT_FALSE(straenge.getModulStrang(3));
    EXPECT_FALSE(straenge.getModulStrang(-1));
    EXPECT_EQ(straenge.getModulStrang(1).getModulKoord(0)->GetName(), QStringLiteral("b"));

    // A filled string without a number answers 0, while the empty list further down answers -1.
    // Setting the number on the string also reaches its modules, the hidden one at index 2
    // included.
    EXPECT_EQ(a.GetModulfeldnummer(), 0);
    a.SetModulfeldnummer(4);
    EXPECT_EQ(a.getModulKoord(2).GetModulfeldnummer(), 4);
    EXPECT_EQ(a.GetModulfeldnummer(), 4);
    EXPECT_EQ(TModulKoords(straenge.List()->GetItem(0)->ChildList()).GetModulfeldnummer(), 4);
    ModelRecords other;
    TUniversalObject* holder = other.NewRecord(5000);
    EXPECT_EQ(TModulKoords(holder->PrepareChildList()).GetModulfeldnummer(), -1);
    // A string outside a planning has no module extent.
    TModulKoords(holder->ChildList()).Insert({10, 0, 0});
    EXPECT_EQ(TModulKoords(holder->ChildList()).Right(), 10);
}

TEST_F(ElementeTest, PurlinsAndRaftersUnderAString)
{
    const THausParameterList haus = records.NewHaus();
    SetStartwerte(haus);
    haus.SetDachneigung(0);
    haus.SetGebaeudelaenge(4000); // face 5000, rafters at -2400, -1600, ..., 2400, 80 wide
    const TModultyp modul = records.NewModul(1000, 1700);
    planung.SetModultyp(modul);
    const TModulKoords strang = planung.GetModulstraenge().Add();
    EXPECT_EQ(strang.PfettenCount(haus, modul), 0);
    strang.Insert({-1650, -100, 0});
    // The second module starts where the first one ends, so the pair covers -1650 to -650 + 1000 =
    // 350 without a gap.
    strang.Insert({-650, -100, 0});
    // Modules from -1650 to 350: the rafters -1600, -800, 0 lie fully within.
    EXPECT_EQ(strang.SparrenCount(haus), 3);
    // Being 80 wide, the rafter at -1600 covers -1640 to -1560. Moving the left edge from -1650 to
    // -1640 makes the two edges coincide, and the rafter no longer counts as fully within.
    strang.getModulKoord(0).SetP1({-1640, -100, 0});
    EXPECT_EQ(strang.SparrenCount(haus), 2);
    // Purlins every 1200: top -100, bottom -100 - 1000 = -1100.
    EXPECT_EQ(strang.PfettenCount(haus, modul), 0);
    haus.SetPfettenAbstand(400);
    EXPECT_EQ(strang.PfettenCount(haus, modul), 3);
    // A spacing of zero gives a count of 0 for purlins, and likewise for rafters below.
    haus.SetPfettenAbstand(0);
    EXPECT_EQ(strang.PfettenCount(haus, modul), 0);
    haus.SetSparrenAbstand(0);
    EXPECT_EQ(strang.SparrenCount(haus), 0);
}

TEST_F(ElementeTest, ModuleFieldsAndTheirBounds)
{
    const TModulFelder felder = planung.GetModulFelder();
    // Without any field the minimum search finds nothing and leaves the sentinel.
    EXPECT_EQ(felder.Left(), kNone);
    const TModulFeld feld = felder.Add();
    EXPECT_EQ(feld->GetTypID(), 5028);
    ASSERT_TRUE(feld.GetPVFeldSize());
    EXPECT_EQ(feld.GetPVFeldSize()->GetName(), QStringLiteral("PVFeldSize"));
    feld.GetPVFeldSize().SetP1({-100, 4000, 0});
    feld.GetPVFeldSize().SetP2({3000, 1000, 0});
    // P1 of the second field is left at the origin. Its rectangle therefore takes part with 0 as
    // well as with 5000 and -50, and the bounds combine corners from both fields.
    felder.Add().GetPVFeldSize().SetP2({5000, -50, 0});
    EXPECT_EQ(felder.Left(), -100);
    EXPECT_EQ(felder.Right(), 5000);
    EXPECT_EQ(felder.BottomY(), -50);
    EXPECT_EQ(felder.TopY(), 4000);
    EXPECT_EQ(felder.getItem(1).GetPVFeldSize().GetP1(), TPoint3D{});
}

TEST_F(ElementeTest, AdaptersConnectorsSlipProtections)
{
    const TAdapter adapter = planung.GetAdapterList().Add();
    adapter.SetTyp(atHochkant);
    adapter.SetP1({1, 2, 3});
    EXPECT_EQ(planung.GetAdapterList().getAdapter(0).GetTyp(), atHochkant);
    EXPECT_EQ(adapter->GetName(), QStringLiteral("Adapter"));
    // Only the low seven bits are stored.
    adapter.SetTyp(static_cast<TAdapterTyp>(0x82));
    // 0x82 with its top bit removed is 2, the value of atQuerKurzUnten.
    EXPECT_EQ(adapter.GetTyp(), atQuerKurzUnten);
    const TSchienenverbinderstueck verbinder = planung.GetSchienenverbinder().Add();
    verbinder.SetAusrichtung(varVertikal);
    EXPECT_EQ(planung.GetSchienenverbinder().getItem(0).GetAusrichtung(), varVertikal);
    EXPECT_EQ(verbinder->GetTypID(), 5022);
    const TKoord rutsch = planung.GetRutschsicherungen().Insert({5, 6, 7});
    EXPECT_EQ(rutsch->GetTypID(), 5016);
    EXPECT_EQ(planung.GetRutschsicherungen().getKoord(0).GetP1(), (TPoint3D{5, 6, 7}));
}

TEST_F(ElementeTest, Labels)
{
    const TBeschriftungsListe labels = planung.GetBeschriftungen();
    const TBeschriftungstyp erster = labels.addItem();
    // A fresh label has neither properties nor children; both appear on demand, the coordinate
    // list with the first GetKoords below.
    EXPECT_FALSE(erster->ShortProps());
    EXPECT_FALSE(erster->ChildList());
    erster.SetBeschriftung(QStringLiteral("Feld 1"));
    const TBeschriftungstyp zweiter = labels.addItem();
    zweiter.SetBeschriftung(QStringLiteral("Feld 1"));
    // Both labels carry the same text, and the search returns the first in list order. It is case
    // sensitive, as the next line shows.
    EXPECT_EQ(labels.search(QStringLiteral("Feld 1")), erster);
    EXPECT_FALSE(labels.search(QStringLiteral("feld 1")));
    const TBeschriftungsKoord koord = erster.GetKoords().addKoord();
    koord.SetFlag71(8);
    koord.SetP1({1, 1, 0});
    EXPECT_EQ(erster.GetKoords().getKoord(0).GetFlag71(), 8);
    EXPECT_EQ(erster.GetKoords().getKoord(0)->GetName(), QStringLiteral("Beschriftungskoord"));
    EXPECT_EQ(koord->FindShortProperty(5037)->PropertyKind(), pkByte);
}

TEST(LargestMultipleBelow, CountsUpToTheLimit)
{
    const struct
    {
        // The result is the largest multiple of step strictly below limit: 300 under 1000 gives
        // 900, but under 900 only 600. A step of zero or less gives 0, as does a limit too large
        // to count up to.
        double step, limit, expected;
    } faelle[] = {{300, 1000, 900}, {300, 900, 600},   {300, 300, 0},
                  {300, 301, 300},  {400, 100, 0},     {0, 1000, 0},
                  {-5, 1000, 0},    {300, 1.7e308, 0}, {300, std::numeric_limits<double>::infinity(), 0},
                  {1e-300, 1, 0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.step << " " << f.limit);
        const double result = LargestMultipleBelow(f.step, f.limit);
        // For this tiny step the exact multiple is not pinned down, since rounding decides it; the
        // test only requires the result to stay below the limit.
        if (f.step == 1e-300)
            EXPECT_LT(result, 1.0);
        else
            EXPECT_EQ(result, f.expected);
    }
}

TEST_F(ElementeTest, PositionListsReportABadIndex)
{
    MessageCollector messages;
    EXPECT_FALSE(planung.GetRutschsicherungen().getKoord(0));
    // A handle with no record behind it behaves like the empty list above: an empty result and one
    // message each, two in total.
    EXPECT_FALSE(THakenKoords().getHakenKoord(0));
    EXPECT_EQ(messages.messages.size(), 2);
}

} // namespace
