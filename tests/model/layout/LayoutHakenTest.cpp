/*
 * Runs single steps of the layout generator on hand-placed rails and compares the resulting
 * fasteners, slip protections, adapters and rail ends with worked positions. The fixture builds
 * house and planning from one set of records; a test changes a few settings, inserts rails, calls
 * the step and reads the result back through the rail handle or the planning's lists. The steps
 * build on each other: trimming reads the fasteners, slip protections need modules in strings, and
 * adapters need clamps, so a test runs the earlier step or inserts its results by hand. The later
 * fixture adds a purlin roof with a weak rail profile and asks whether overlong cantilevers could
 * be lengthened.
 */
#include "ModelTestSupport.h"

#include "DBRails.h"

#include <vector>

namespace {

// The default house (gable roof, rafters every 800 mm at x = -4400 + 800 k, corrugations every
// 300 mm at x = -4500 + 300 k) with portrait modules 1000 x 1700 mm.
class HakenTest : public ::testing::Test
{
protected:
    // The start values and Init come first, so that the settings made after them, here and in the
    // tests, are the ones the generator sees.
    void SetUp() override
    {
        SetStartwerte(haus);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
    }
    // Returns the first point of each fastener in stored order, which the tests rely on when they
    // compare by index.
    static std::vector<TPoint3D> Haken(const TSchiene& Schiene)
    {
        std::vector<TPoint3D> result;
        const THakenKoords haken = Schiene.GetBefestigerKoords();
        for (int i = 0; i < haken.Count(); ++i)
            result.push_back(haken.getHakenKoord(i).GetP1());
        return result;
    }
    // The x values alone are enough for rails that run along x, where y and z stay the same.
    static std::vector<double> X(const TSchiene& Schiene)
    {
        std::vector<double> result;
        for (const TPoint3D& p : Haken(Schiene))
            result.push_back(p.x);
        return result;
    }

