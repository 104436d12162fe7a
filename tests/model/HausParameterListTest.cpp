/*
 * Checks the house record and the geometry derived from it: corner points, overhangs, face
 * lengths, rows of rafters, purlins, battens and ribs, and whether a roof fits the building
 * height. The tests write measures through THausParameterList and compare the getters with values
 * worked out from the pitches. HausTest holds the record and SetMasse resets it to one known
 * building, so loops over roof types can reuse it. The order of writes matters, because on hip
 * roofs a new pitch or eaves overhang rewrites the verge overhang.
 */
#include "ModelTestSupport.h"

#include "ModelMath.h"

namespace {

class HausTest : public ::testing::Test
{
protected:
    ModelRecords records;
    THausParameterList haus = records.NewHaus();

    // L 8000, B 6000, H 5000, pitches 30 and 45 degrees, eaves 500, verge 400, ridge 300; the roof
    // type is written last so that the verge overhang stays as written.
    void SetMasse(TDachtyp typ)
    {
        haus.SetGebaeudelaenge(8000);
        haus.SetGebaeudebreite(6000);
        haus.SetGebaeudehoehe(5000);
        haus.SetDachneigung(30);
        haus.SetGiebelneigung(45);
        haus.SetUeberhangTraufe(500);
        // Comes after both pitches and the eaves overhang. In loops the record may still hold a
        // hip type from the pass before, and then each of those three writes recomputes the verge
        // overhang, so 400 has to be written last of the four to survive.
        haus.SetUeberhangOrt(400);
        haus.SetUeberhangFirst(300);
        haus.SetDachtyp(typ);
    }
};

TEST_F(HausTest, EmptyRecordHasNoRoofAndEveryTestPasses)
{
    EXPECT_EQ(haus.GetDachtyp(), dtNone);
    EXPECT_EQ(haus.GetBefestigungsArt(), baSparren);
    EXPECT_EQ(haus.GetDachflaecheM2(), 0.0);
    EXPECT_EQ(haus.GetOrtganglaenge(), 0.0);
    EXPECT_EQ(haus.getLattenAnzahl(), 0);
    EXPECT_TRUE(haus.IsPointOnDachflaeche({123, -456, 0}, 0));
    EXPECT_TRUE(haus.IsDachHochGenugForBreite(1e6));
    EXPECT_TRUE(haus.IsDachHochGenugForHoehe(-1));
    EXPECT_TRUE(haus.IsDachHochGenugForTraufWinkel(89));
    EXPECT_TRUE(haus.IsDachHochGenugForGiebelWinkel(0));
    EXPECT_TRUE(haus.IsDachHochGenugForUeberhangTraufe(1e6));
    TPoint3DList points;
    points.Add({1, 2, 3});
    haus.getDachPunkte(points);
    haus.getGebaeudePunkte(points);
    // Both calls append to the list rather than replace it, and each adds ten points even without
    // a roof: 1 + 10 + 10 = 21.
    ASSERT_EQ(points.Count(), 21);
    EXPECT_EQ(points[0], (TPoint3D{1, 2, 3}));
    EXPECT_EQ(points[20], TPoint3D{});
}

TEST_F(HausTest, ValuesAreShortPropertiesUnderTheirIDs)
{
    haus.SetDachdeckung(ddTrapez);
    haus.SetSparrenbreite(80);
    haus.SetHochsickenBeachten(true);
    haus.SetSuedabweichung(-15);
    std::int32_t ordinal = 0;
    ASSERT_TRUE(haus->GetShortValue_LongInt(1001, ordinal));
    EXPECT_EQ(ordinal, 5);
    // The kind a value is stored under is part of the record's format, because a getter that meets
    // another kind treats the value as absent.
    ASSERT_EQ(haus->FindShortProperty(1020)->PropertyKind(), pkLongInt);
    ASSERT_EQ(haus->FindShortProperty(1025)->PropertyKind(), pkBoolean);
    EXPECT_EQ(haus.GetSuedabweichung(), -15);
    // An enumeration reads the low byte of the stored ordinal.
    haus->SetShortValue_LongInt(1015, 0x103);
    // 0x103 is 259, with a low byte of 3, the ordinal of dtSatteldach; the higher byte is ignored.
    EXPECT_EQ(haus.GetDachtyp(), dtSatteldach);
    // A value of another kind under the ID reads as absent.
    haus->SetShortValue_Text(1003, QStringLiteral("steil"));
    EXPECT_EQ(haus.GetDachneigung(), 0.0);
}

TEST_F(HausTest, StartValuesOfANewProjectGiveTheEavesPoint)
{
    SetStartwerte(haus);
    const double t = std::tan(5 * kGrad);
    // tan 5 degrees is 0.0875, so the wall top at the eaves lies 262.5 below the ridge, at 4737.5.
    // The overhang of 500 carries the face down the same slope by another 43.7, which gives 4693.8
    // at y -3500.
    const double e2 = 5000 - 3000 * t;
    TPoint3DList g;
    haus.getGebaeudePunkte(g);
    ASSERT_EQ(g.Count(), 10);
    ExpectPoint({-4000, -3000, e2}, g[0]);
    ExpectPoint({4000, 0, 5000}, g[2]);
    ExpectPoint({-4000, 3000, 0}, g[9]);
    TPoint3DList d;
    haus.getDachPunkte(d);
    ASSERT_EQ(d.Count(), 10);
    ExpectPoint({-4500, -3500, e2 - 500 * t}, d[0]);
    ExpectPoint({4500, -3500, e2 - 500 * t}, d[1]);
    ExpectPoint({4500, 0, 5000}, d[2]);
    ExpectPoint({-4500, 0, 5000}, d[3]);
    ExpectPoint({4500, 3500, e2 - 500 * t}, d[5]);
    ExpectPoint({-4000, -3000, 0}, d[6]);
}

struct PunktFall
{
    TDachtyp typ;
    int index;
    bool dach;
    // A function, so the point is computed when the test runs. Lambdas without captures convert to
    // this pointer, and they can do without captures because the constants they use have namespace
    // scope.
    TPoint3D (*expected)();
};

// With L 8000, B 6000, H 5000, t = tan 30, tan 45 = 1, T 500, O 400, F 300.
const double t30 = std::tan(30 * kGrad);
// Wall height at the low side of a mono-pitch roof, which falls over the whole breadth: 5000 -
// 6000 * 0.5774 = 1535.9.
const double e1 = 5000 - 6000 * t30;
const double e2 = 5000 - 3000 * t30;
// Plan distance from the end wall to the ridge's end: the hip climbs 1732 at its own pitch, here
// 45 degrees, so it needs 1732 of run.
const double h = 3000 * t30 / std::tan(45 * kGrad);

const PunktFall kPunkte[] = {
    {dtPultdach, 0, false,
     [] {
         return TPoint3D{-4000, -3000, e1};
     }},
    {dtPultdach, 3, false,
     [] {
         return TPoint3D{-4000, 3000, 5000};
     }},
    {dtPultdach, 4, false, [] { return TPoint3D{}; }},
    {dtPultdach, 1, true,
     [] {
         return TPoint3D{4400, -3500, e1 - 500 * t30};
     }},
    {dtPultdach, 2, true,
     [] {
         return TPoint3D{4400, 3300, 5000 + 300 * t30};
     }},
    {dtTrogdach, 2, false,
     [] {
         return TPoint3D{4000, 0, e2};
     }},
    {dtTrogdach, 0, true,
     [] {
         return TPoint3D{-4400, -3500, 5000 + 500 * t30};
     }},
    {dtTrogdach, 3, true,
     [] {
         return TPoint3D{-4400, 0, e2};
     }},
    {dtTrogdach, 5, true,
     [] {
         return TPoint3D{4400, 3500, 5000 + 500 * t30};
     }},
    {dtSatteldach, 4, true,
     [] {
         return TPoint3D{-4400, 3500, e2 - 500 * t30};
     }},
    {dtWalmdach_Laengsseite, 2, false,
     [] {
         return TPoint3D{4000 - h, 0, 5000};
     }},
    {dtWalmdach_Laengsseite, 3, true,
     [] {
         return TPoint3D{-4000 + h, 0, 5000};
     }},
    {dtWalmdach_Laengsseite, 0, true,
     [] {
         return TPoint3D{-4400, -3500, e2 - 500 * t30};
     }},
    {dtWalmdach_Giebelseite, 0, false,
     [] {
         // On the gable side the plan is turned: breadth runs along x and length along y, so the
         // eaves overhang widens x and the verge overhang extends y.
         return TPoint3D{3000, -4000, e2};
     }},
    {dtWalmdach_Giebelseite, 3, false,
     [] {
         return TPoint3D{0, -4000 + h, 5000};
     }},
    {dtWalmdach_Giebelseite, 8, false,
     [] {
         return TPoint3D{-3000, 4000, 0};
     }},
    {dtWalmdach_Giebelseite, 1, true,
     [] {
         return TPoint3D{3500, 4400, e2 - 500 * t30};
     }},
    {dtWalmdach_Giebelseite, 4, true,
     [] {
         return TPoint3D{-3500, -4400, e2 - 500 * t30};
     }},
    {dtWalmdach_Giebelseite, 9, true,
     [] {
         return TPoint3D{-3000, -4000, 0};
     }},
    {dtFlachdach, 0, true, [] { return TPoint3D{}; }},
};

TEST_F(HausTest, BuildingAndRoofPointsOfEveryRoofType)
{
    for (const PunktFall& fall : kPunkte) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int(fall.typ) << (fall.dach ? " D" : " G") << fall.index);
        SetMasse(fall.typ);
        const auto points = fall.dach ? haus.DachPunkte() : haus.GebaeudePunkte();
        ExpectPoint(fall.expected(), points[static_cast<std::size_t>(fall.index)], 1e-6);
    }
}