    // Members are built in the order they are declared and destroyed in reverse: records must stay
    // first, because house and planning are created from it.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

// One row of settings with the number of fasteners expected on each of the two rails. Zero differs
// from -1: with zero the rail was processed and its old fasteners were removed, but nothing was
// laid on it.
struct Befestigungsfall
{
    TModulAusrichtung Ausrichtung;
    bool Zweilagig;
    TSchienenAusrichtung Schienen;
    bool KurzeSeite;
    TBefestigungsArt Art;
    int Modulschiene; // fasteners on the module rail afterwards; -1: left untouched
    int Kreuzschiene;
};

// Shows which of the two rails a combination of settings fastens, and that the other one keeps
// what it had.
TEST_F(HakenTest, WhichRailsAreFastened)
{
    // No row fastens both rails. In two layers the cross rail is fastened for landscape with
    // vertical and for portrait with horizontal rails, otherwise neither. In one layer on
    // horizontal rails the short-side flag swaps the choice: portrait takes the module rail
    // without it and the cross rail with it, landscape the other way round. On these rails along
    // x, rafters give 1 fastener (-2800, as those at the ends do not count), corrugations give 6
    // (1500 / 300 + 1) and purlins give none.
    const Befestigungsfall faelle[] = {
        {marHorizontal, true, sarVertikal, false, baSparren, -1, 3},
        {marHorizontal, true, sarHorizontal, false, baSparren, -1, -1},
        {marHorizontal, false, sarHorizontal, true, baBeton, 1, -1},
        {marHorizontal, false, sarHorizontal, false, baBeton, -1, 0},
        {marHorizontal, false, sarHorizontal, false, baSparren, -1, 1},
        {marHorizontal, false, sarHorizontal, false, baSicken, -1, 6},
        {marHorizontal, false, sarVertikal, true, baPfetten, -1, 0},
        {marHorizontal, false, sarVertikal, false, baPfetten, 0, -1},
        {marVertikal, true, sarHorizontal, true, baSparren, -1, 3},
        {marVertikal, true, sarVertikal, false, baSparren, -1, -1},
        {marVertikal, false, sarHorizontal, false, baBallast, 0, -1},
        {marVertikal, false, sarHorizontal, false, baBeton, 1, -1},
        {marVertikal, false, sarHorizontal, true, baSparren, -1, 1},
        {marVertikal, false, sarHorizontal, true, baBeton, -1, 0},
        {marVertikal, false, sarVertikal, false, baPfetten, -1, 0},
        {marDoppeltQuer, false, sarHorizontal, false, baSparren, -1, -1},
    };
    // The row number appears in the failure message, since the rows have no names.
    int fall = 0;
    for (const Befestigungsfall& f : faelle) {
        SCOPED_TRACE(fall++);
        planung.SetModulausrichtung(f.Ausrichtung);
        planung.SetZweilagig(f.Zweilagig);
        planung.SetSchienenausrichtung(f.Schienen);
        planung.SetUseKlemmungKurzeSeite(f.KurzeSeite);
        haus.SetBefestigungsArt(f.Art);
        // Both lists are emptied, so that rails of the previous row cannot affect this one.
        planung.GetSchienen().Clear();
        planung.GetKreuzSchienen().Clear();
        // Rafters -2800, corrugations -3600 ... -2100 lie under the rails.
        const TSchiene modul = planung.GetSchienen().Insert({-3600, 0, 0}, {-2000, 0, 0}, false);
        const TSchiene kreuz = planung.GetKreuzSchienen().Insert({-3600, 0, 0}, {-2000, 0, 0}, false);
        // A marker far off the rail, at a position no fastener can get. If it is still there after
        // the run, the rail was left alone.
        modul.GetBefestigerKoords().Insert({12345, 0, 0});
        kreuz.GetBefestigerKoords().Insert({12345, 0, 0});
        planung.CreateHakenKoords(haus, 1000);
        // Returns -1 if the marker is the sole entry, otherwise the number of fasteners. An
        // emptied rail gives 0, so it is not mistaken for an untouched one.
        const auto anzahl = [](const TSchiene& s) {
            const std::vector<double> x = X(s);
            return x.size() == 1 && x[0] == 12345 ? -1 : static_cast<int>(x.size());
        };
        EXPECT_EQ(anzahl(modul), f.Modulschiene);
        EXPECT_EQ(anzahl(kreuz), f.Kreuzschiene);
    }
}

// Rafters exactly at a rail end do not count, corrugations there do. The same rail is used for
// both, so the runs also show that old fasteners are replaced and not added to.
TEST_F(HakenTest, RaftersBetweenTheEndsCorrugationsIncludingThem)
{
    haus.SetBefestigungsArt(baSparren);
    // Rafters at -3600 and -2000 lie exactly at the rail ends.
    const TSchiene schiene = planung.GetSchienen().Insert({-3600, 100, 20}, {-2000, 100, 20}, false);
    planung.CreateHakenKoords(haus, -1);
    ASSERT_EQ(Haken(schiene).size(), 1u);
    ExpectPoint({-2800, 100, 20}, Haken(schiene)[0]);
    // Twice gives the same fasteners.
    planung.CreateHakenKoords(haus, -1);
    EXPECT_EQ(Haken(schiene).size(), 1u);

    haus.SetBefestigungsArt(baSicken);
    // The rail is moved through the list, and the handle from Insert shows the change because both
    // refer to the same record. The new ends -4200 and -3600 lie on corrugations, so both are
    // expected along with -3900.
    planung.GetSchienen().getSchiene(0).GetSchienenKoords().SetP1({-4200, 100, 20});
    planung.GetSchienen().getSchiene(0).GetSchienenKoords().SetP2({-3600, 100, 20});
    planung.CreateHakenKoords(haus, -1);
    EXPECT_EQ(X(schiene), (std::vector<double>{-4200, -3900, -3600}));

    // Without a spacing there is no rafter or corrugation.
    haus.SetSickenAbstand(0);
    // The three fasteners of the run before must be gone too: a spacing of zero clears the rail
    // and does not just skip it.
    planung.CreateHakenKoords(haus, -1);
    EXPECT_TRUE(Haken(schiene).empty());
}

// Erwartet holds distances from the end where the spreading starts, so one row serves both rail
// directions.
struct Verteilung
{
    double Laenge;
    double Abstand;
    std::vector<double> Erwartet;
};

// What is left over after whole spacings is split between both ends: 3050 holds three of 1000, and
// the remaining 50 puts the first fastener at 25. On 150 no whole spacing fits, so both fasteners
// fall on the middle at 75. With -1 the rafter spacing of 800 applies: 3000 / 800 = 3.75 becomes
// four equal fields of 750, hence five fasteners.
TEST_F(HakenTest, TwoLayerFastenersAreSpreadAlongTheRail)
{
    // On a flat roof the length along the slope equals the distance in y, so the expected values
    // need no conversion.
    haus.SetDachneigung(0);
    planung.SetZweilagig(true);
    const Verteilung faelle[] = {
        {3000, 1000, {0, 1000, 2000, 3000}},
        {3050, 1000, {25, 1025, 2025, 3025}},
        {150, 1000, {75, 75}},
        {3000, -1, {0, 750, 1500, 2250, 3000}},
    };
    for (const Verteilung& f : faelle) {
        SCOPED_TRACE(f.Laenge);
        // Portrait: down the slope from the upper end.
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
        planung.GetKreuzSchienen().Clear();
        // P1 is the upper end at y = Laenge, so an expected distance is subtracted from Laenge to
        // give y.
        const TSchiene hang = planung.GetKreuzSchienen().Insert({500, f.Laenge, 0}, {500, 0, 0}, false);
        planung.CreateHakenKoords(haus, f.Abstand);
        const std::vector<TPoint3D> haken = Haken(hang);
        ASSERT_EQ(haken.size(), f.Erwartet.size());
        for (std::size_t i = 0; i < haken.size(); ++i)
            ExpectPoint({500, f.Laenge - f.Erwartet[i], 0}, haken[i]);
        // Landscape: along x from the left end.
        planung.SetModulausrichtung(marHorizontal);
        planung.SetSchienenausrichtung(sarVertikal);
        planung.GetKreuzSchienen().Clear();
        const TSchiene quer =
            planung.GetKreuzSchienen().Insert({100, 300, 0}, {100 + f.Laenge, 300, 0}, false);
        planung.CreateHakenKoords(haus, f.Abstand);
        std::vector<double> erwartet;
        // The landscape rail starts at x = 100, which is added to each distance.
        for (double e : f.Erwartet)
            erwartet.push_back(100 + e);
        EXPECT_EQ(X(quer), erwartet);
    }
}

// The spacing counts along the slope, not in plan. The rail is 3000 long on the slope, and the
// second fastener lies 1000 from its upper end, which leaves 2000 c in y and 2000 s in z.
TEST_F(HakenTest, DownTheSlopeFollowsThePitch)
{
    haus.SetDachneigung(30);
    planung.SetZweilagig(true);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const TSchiene hang = planung.GetKreuzSchienen().Insert({500, 3000 * c, 3000 * s}, {500, 0, 0}, false);
    planung.CreateHakenKoords(haus, 1000);
    const std::vector<TPoint3D> haken = Haken(hang);
    ASSERT_EQ(haken.size(), 4u);
    ExpectPoint({500, 2000 * c, 2000 * s}, haken[1]);
}

// With raised corrugations considered, fasteners may sit only at 100 + 200 k. A distance of 600 is
// three corrugations, which gives 100 to 2500. The next would be 3100, past the rail end, so the
// last one goes to 2900, the last corrugation on the rail, after a shorter step of 400.
TEST_F(HakenTest, TwoLayerFastenersOnTheCorrugationPattern)
{
    planung.SetZweilagig(true);
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarVertikal);
    haus.SetHochsickenBeachten(true);
    haus.SetSickenAbstand(200);
    const TSchiene quer = planung.GetKreuzSchienen().Insert({0, 300, 0}, {3000, 300, 0}, false);
    planung.CreateHakenKoords(haus, 600);
    EXPECT_EQ(X(quer), (std::vector<double>{100, 700, 1300, 1900, 2500, 2900}));
    // Without a fixed distance the rafter spacing spreads them as usual.
    planung.CreateHakenKoords(haus, -1);
    EXPECT_EQ(X(quer).size(), 5u);
}

// The spacing can come from the rafters, from the argument or from the corrugations. A zero in
// each of them in turn must leave the rail empty.
TEST_F(HakenTest, ZeroSpacingsLayNoFasteners)
{
    planung.SetZweilagig(true);
    haus.SetSparrenAbstand(0);
    const TSchiene hang = planung.GetKreuzSchienen().Insert({500, 3000, 0}, {500, 0, 0}, false);
    planung.CreateHakenKoords(haus, -1);
    EXPECT_TRUE(Haken(hang).empty());
    planung.CreateHakenKoords(haus, 0);
    EXPECT_TRUE(Haken(hang).empty());
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarVertikal);
    haus.SetHochsickenBeachten(true);
    haus.SetSickenAbstand(0);
    planung.CreateHakenKoords(haus, 600);
    EXPECT_TRUE(Haken(planung.GetKreuzSchienen().getSchiene(0)).empty());
}

// Purlins lie 1200 apart on the slope, which is a = 1039.2 in plan, starting at the ridge at y = 0
// and z = 5000. The fastener takes its height from the purlin, not from the rail, which is drawn
// at z = 0 here. No fastening kind is set, so the test depends on the start values fastening to
// purlins.
TEST_F(HakenTest, PurlinsCrossingVerticalRails)
{
    haus.SetDachneigung(30);
    const double t = std::tan(30 * kGrad);
    const double a = 1200 * std::cos(30 * kGrad);
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarVertikal);
    // Landscape without short-side clamping: the module rails, ends excluded.
    const TSchiene schiene = planung.GetSchienen().Insert({700, 0, 0}, {700, -3050, 0}, false);
    planung.CreateHakenKoords(haus, -1);
    std::vector<TPoint3D> haken = Haken(schiene);
    ASSERT_EQ(haken.size(), 3u);
    ExpectPoint({700, -a, 5000 - a * t}, haken[0]);
    ExpectPoint({700, -2 * a, 5000 - 2 * a * t}, haken[1]);
    // The fourth purlin lies below the eaves purlin and is taken there.
    ExpectPoint({700, -3000, 5000 - 3000 * t}, haken[2]);

    // Portrait: the cross rails, the upper end included.
    planung.SetModulausrichtung(marVertikal);
    // Starting 0.05 above the ridge, the cross rail has the ridge purlin on it, so there are four
    // fasteners instead of three.
    const TSchiene kreuz = planung.GetKreuzSchienen().Insert({700, 0.05, 0}, {700, -3050, 0}, false);
    planung.CreateHakenKoords(haus, -1);
    haken = Haken(kreuz);
    ASSERT_EQ(haken.size(), 4u);
    ExpectPoint({700, 0, 5000}, haken[0]);
}