TEST_F(HausTest, HipRoofsKeepTheVergeOverhangInStepWithTheEaves)
{
    for (TDachtyp typ : {dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        SetMasse(typ);
        haus.SetUeberhangTraufe(600);
        // The hip and main faces share one eaves height, so the verge overhang is the eaves
        // overhang * tan(main) / tan(hip): 600 * 0.5774 / 1 = 346.4, then 600 at equal pitches and
        // 1039.2 for 45 against 30 degrees.
        EXPECT_NEAR(haus.GetUeberhangOrt(), 600 * t30, 1e-9);
        haus.SetGiebelneigung(30);
        EXPECT_DOUBLE_EQ(haus.GetUeberhangOrt(), 600);
        haus.SetDachneigung(45);
        EXPECT_NEAR(haus.GetUeberhangOrt(), 600 / t30, 1e-9);
        // Without a main pitch there is no rise to follow.
        haus.SetDachneigung(0);
        EXPECT_EQ(haus.GetUeberhangOrt(), 0.0);
        // A hip face without pitch would need an endless overhang: the one there is stays.
        haus.SetDachneigung(30);
        haus.SetUeberhangOrt(444);
        haus.SetGiebelneigung(0);
        EXPECT_EQ(haus.GetUeberhangOrt(), 444.0);
    }
    for (TDachtyp typ : {dtNone, dtPultdach, dtTrogdach, dtSatteldach, dtFlachdach}) {
        SetMasse(typ);
        haus.SetUeberhangTraufe(600);
        haus.SetDachneigung(20);
        haus.SetGiebelneigung(20);
        EXPECT_EQ(haus.GetUeberhangOrt(), 400.0);
    }
}

TEST_F(HausTest, RoofFaceArea)
{
    const double c = std::cos(30 * kGrad);
    SetMasse(dtPultdach);
    // The width is 8000 + 2 * 400 and the run in plan 6000 + 500 + 300. Dividing by cos 30 turns
    // the run into slope length, and 1e6 turns square millimetres into 69.1 square metres.
    EXPECT_NEAR(haus.GetDachflaecheM2(), 8800.0 * 6800 / c / 1e6, 1e-9);
    SetMasse(dtSatteldach);
    EXPECT_NEAR(haus.GetDachflaecheM2(), 8800.0 * 7000 / 2 / c / 1e6, 1e-9);
    SetMasse(dtTrogdach);
    EXPECT_NEAR(haus.GetDachflaecheM2(), 8800.0 * 7000 / 2 / c / 1e6, 1e-9);
    for (TDachtyp typ : {dtWalmdach_Laengsseite, dtWalmdach_Giebelseite, dtFlachdach}) {
        SetMasse(typ);
        EXPECT_EQ(haus.GetDachflaecheM2(), 0.0);
    }
}

TEST_F(HausTest, FaceAndVergeLengthsWriteBackToTheSameBuilding)
{
    for (TDachtyp typ :
         {dtPultdach, dtTrogdach, dtSatteldach, dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        SCOPED_TRACE(int(typ));
        SetMasse(typ);
        // Hip roofs carry the verge overhang that follows the eaves.
        haus.SetUeberhangTraufe(500);
        const double laenge = haus.GetDachflaechenlaenge();
        // On the gable side the face's length lies across the house, breadth plus both eaves
        // overhangs; on the other types it is the length plus both verge overhangs.
        EXPECT_EQ(laenge, typ == dtWalmdach_Giebelseite ? 6000 + 1000 : 8000 + 2 * haus.GetUeberhangOrt());
        haus.SetDachflaechenlaenge(laenge);
        EXPECT_NEAR(haus.GetGebaeudelaenge(), 8000, 1e-9);
        EXPECT_NEAR(haus.GetGebaeudebreite(), 6000, 1e-9);
        const double ortgang = haus.GetOrtganglaenge();
        EXPECT_GT(ortgang, 0.0);
        haus.SetOrtganglaenge(ortgang);
        EXPECT_NEAR(haus.GetGebaeudebreite(), 6000, 1e-6);
        // An unchanged breadth alone would also pass with a setter that does nothing; 100 mm more
        // must widen the house.
        haus.SetOrtganglaenge(ortgang + 100);
        EXPECT_GT(haus.GetGebaeudebreite(), 6000);
    }
    SetMasse(dtSatteldach);
    EXPECT_NEAR(haus.GetOrtganglaenge(), 3500 / std::cos(30 * kGrad), 1e-9);
    SetMasse(dtFlachdach);
    haus.SetDachflaechenlaenge(1);
    haus.SetOrtganglaenge(1);
    EXPECT_EQ(haus.GetGebaeudelaenge(), 8000.0);
    EXPECT_EQ(haus.GetGebaeudebreite(), 6000.0);
}

TEST_F(HausTest, VergeOfAHipGableWithoutMainPitchStoresNothing)
{
    SetMasse(dtWalmdach_Giebelseite);
    haus.SetDachneigung(0);
    // The plan run of this face depends on the breadth through tan(main) / tan(hip). With the main
    // pitch at 0 that factor is 0, so no breadth can be found for a verge of 5000 and the old one
    // stays.
    haus.SetOrtganglaenge(5000);
    EXPECT_EQ(haus.GetGebaeudebreite(), 6000.0);
}

// A gable roof whose face is 5000 mm wide: L 4000 and verge overhang 500, so X0 = -2500.
class SparrenTest : public HausTest
{
protected:
    void SetUp() override
    {
        SetStartwerte(haus);
        // Has to follow SetStartwerte, which writes a length of 8000.
        haus.SetGebaeudelaenge(4000);
    }
};

TEST_F(SparrenTest, SevenRaftersCentredOnAFaceOf5000)
{
    // Counts gaps, not rafters: 5000 / 800 = 6.25 gives 6 gaps and so 7 rafters. The 200 left over
    // is halved, which puts the first one 100 in from the edge, at -2400.
    EXPECT_EQ(haus.getSparrenAnzahl(), 6);
    EXPECT_DOUBLE_EQ(haus.getSparrenBeginn(), 100);
    std::vector<double> rafters;
    // The loop ends because the search answers strictly beyond x and finally with kNone; an answer
    // of x itself would repeat forever.
    for (double x = haus.getNextSparren(-1e9); x < kNone; x = haus.getNextSparren(x))
        rafters.push_back(x);
    EXPECT_EQ(rafters, (std::vector<double>{-2400, -1600, -800, 0, 800, 1600, 2400}));
    std::vector<double> backwards;
    for (double x = haus.getPrevSparren(1e9); x > -kNone; x = haus.getPrevSparren(x))
        backwards.push_back(x);
    EXPECT_EQ(backwards.size(), 7u);
    EXPECT_EQ(backwards.front(), 2400);
}

TEST_F(SparrenTest, NextAndPreviousRafter)
{
    EXPECT_EQ(haus.getNextSparren(-2500), -2400);
    EXPECT_EQ(haus.getNextSparren(-2400), -1600);
    EXPECT_EQ(haus.getPrevSparren(-2400), -kNone);
    EXPECT_EQ(haus.getPrevSparren(2500), 2400);
    EXPECT_EQ(haus.getPrevSparren(2400), 1600);
    EXPECT_EQ(haus.getNextSparren(2400), kNone);
    EXPECT_EQ(haus.getNextSparren(10), 800);
    EXPECT_EQ(haus.getPrevSparren(10), 0);
}

TEST_F(SparrenTest, OverARafterStrictlyWithinItsWidth)
{
    double mitte = 7;
    EXPECT_TRUE(haus.IsUeberSparren(-2400 + 39, mitte));
    EXPECT_EQ(mitte, -2400);
    EXPECT_TRUE(haus.IsUeberSparren(800 - 39.9, mitte));
    EXPECT_EQ(mitte, 800);
    // A rafter 80 wide covers less than 40 to each side, so exactly 40 is a miss. Resetting to 7
    // shows that a miss leaves mitte untouched.
    mitte = 7;
    EXPECT_FALSE(haus.IsUeberSparren(800 + 40, mitte));
    EXPECT_FALSE(haus.IsUeberSparren(400, mitte));
    EXPECT_FALSE(haus.IsUeberSparren(-2460, mitte));
    EXPECT_EQ(mitte, 7);
}

TEST_F(SparrenTest, SpacingFromARafterCount)
{
    haus.setSparrenAbstandByAnzahl(7);
    // The outer rafters end flush with the verges: 4920 between their centres over 6 gaps is 820,
    // which leaves 40, half a rafter, at each side.
    EXPECT_DOUBLE_EQ(haus.GetSparrenAbstand(), (5000.0 - 80) / 6);
    // One rafter or none leaves no spacing to spread.
    haus.setSparrenAbstandByAnzahl(1);
    haus.setSparrenAbstandByAnzahl(0);
    EXPECT_DOUBLE_EQ(haus.GetSparrenAbstand(), (5000.0 - 80) / 6);
}

TEST_F(SparrenTest, ASpacingOfZeroMeansNoRafters)
{
    for (double spacing : {0.0, -800.0}) {
        haus.SetSparrenAbstand(spacing);
        // -1 gaps stands for no rafters, so that the count plus one still gives the number of
        // rafters.
        EXPECT_EQ(haus.getSparrenAnzahl(), -1);
        EXPECT_EQ(haus.getSparrenBeginn(), 0.0);
        EXPECT_EQ(haus.getNextSparren(0), kNone);
        EXPECT_EQ(haus.getPrevSparren(0), -kNone);
        double mitte = 7;
        EXPECT_FALSE(haus.IsUeberSparren(-2400, mitte));
        EXPECT_EQ(mitte, 7);
    }
}

TEST_F(SparrenTest, ATinySpacingIsSearchedWithoutWalkingEveryRafter)
{
    haus.SetSparrenAbstand(1e-5);
    // With 5e8 gaps, stepping from the edge to x 0 would take 2.5e8 turns, so the search has to
    // compute the neighbour from the spacing. The tolerance of 1 allows for rounding in 5000 /
    // 1e-5.
    EXPECT_NEAR(haus.getSparrenAnzahl(), 500000000, 1);
    const double next = haus.getNextSparren(0);
    EXPECT_GT(next, 0.0);
    EXPECT_LT(next, 1e-5);
    const double prev = haus.getPrevSparren(0);
    EXPECT_LT(prev, 0.0);
    EXPECT_GT(prev, -1e-5);
}

TEST_F(SparrenTest, SheetRibsLikeRafters)
{
    haus.SetSickenAbstand(300);
    EXPECT_EQ(haus.getSickenAnzahl(), 16);
    EXPECT_DOUBLE_EQ(haus.getSickenBeginn(), 300 * (5000.0 / 300 - 16) / 2);
    EXPECT_DOUBLE_EQ(haus.getNextSicke(-2500), -2500 + haus.getSickenBeginn());
    haus.SetSickenAbstand(0);
    EXPECT_EQ(haus.getNextSicke(-2500), kNone);
}

TEST_F(HausTest, RaftersOfTheMonoPitchAndTheHipGable)
{
    SetMasse(dtPultdach);
    haus.SetSparrenAbstand(1000);
    // Face 8800 wide from X0 = D3.x = -4400.
    EXPECT_EQ(haus.getSparrenAnzahl(), 8);
    EXPECT_DOUBLE_EQ(haus.getNextSparren(-1e9), -4400 + 400);
    SetMasse(dtWalmdach_Giebelseite);
    haus.SetSparrenAbstand(1000);
    // Face D0.x - D4.x = 7000 from X0 = D4.x = -3500.
    EXPECT_EQ(haus.getSparrenAnzahl(), 7);
    // 7000 divides evenly by 1000, so nothing is left over and the first rafter stands on the edge
    // itself.
    EXPECT_DOUBLE_EQ(haus.getNextSparren(-1e9), -3500);
}

TEST_F(HausTest, PurlinsFromTheTopLineDown)
{
    SetStartwerte(haus);
    const double step = 1200 * std::cos(5 * kGrad);
    // trunc(3000) div trunc(1195.43) + 1
    EXPECT_EQ(haus.getPfettenAnzahl(), 3);
    EXPECT_DOUBLE_EQ(haus.getPfettenBeginn(), step);
    // Next means downwards, towards smaller y, the reverse of the rafters, where it means larger
    // x.
    EXPECT_EQ(haus.getNextPfette(100), 0);
    EXPECT_DOUBLE_EQ(haus.getNextPfette(0), -step);
    EXPECT_DOUBLE_EQ(haus.getNextPfette(-step), -2 * step);
    EXPECT_DOUBLE_EQ(haus.getNextPfette(-3 * step + 1), -3 * step);
    EXPECT_EQ(haus.getNextPfette(-3 * step), kNone);
    EXPECT_EQ(haus.getPrevPfette(0), -kNone);
    EXPECT_EQ(haus.getPrevPfette(-1), 0);
    EXPECT_DOUBLE_EQ(haus.getPrevPfette(-1e9), -3 * step);
    haus.setPfettenAbstandByAnzahl(4);
    EXPECT_DOUBLE_EQ(haus.GetPfettenAbstand(), (80 + 3000 / std::cos(5 * kGrad)) / 3);
}

TEST_F(HausTest, PurlinsCloserThanAMillimetreAreNone)
{
    SetStartwerte(haus);
    // The count divides by the spacing cut to whole millimetres, so 0.5 would be a division by 0
    // just as 0.0 would.
    for (double spacing : {0.0, 0.5}) {
        haus.SetPfettenAbstand(spacing);
        EXPECT_EQ(haus.getPfettenAnzahl(), -1);
        EXPECT_EQ(haus.getNextPfette(100), kNone);
        EXPECT_EQ(haus.getPrevPfette(-100), -kNone);
    }
    haus.setPfettenAbstandByAnzahl(1);
    EXPECT_EQ(haus.GetPfettenAbstand(), 0.5);
}

TEST_F(HausTest, BattensOfAGableRoofCountBothFaces)
{
    SetStartwerte(haus);
    const double s = 200 * std::cos(5 * kGrad);
    EXPECT_EQ(haus.getLattenAnzahl(), static_cast<int>((7000 - 40) / s));
    // Battens are laid up from the eaves, and what is left over lies at the ridge: 3460 / 199.24 =
    // 17.37, so the first batten is 0.37 of a step, about 73 mm, below the ridge.
    const double beginn = s * ModelMath::Frac((3500 - 40) / s);
    EXPECT_DOUBLE_EQ(haus.getLattenBeginn(), beginn);
    EXPECT_DOUBLE_EQ(haus.getNextDachlatte(0), -beginn);
    EXPECT_DOUBLE_EQ(haus.getNextDachlatte(-beginn), -beginn - s);
    // The lowest batten of the face lies one batten width above the eaves.
    EXPECT_NEAR(haus.getPrevDachlatte(-1e9), -3500 + 40, 1e-6);
    EXPECT_EQ(haus.getNextDachlatte(-3500 + 40 - 1e-6), kNone);
    EXPECT_EQ(haus.getPrevDachlatte(-beginn), -kNone);
    haus.SetDachtyp(dtPultdach);
    // Mono-pitch: one face from the low eaves (y -3500) to the high eaves (y 3500).
    EXPECT_EQ(haus.getLattenAnzahl(), static_cast<int>((7000 - 40) / s));
    EXPECT_NEAR(haus.getPrevDachlatte(-1e9), -3500 + 40, 1e-6);
    haus.SetLattenAbstand(0);
    EXPECT_EQ(haus.getLattenAnzahl(), 0);
    EXPECT_EQ(haus.getLattenBeginn(), 0.0);
    EXPECT_EQ(haus.getNextDachlatte(0), kNone);
}

TEST_F(HausTest, PointOnTheRoofFace)
{
    SetMasse(dtSatteldach);
    // Face x -4400 ... 4400, y -3500 ... 0.
    EXPECT_TRUE(haus.IsPointOnDachflaeche({-4400, -3500, 0}, 0));
    EXPECT_TRUE(haus.IsPointOnDachflaeche({-4405, 4, 0}, 5));
    EXPECT_FALSE(haus.IsPointOnDachflaeche({-4405, 0, 0}, 4));
    SetMasse(dtWalmdach_Laengsseite);
    EXPECT_FALSE(haus.IsPointOnDachflaeche({0, 1, 0}, 10));
    SetMasse(dtPultdach);
    EXPECT_TRUE(haus.IsPointOnDachflaeche({0, 3300 + 10, 0}, 10));
    // The tolerance depends on the roof type. The gable grants it at verge and ridge, the
    // mono-pitch at its upper edge, 3310 against 3300, but not at the verge, where 4401 fails by
    // 1.
    EXPECT_FALSE(haus.IsPointOnDachflaeche({4401, 0, 0}, 10));
    SetMasse(dtTrogdach);
    EXPECT_TRUE(haus.IsPointOnDachflaeche({0, 3500, 0}, 0));
    EXPECT_FALSE(haus.IsPointOnDachflaeche({0, -1, 0}, 100));
    // The hip face at the front of a hip gable: x -3500 ... 3500, y from the eaves to the ridge end.
    SetMasse(dtWalmdach_Giebelseite);
    EXPECT_TRUE(haus.IsPointOnDachflaeche({0, -4000, 0}, 0));
    EXPECT_TRUE(haus.IsPointOnDachflaeche({3500, -4400, 0}, 0));
    // The hip face stops at the ridge's end, y -4000 + 1732 = -2268, so the middle of the house is
    // beyond it.
    EXPECT_FALSE(haus.IsPointOnDachflaeche({0, 0, 0}, 0));
    EXPECT_FALSE(haus.IsPointOnDachflaeche({3501, -4000, 0}, 0));
}

TEST_F(HausTest, DistanceFromTheFrontEdgeAlongTheSlope)
{
    SetMasse(dtSatteldach);
    const double c = std::cos(30 * kGrad);
    // Measured from the wall at y -3000, not from the eaves edge at -3500: 2000 in plan is 2309.4
    // along the slope.
    EXPECT_DOUBLE_EQ(haus.DistPointToFusspfette({0, -1000, 0}, c, 0), 2000 / c);
    EXPECT_EQ(haus.DistPointToFusspfette({0, -1000, 0}, 0, 0), 0.0);
    SetMasse(dtFlachdach);
    EXPECT_EQ(haus.DistPointToFusspfette({0, -1000, 0}, c, 0), 0.0);
}

TEST_F(HausTest, RoofHeightTestsHoldAtEquality)
{
    for (TDachtyp typ :
         {dtPultdach, dtTrogdach, dtSatteldach, dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        SCOPED_TRACE(int(typ));
        SetMasse(typ);
        // A house this long gives the hips ample room, so that the height alone decides in the
        // checks below.
        haus.SetGebaeudelaenge(1e6);
        // A mono-pitch climbs over the full breadth, 0.5774 * 6500 = 3752.8, the other types over
        // half of it, 0.5774 * 3500 = 2020.7.
        const double k = typ == dtPultdach ? 1.0 : 0.5;
        const double rise = std::tan(30 * kGrad) * (500 + k * 6000);
        EXPECT_TRUE(haus.IsDachHochGenugForHoehe(rise));
        // The next smaller double already fails, so the limit is compared exactly; a formula that
        // multiplies in another order could round differently and break this pair.
        EXPECT_FALSE(haus.IsDachHochGenugForHoehe(std::nextafter(rise, 0.0)));
        haus.SetGebaeudehoehe(rise);
        EXPECT_TRUE(haus.IsDachHochGenugForBreite(6000));
        EXPECT_FALSE(haus.IsDachHochGenugForBreite(6001));
        EXPECT_TRUE(haus.IsDachHochGenugForUeberhangTraufe(499));
        EXPECT_FALSE(haus.IsDachHochGenugForUeberhangTraufe(501));
        EXPECT_TRUE(haus.IsDachHochGenugForTraufWinkel(29));
        EXPECT_FALSE(haus.IsDachHochGenugForTraufWinkel(31));
    }
    SetMasse(dtFlachdach);
    EXPECT_TRUE(haus.IsDachHochGenugForHoehe(0));
}

TEST_F(HausTest, HipOnTheLongSideNeedsRoomForTheHips)
{
    SetMasse(dtWalmdach_Laengsseite);
    // Rise tan 30 * 3500 = 2020.7; the hips run rise / tan(hip pitch) within L/2 + O = 4400.
    const double rise = std::tan(30 * kGrad) * 3500;
    EXPECT_TRUE(haus.IsDachHochGenugForGiebelWinkel(45));
    // The lowest hip pitch that still fits, atan(2020.7 / 4400) = 24.7 degrees; flatter hips run
    // further in, past the middle.
    const double steepest = std::atan(rise / 4400) / kGrad;
    EXPECT_TRUE(haus.IsDachHochGenugForGiebelWinkel(steepest + 0.01));
    EXPECT_FALSE(haus.IsDachHochGenugForGiebelWinkel(steepest - 0.01));
    EXPECT_FALSE(haus.IsDachHochGenugForGiebelWinkel(0));
    haus.SetDachneigung(0);
    EXPECT_TRUE(haus.IsDachHochGenugForGiebelWinkel(0));
    // Other roof types do not look at the hip pitch.
    SetMasse(dtSatteldach);
    EXPECT_TRUE(haus.IsDachHochGenugForGiebelWinkel(0));
}

// Both hip roofs are the same building planned from another side: a hip pitch whose faces would run
// past the middle of the house is refused on both, and one that fits is taken on both.
TEST_F(HausTest, BothHipRoofsTakeTheSameHipPitches)
{
    // clang-format off
    const struct { double Laenge, Breite, Dach, Walm; bool Passt; } faelle[] = {
        // 12 x 16 m at 40 degrees: 25 degrees would run the hip face 10.8 m in from an 8 m half.
        {16000, 12000, 40, 25, false},
        {16000, 12000, 40, 35, true},
        {16000, 12000, 40, 60, true},
        {8000, 6000, 30, 20, false},
        {8000, 6000, 30, 30, true},
        {20000, 10000, 45, 40, true},
        {20000, 10000, 45, 25, false},
        {12000, 12000, 60, 55, false},
        {12000, 12000, 60, 65, true},
    };
    // clang-format on
    for (const auto& fall : faelle)
        for (TDachtyp typ : {dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
            SCOPED_TRACE(testing::Message() << int(typ) << ": " << fall.Laenge << " x " << fall.Breite
                                            << " at " << fall.Dach << " with hips of " << fall.Walm);
            SetMasse(typ);
            haus.SetGebaeudelaenge(fall.Laenge);
            haus.SetGebaeudebreite(fall.Breite);
            // High enough for each row of the table, so a refusal comes from the run of the hips
            // and not from the height.
            haus.SetGebaeudehoehe(20000);
            haus.SetDachneigung(fall.Dach);
            haus.SetGiebelneigung(45);
            // The pitch in question is the argument, not the stored 45. For 8000 x 6000 at 30
            // degrees the ridge is 1732 above the wall tops: at 20 degrees the hip runs 4759, past
            // the half of 4000, at 30 degrees 3000, which fits.
            EXPECT_EQ(haus.IsDachHochGenugForGiebelWinkel(fall.Walm), fall.Passt);
        }
}

} // namespace