// The rail reaches 500 to both sides of the ridge, while the next purlin is about 1039 away, so
// only the ridge position can be hit. It must give one fastener even if more than one purlin lies
// there.
TEST_F(HakenTest, PurlinsOnOnePositionCarryOneFastener)
{
    haus.SetDachtyp(dtWalmdach_Laengsseite);
    haus.SetDachneigung(30);
    planung.SetSchienenausrichtung(sarVertikal);
    const TSchiene kreuz = planung.GetKreuzSchienen().Insert({700, 500, 0}, {700, -500, 0}, false);
    planung.CreateHakenKoords(haus, -1);
    ASSERT_EQ(Haken(kreuz).size(), 1u);
    ExpectPoint({700, 0, 5000}, Haken(kreuz)[0]);
}

// An end is pulled back to 40 beyond its outermost fastener, half the rafter width set here: the
// upper end goes from 5000 to 4400 + 40 = 4440. The lower end would move by just 50, from 1000 to
// 1090 - 40, and stays where it is.
TEST_F(HakenTest, VerticalCrossRailsAreTrimmedToTheirFasteners)
{
    haus.SetDachneigung(0);
    haus.SetSparrenbreite(80);
    const TSchiene kreuz = planung.GetKreuzSchienen().Insert({500, 5000, 0}, {500, 1000, 0}, false);
    kreuz.GetBefestigerKoords().Insert({500, 4400, 0});
    kreuz.GetBefestigerKoords().Insert({500, 1090, 0});
    // Two rails that must not change: one without fasteners, which has nothing to be trimmed to,
    // and one that runs along x.
    const TSchiene ohne = planung.GetKreuzSchienen().Insert({900, 5000, 0}, {900, 1000, 0}, false);
    const TSchiene quer = planung.GetKreuzSchienen().Insert({0, 300, 0}, {3000, 300, 0}, false);
    quer.GetBefestigerKoords().Insert({1500, 300, 0});

    // In two layers nothing is trimmed. This is checked first, while the rail still has its full
    // length.
    planung.SetZweilagig(true);
    planung.TrimLowerRails(haus);
    EXPECT_EQ(kreuz.GetSchienenKoords().GetP1().y, 5000);

    planung.SetZweilagig(false);
    planung.TrimLowerRails(haus);
    ExpectPoint({500, 4440, 0}, kreuz.GetSchienenKoords().GetP1());
    ExpectPoint({500, 1000, 0}, kreuz.GetSchienenKoords().GetP2());
    EXPECT_EQ(ohne.GetSchienenKoords().GetP1().y, 5000);
    EXPECT_EQ(quer.GetSchienenKoords().GetP1().x, 0);

    // On a pitched roof the plan distance is applied along the slope.
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    // The upper end has 5000 - 4400 - 40 = 560 to spare in plan. That amount is taken as a length
    // on the slope, so y changes by 560 c and z by 560 s.
    const TSchiene hang = planung.GetKreuzSchienen().Insert({700, 5000, 1000}, {700, 1000, 0}, false);
    hang.GetBefestigerKoords().Insert({700, 4400, 0});
    planung.TrimLowerRails(haus);
    ExpectPoint({700, 5000 - 560 * c, 1000 - 560 * s}, hang.GetSchienenKoords().GetP1());
    // The lower end, 3400 below the only fastener, comes up as well.
    ExpectPoint({700, 1000 + 3360 * c, 3360 * s}, hang.GetSchienenKoords().GetP2());
}

// The field of 3100 x 3400 holds two rows of three modules, 20 apart, starting 30 inside the edge.
// Only the lower row gets slip protections, two per module at its left and right edge: 0 and 1000
// for the first, 2040 and 3040 for the third. The distance of 1275 is three quarters of the module
// height of 1700.
TEST_F(HakenTest, SlipProtectionsUnderTheLowestPortraitModules)
{
    haus.SetDachneigung(0);
    planung.GetPVFeldSize().SetP1({-30, 5000, 0});
    planung.GetPVFeldSize().SetP2({3070, 1600, 0});
    planung.CreateModulKoords(haus, 0);
    ASSERT_EQ(planung.GetModulstraenge().Count(), 2);
    planung.CreateRutschsicherungen(haus);
    const TRutschsicherungen sicherungen = planung.GetRutschsicherungen();
    ASSERT_EQ(sicherungen.Count(), 6);
    // The lower row: 1700 below the upper one, slip protections 1275 below its upper edge.
    ExpectPoint({0, 3300 - 1275, 50}, sicherungen.getKoord(0).GetP1());
    ExpectPoint({1000, 3300 - 1275, 50}, sicherungen.getKoord(1).GetP1());
    ExpectPoint({3040, 3300 - 1275, 50}, sicherungen.getKoord(5).GetP1());

    // The list is emptied by hand, so that a count of zero shows that the landscape run added
    // nothing.
    sicherungen.List()->Clear();
    planung.SetModulausrichtung(marHorizontal);
    planung.CreateRutschsicherungen(haus);
    EXPECT_EQ(sicherungen.Count(), 0);
}

// The second module lies directly below the first but in the same string, so it does not count as
// a lower neighbour. Both modules get their two slip protections, four in all.
TEST_F(HakenTest, SlipProtectionsLookOnlyInOtherStrings)
{
    haus.SetDachneigung(0);
    const TModulKoords strang = planung.GetModulstraenge().Add();
    strang.Insert({0, 5000, 50});
    strang.Insert({0, 3300, 50});
    planung.CreateRutschsicherungen(haus);
    EXPECT_EQ(planung.GetRutschsicherungen().Count(), 4);
}

// The end clamp's position, top or bottom, decides between the two short adapter types, and middle
// clamps get the long type. End clamps come before middle clamps in the list.
TEST_F(HakenTest, AdaptersForLandscapeClampsSitOnBattens)
{
    haus.SetDachneigung(30);
    const double ca = std::cos(30 * kGrad);
    const double sa = std::sin(30 * kGrad);
    const double ta = std::tan(30 * kGrad);
    planung.SetModulausrichtung(marHorizontal);
    const TSchiene schiene = planung.GetSchienen().Insert({500, 2000, 3000}, {500, 500, 2000}, false);
    schiene.GetModuleEndClampKoords().Insert({500, 1990, 2990}, poTop);
    schiene.GetModuleEndClampKoords().Insert({500, 510, 2010}, poBottom);
    schiene.GetModuleClampKoords().Insert({500, 1200, 2500});
    planung.CreateAdapterKoords(haus);
    const TAdapterList adapter = planung.GetAdapterList();
    ASSERT_EQ(adapter.Count(), 3);
    EXPECT_EQ(adapter.getAdapter(0).GetTyp(), atQuerKurzOben);
    EXPECT_EQ(adapter.getAdapter(1).GetTyp(), atQuerKurzUnten);
    EXPECT_EQ(adapter.getAdapter(2).GetTyp(), atQuerLang);
    // Works out the expected point in two steps. The clamp is first moved 25 at right angles into
    // the roof: 1990 becomes y = 1990 + 25 * 0.5 = 2002.5. From there it goes down the slope to
    // the batten that getNextDachlatte returns, with z following by the tangent. Zusatz pushes the
    // long adapter of a middle clamp a further 40 along the slope, 40 ca in plan.
    const auto erwartet = [&](const TPoint3D& Klemme, double Zusatz) {
        const TPoint3D Q{Klemme.x, Klemme.y + 25 * sa, Klemme.z - 25 * ca};
        const double t = Q.y - haus.getNextDachlatte(Q.y) + Zusatz;
        return TPoint3D{Q.x, Q.y - t, Q.z - t * ta};
    };
    ExpectPoint(erwartet({500, 1990, 2990}, 0), adapter.getAdapter(0).GetP1());
    ExpectPoint(erwartet({500, 1200, 2500}, 40 * ca), adapter.getAdapter(2).GetP1());
    EXPECT_DOUBLE_EQ(adapter.getAdapter(1).GetP1().y, haus.getNextDachlatte(510 + 25 * sa));

    // Without battens on the face the adapters stay below their clamps.
    adapter.List()->Clear();
    haus.SetLattenAbstand(0);
    planung.CreateAdapterKoords(haus);
    ASSERT_EQ(adapter.Count(), 3);
    ExpectPoint({500, 1200 + 25 * sa, 2500 - 25 * ca}, adapter.getAdapter(2).GetP1());

    // A rail with three end clamps: adapters for its middle clamps only.
    adapter.List()->Clear();
    schiene.GetModuleEndClampKoords().Insert({500, 600, 2100}, poBottom);
    planung.CreateAdapterKoords(haus);
    ASSERT_EQ(adapter.Count(), 1);
    EXPECT_EQ(adapter.getAdapter(0).GetTyp(), atQuerLang);
}

// No modules are laid here; the clamps come from the rails and the module type. Each rail gets two
// end clamps and two middle clamps, eight in all. Adapters 0 to 3 belong to the end clamps of both
// rails, 4 to 7 to the middle clamps, so number 3 is the second end clamp of rail b.
TEST_F(HakenTest, AdaptersForPortraitClampsSitOnTheClamps)
{
    const TSchiene a = planung.GetSchienen().Insert({-25, 4575, 50}, {3065, 4575, 50}, false);
    const TSchiene b = planung.GetSchienen().Insert({-25, 3725, 50}, {3065, 3725, 50}, false);
    planung.CreateClampKoords(haus);
    planung.CreateAdapterKoords(haus);
    const TAdapterList adapter = planung.GetAdapterList();
    ASSERT_EQ(adapter.Count(), 8);
    // The end clamps of every rail first, then the middle clamps.
    ExpectPoint(a.GetModuleEndClampKoords().getKoord(0).GetP1(), adapter.getAdapter(0).GetP1());
    ExpectPoint(b.GetModuleEndClampKoords().getKoord(1).GetP1(), adapter.getAdapter(3).GetP1());
    ExpectPoint(a.GetModuleClampKoords().getKoord(0).GetP1(), adapter.getAdapter(4).GetP1());
    for (int i = 0; i < adapter.Count(); ++i)
        EXPECT_EQ(adapter.getAdapter(i).GetTyp(), atHochkant);
}

// A roof on purlins with portrait modules on horizontal module rails over vertical cross rails.
class VerlaengernTest : public HakenTest
{
protected:
    // The base setup has to run first, since its start values would overwrite the purlin
    // fastening. The one cross rail crosses at x = 0. The left cantilever of 500 is the one under
    // test; the right one of 50 is too short to be checked.
    void SetUp() override
    {
        HakenTest::SetUp();
        haus.SetBefestigungsArt(baPfetten);
        planung.SetKragArmeVerlaengern(true);
        planung.SetSchienenausrichtung(sarVertikal);
        planung.SetAbstandKreuzSchienen(1000);
        TBaseRail profil(records.NewRecord(10000));
        profil.SetStaticIy(0.5);
        profil.SetStaticWy(5);
        profil.SetStaticWz(3);
        planung.SetSchienenTyp(profil);
        planung.GetKreuzSchienen().Insert({0, 0, 0}, {0, -2000, 0}, false);
        const TSchiene schiene = planung.GetSchienen().Insert({-1000, -1000, 0}, {1000, -1000, 0}, false);
        schiene.SetKragArmLinks(500);
        schiene.SetKragArmRechts(50);
    }
    // Lays one load zone over the whole area around the rail, from -5000 to 5000 both ways.
    // Without it the question of lengthening is answered with no. The load of 2 is enough to make
    // cantilevers of 200 and 500 fail with this weak profile.
    void Zone() const
    {
        ModelRecords quelle;
        planung.SetBereiche(TUDachLasten(&quelle.list));
        const TUBereich zone = planung.GetBereiche().addBereich();
        zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(2);
        for (const auto& p : {TPoint3D{-5000, -5000, 0}, {5000, -5000, 0}, {5000, 5000, 0}, {-5000, 5000, 0}})
            zone.getPunktListe().addPunkt(p.x, p.y, p.z);
    }
};

// CouldExtendUpperRails only answers the question, so the rail end must still be at -1000
// afterwards. A cantilever of exactly 100 counts as short, whereas the 100.5 used in a later test
// is checked.
TEST_F(VerlaengernTest, AFailingCantileverCouldBeLengthened)
{
    Zone();
    EXPECT_TRUE(planung.CouldExtendUpperRails(haus));
    // The answer changes nothing.
    EXPECT_EQ(planung.GetSchienen().getSchiene(0).GetSchienenKoords().GetP1().x, -1000);
    // A short cantilever is not checked.
    planung.GetSchienen().getSchiene(0).SetKragArmLinks(100);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
}

// The first call has no zone yet. After that one condition at a time is broken and restored, so
// each refusal has a single cause: rafters instead of purlins, no fixed cross rail distance, and
// lengthening switched off.
TEST_F(VerlaengernTest, PreconditionsAndMissingZones)
{
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
    Zone();
    haus.SetBefestigungsArt(baSparren);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
    haus.SetBefestigungsArt(baPfetten);
    planung.SetAbstandKreuzSchienen(-1);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
    planung.SetAbstandKreuzSchienen(1000);
    planung.SetKragArmeVerlaengern(false);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
}

TEST_F(VerlaengernTest, AnObstacleBlocksTheLengthening)
{
    Zone();
    // The lengthened end reaches 300 - 200 + 40 = 140 mm beyond P1.
    planung.GetSchienen().getSchiene(0).SetKragArmLinks(200);
    EXPECT_TRUE(planung.CouldExtendUpperRails(haus));
    // The obstacle covers x from -1200 to -1050 and y from -1100 to -990. The rail as it stands
    // ends at -1000, clear of it, but lengthened to -1140 it would run into it.
    planung.GetToteBereiche().Insert({-1200, -990, 0}, {-1050, -1100, 0}, tbSchornstein, 300);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
}

// The extension is 239.5 in both cases. From -4400 the end would reach -4639.5, beyond the verge;
// from -4000 it reaches -4239.5 and stays on the roof.
TEST_F(VerlaengernTest, TheLengthenedEndMustLieOnTheRoof)
{
    Zone();
    // A cantilever of 100.5 mm reaches 300 - 100.5 + 40 mm beyond the verge at x = -4500.
    const TSchiene schiene = planung.GetSchienen().getSchiene(0);
    schiene.GetSchienenKoords().SetP1({-4400, -1000, 0});
    schiene.SetKragArmLinks(100.5);
    // The load is raised so far that even a cantilever of 100.5 fails. The final check, which
    // differs only in the rail end, proves that the refusal came from the roof edge and not from a
    // cantilever that holds.
    planung.GetBereiche().getBereich(0).SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1e6);
    EXPECT_FALSE(planung.CouldExtendUpperRails(haus));
    schiene.GetSchienenKoords().SetP1({-4000, -1000, 0});
    EXPECT_TRUE(planung.CouldExtendUpperRails(haus));
}

} // namespace
