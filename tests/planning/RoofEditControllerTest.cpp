/*
 * Exercises the roof editing logic without a window: keeping obstacles on the roof face, margins
 * around the module field, and placing, dragging, editing and deleting obstacles. The geometry
 * functions are called statically with a house, while the interactive tests build a controller on
 * the fixture's house and planning and then read the results from that planning. A new obstacle
 * goes from the dialog's measures in metres through ToterBereichFinished to Release, which stores
 * it in millimetres. An existing one is picked first, then dragged with Move and Release, or
 * edited or deleted. The order matters, because each call depends on the mode and the picked index
 * the previous one left behind.
 */
#include "RoofEditController.h"

#include "CADUtilities.h"
#include "ModelTestSupport.h"
#include "PlanungTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Gives each test a fresh house with a 30° roof and a planning with upright 1000 × 1640 mm
// modules. The roof type is left to the tests, which set it before reading corners that depend on
// it.
class RoofEditControllerTest : public ::testing::Test
{
protected:
    // haus and planung are both created from records, so records has to be declared before them:
    // members are initialised in the order of declaration, not in that of this list.
    RoofEditControllerTest()
        : haus(records.NewHaus())
        , planung(records.NewPlanung())
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        planung.Init();
        // Upright modules have their 1640 mm running along the slope, which the bottom margin test
        // relies on in its expected value.
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(records.NewModul(1000, 1640));
    }

    // Corners are read from the house on each call, so a change of roof type is not hidden by a
    // stored copy. On the rectangular faces tested here 0 is lower left, 1 lower right, 2 upper
    // right and 3 upper left; y grows towards the ridge.
    TPoint3D R(int i) const { return haus.DachPunkte()[static_cast<std::size_t>(i)]; }
    // Takes degrees, as the house does for its pitches, and converts to the radians std::cos
    // expects.
    static double Cos(double Grad) { return std::cos(Grad * std::numbers::pi / 180); }
    static double Sin(double Grad) { return std::sin(Grad * std::numbers::pi / 180); }

    ModelRecords records;
    THausParameterList haus;
    TPlanungsParameterList planung;
};

TEST_F(RoofEditControllerTest, MonoPitchObstacleIsShiftedOntoTheFace)
{
    haus.SetDachtyp(dtPultdach);
    // Left of the left edge: shifted right by the difference, size kept.
    TPoint3D P1{R(3).x - 300, R(3).y - 1000, R(3).z - 1000 * std::tan(30 * std::numbers::pi / 180)};
    // P2 starts at the left edge + 1700 (−300 + 2000). The shift by 300 brings it to + 2000, so
    // the width of 2000 survives.
    TPoint3D P2{P1.x + 2000, P1.y - 1000, P1.z - 500};
    RoofEditController::KlemmeAufDachflaeche(haus, P1, P2);
    EXPECT_DOUBLE_EQ(P1.x, R(3).x);
    EXPECT_DOUBLE_EQ(P2.x, R(3).x + 2000);

    // Above the upper edge: moved down the slope until it lies on it; z follows by d·sin.
    TPoint3D Q1{0, R(3).y + 200, 7000};
    TPoint3D Q2{1000, R(3).y - 800, 6500};
    RoofEditController::KlemmeAufDachflaeche(haus, Q1, Q2);
    // The 200 mm overshoot is measured in plan, so the way down the slope is 200 / cos 30° ≈ 230.9
    // mm. Both points therefore drop by 230.9 · sin 30° ≈ 115.5 mm in z and by 200 mm in y.
    const double d = 200 / Cos(30);
    EXPECT_NEAR(Q1.y, R(3).y, 1e-9);
    EXPECT_NEAR(Q2.y, R(3).y - 1000, 1e-9);
    EXPECT_NEAR(Q1.z, 7000 - d * Sin(30), 1e-9);
    EXPECT_NEAR(Q2.z, 6500 - d * Sin(30), 1e-9);
}

TEST_F(RoofEditControllerTest, TooLargeObstacleEndsOnTheRightAndLowerEdge)
{
    haus.SetDachtyp(dtSatteldach);
    // The obstacle begins at the upper left corner and is 1000 mm wider than the roof. It also
    // reaches 2000 mm below the lower edge, so shifting alone could not make it fit and P2 has to
    // be cut back.
    const double breite = R(2).x - R(3).x + 1000;
    TPoint3D P1{R(3).x, R(3).y, R(3).z};
    TPoint3D P2{P1.x + breite, R(0).y - 2000, R(0).z};
    RoofEditController::KlemmeAufDachflaeche(haus, P1, P2);
    EXPECT_DOUBLE_EQ(P2.x, R(2).x);
    EXPECT_NEAR(P2.y, R(0).y, 1e-9);
}

TEST_F(RoofEditControllerTest, HipInsetGrowsTowardsTheRidge)
{
    haus.SetDachtyp(dtWalmdach_Laengsseite);
    // Puts an obstacle 500 mm outside the lower left corner at the given height above the eaves
    // and returns where its left side ends up after clamping.
    const auto links = [&](double Hoehe) {
        TPoint3D P1{R(0).x - 500, R(0).y + 500, R(0).z + Hoehe};
        TPoint3D P2{P1.x + 500, P1.y - 100, P1.z - 50};
        RoofEditController::KlemmeAufDachflaeche(haus, P1, P2);
        return P1.x;
    };
    const double unten = links(100);
    const double oben = links(1500);
    EXPECT_GT(oben, unten);
    // The slanted hip edge moves inwards by height / tan(pitch): 100 mm up gives 100 / tan 35° ≈
    // 142.8 mm. The 35° is not the 30° set in the fixture, so the inset must come from the hip's
    // own pitch, which this test takes as the house's starting values provide it.
    EXPECT_NEAR(unten, R(0).x + 100 / std::tan(35 * std::numbers::pi / 180), 1e-9);
}

TEST_F(RoofEditControllerTest, GableSideAndFlatRoofKeepTheClickedPlace)
{
    for (const TDachtyp typ : {dtWalmdach_Giebelseite, dtFlachdach, dtNone}) {
        haus.SetDachtyp(typ);
        // The point lies a kilometre outside, so any clamping at all would show. The comparison is
        // exact because the coordinates must come back untouched.
        TPoint3D P1{-1e6, 1e6, 50};
        TPoint3D P2{P1.x + 100, P1.y - 100, 0};
        RoofEditController::KlemmeAufDachflaeche(haus, P1, P2);
        EXPECT_EQ(P1, (TPoint3D{-1e6, 1e6, 50})) << typ;
        EXPECT_EQ(P2, (TPoint3D{-1e6 + 100, 1e6 - 100, 0})) << typ;
    }
}

TEST_F(RoofEditControllerTest, MarginsOfTheModuleField)
{
    planung.GetModulstraenge().Add().Insert({0, 0, 0});
    haus.SetDachtyp(dtSatteldach);
    // The extents are left, right, top and bottom in millimetres. Only the horizontal ones matter
    // here: 400 mm free on the left and 600 mm on the right.
    TModulAusdehnung a{R(3).x + 400, R(2).x - 600, 0, 0};
    const auto m = RoofEditController::Modulabstaende(haus, planung, a);
    // The second argument selects the margin: 25 is the left one and 26 the right one. Numbers
    // without a margin, such as −1 and 29 below, give a field that is not visible.
    const TMargeEdit links = RoofEditController::MargeEdit(m, 25);
    EXPECT_TRUE(links.Visible);
    EXPECT_NEAR(links.Value, 0.40, 1e-9);
    // The maximum is the whole free width, 0.40 + 0.60 = 1.00 m, because the field can move left
    // or right only until the opposite margin is used up.
    EXPECT_NEAR(links.Maximum, 1.00, 1e-9);
    const TMargeEdit rechts = RoofEditController::MargeEdit(m, 26);
    EXPECT_NEAR(rechts.Value, 0.60, 1e-9);
    EXPECT_FALSE(RoofEditController::MargeEdit(m, -1).Visible);
    EXPECT_FALSE(RoofEditController::MargeEdit(m, 29).Visible);

    // A trough's modules lie on its rear half, which has margins like any face.
    haus.SetDachtyp(dtTrogdach);
    const TMargeEdit trog =
        RoofEditController::MargeEdit(RoofEditController::Modulabstaende(haus, planung, a), 25);
    EXPECT_TRUE(trog.Visible);
    EXPECT_NEAR(trog.Value, 0.40, 1e-9);
    EXPECT_NEAR(trog.Maximum, 1.00, 1e-9);
}

// Along the slope the margins run on the face from the feet of the modules' edges, which lie 50 mm
// above it and so 50 sin 30° = 25 mm further up in plan.
TEST_F(RoofEditControllerTest, MonoPitchTopAndBottomMarginsRunAlongTheSlope)
{
    planung.GetModulstraenge().Add().Insert({0, 0, 0});
    haus.SetDachtyp(dtPultdach);
    const double c = Cos(30);
    // The bottom extent is the upper edge of the lowest row, so the module's 1640 mm, shortened to
    // 1640 · cos 30° in plan, are added to leave 500 mm below it.
    TModulAusdehnung a{0, 0, R(3).y - 1000, R(0).y + 500 + 1640 * c};
    const auto m = RoofEditController::Modulabstaende(haus, planung, a);
    // Index 2 is the top margin: 1000 − 25 = 975 mm in plan, or 0.975 / cos 30° ≈ 1.126 m along
    // the slope.
    EXPECT_NEAR(m[2], 0.975 / c, 1e-9);
    // Index 3 is the bottom margin, where the same 25 mm count the other way: 500 + 25 = 525 mm in
    // plan, about 0.606 m along the slope.
    EXPECT_NEAR(m[3], 0.525 / c, 1e-9);
    // Modules on the face's lower half measure up to its top all the same.
    a.Top = -1000;
    EXPECT_NEAR(RoofEditController::Modulabstaende(haus, planung, a)[2], (R(3).y + 975) / 1000 / c, 1e-9);
}

TEST_F(RoofEditControllerTest, PlacedObstacleIsStoredInMillimetresOnTheFace)
{
    haus.SetDachtyp(dtPultdach);
    RoofEditController ctl(haus, planung);
    // The measures are upper width, lower width, length along the slope and height, in metres. The
    // 2.0 m length splits into 2000 · cos 30° ≈ 1732 mm in plan and 2000 · sin 30° = 1000 mm of
    // rise.
    ctl.ToterBereichFinished({1.0, 1.5, 2.0, 0.5}, tbGaube);
    EXPECT_EQ(ctl.InsertToteBereicheMode, imStarted);
    EXPECT_NEAR(ctl.BereichLaenge, 2000 * Cos(30), 1e-9);
    EXPECT_NEAR(ctl.BereichHoehe, 2000 * Sin(30), 1e-9);
    // The midpoint of two opposite corners lies on the face and well away from its edges, so
    // clamping does not disturb the expected position.
    const TPoint3D mitte = (R(0) + R(2)) * 0.5;
    // Positions from the view are in units of 100 mm, hence the factor 0.01 from the house's
    // millimetres.
    EXPECT_EQ(ctl.Release(true, mitte * 0.01), RoofEditController::rrToterBereichPlaced);
    EXPECT_EQ(ctl.InsertToteBereicheMode, imEnd);
    const TToteBereiche liste = planung.GetToteBereiche();
    ASSERT_EQ(liste.Count(), 1);
    const TToterBereich b = liste.getTotenBereich(0);
    // The clicked point becomes P1, the upper left corner, not the centre of the obstacle.
    EXPECT_NEAR(b.GetP1().x, mitte.x, 1e-6);
    EXPECT_NEAR(b.GetP2().x - b.GetP1().x, 1000, 1e-6);
    EXPECT_EQ(b.GetTyp(), tbGaube);
    EXPECT_DOUBLE_EQ(b.GetAufbauhoehe(), 500);
    EXPECT_DOUBLE_EQ(b.GetBreiteUnten(), 1500);
    // Ended: the next release places nothing.
    EXPECT_EQ(ctl.Release(true, mitte * 0.01), RoofEditController::rrNone);
    EXPECT_EQ(liste.Count(), 1);
}

TEST_F(RoofEditControllerTest, OtherButtonEndsThePlacementWithoutPlacing)
{
    RoofEditController ctl(haus, planung);
    ctl.ToterBereichFinished({}, tbSchornstein);
    EXPECT_EQ(ctl.Release(false, {}), RoofEditController::rrAbgebrochen);
    // Giving up leaves imOff, whereas a finished placement leaves imEnd. Neither lets a later
    // release place anything.
    EXPECT_EQ(ctl.InsertToteBereicheMode, imOff);
    EXPECT_EQ(ctl.Release(true, {}), RoofEditController::rrNone);
    EXPECT_EQ(planung.GetToteBereiche().Count(), 0);
}

// A new obstacle is explained from its dialog to its placement; placed, given up or cancelled by
// another button, nothing is left to do.
TEST_F(RoofEditControllerTest, ANewObstacleSaysWhatToDoUntilItIsPlacedOrGivenUp)
{
    const QString fenster = QStringLiteral("Dachfenster");
    const TPoint3D mitte = (R(0) + R(2)) * 0.5 * 0.01;
    enum TEnde : std::uint8_t
    {
        Platziert,
        AndereTaste,
        DialogAbgebrochen,
    };
    // Each way of ending gets its own controller but shares the planning, so obstacles placed in
    // one round do not affect the hints checked in the next.
    for (const TEnde ende : {Platziert, AndereTaste, DialogAbgebrochen}) {
        RoofEditController ctl(haus, planung);
        EXPECT_TRUE(ctl.Platzierungshinweis(fenster).isEmpty());
        ctl.ToterBereichBegonnen(tbFenster);
        EXPECT_EQ(ctl.NeuerToterBereich(), tbFenster);
        const QString dialog = ctl.Platzierungshinweis(fenster);
        EXPECT_TRUE(dialog.startsWith(fenster + QStringLiteral(": Maße eingeben"))) << dialog.toStdString();
        if (ende == DialogAbgebrochen) {
            ctl.ToterBereichAufgegeben();
        } else {
            // Confirming the dialog changes the hint from entering measures to clicking on the
            // roof. Only the beginning of each text is compared, so the rest may be reworded.
            ctl.ToterBereichFinished({}, tbFenster);
            const QString klick = ctl.Platzierungshinweis(fenster);
            EXPECT_TRUE(klick.startsWith(QStringLiteral("Dachfenster platzieren: Klicken Sie auf das Dach")))
                << klick.toStdString();
            EXPECT_EQ(ctl.Release(ende == Platziert, mitte), ende == Platziert
                                                                 ? RoofEditController::rrToterBereichPlaced
                                                                 : RoofEditController::rrAbgebrochen);
        }
        EXPECT_FALSE(ctl.NeuerToterBereich().has_value()) << ende;
        EXPECT_TRUE(ctl.Platzierungshinweis(fenster).isEmpty()) << ende;
        EXPECT_NE(ctl.InsertToteBereicheMode, imStarted) << ende;
    }
}

TEST_F(RoofEditControllerTest, ModuleFieldCornerIsStoredInMillimetres)
{
    // With the field's first corner at the origin, P2 holds its size: 4000 mm wide and 3000 mm
    // along the slope, still without a height.
    planung.GetPVFeldSize().SetP2({4000, 3000, 0});
    RoofEditController ctl(haus, planung);
    ctl.insertPanelModeON();
    EXPECT_EQ(ctl.InsertPanelsMode, imStarted);
    EXPECT_EQ(ctl.Release(true, {10, 20, 30}), RoofEditController::rrPanelsPlaced);
    const TKoord feld = planung.GetPVFeldSize();
    EXPECT_EQ(feld.GetP1(), (TPoint3D{1000, 2000, 3000}));
    // The clicked corner {10, 20, 30} becomes 1000, 2000, 3000 mm. The width is added directly to
    // give 5000, while the 3000 mm length is laid down the slope: y = 2000 − 2598.1 = −598.1 and z
    // = 3000 − 1500 = 1500.
    EXPECT_NEAR(feld.GetP2().x, 5000, 1e-9);
    EXPECT_NEAR(feld.GetP2().y, 2000 - 3000 * Cos(30), 1e-9);
    EXPECT_NEAR(feld.GetP2().z, 3000 - 3000 * Sin(30), 1e-9);
    EXPECT_EQ(ctl.InsertPanelsMode, imEnd);
}

TEST_F(RoofEditControllerTest, DragStartsOnceFarFromTheFirstPointAndMovesTheObstacle)
{
    haus.SetDachtyp(dtPultdach);
    // This is a handle to the planning's own list, not a snapshot, so the counts below follow what
    // the controller does.
    const TToteBereiche liste = planung.GetToteBereiche();
    liste.Insert({-1000, 1000, 4000}, {0, 0, 3500}, tbSchornstein, 400);
    liste.Insert({1000, 1000, 4000}, {2000, 0, 3500}, tbFenster, 0);
    RoofEditController ctl(haus, planung);
    ctl.PickToterBereich(1);
    EXPECT_EQ(ctl.InsertToteBereicheMode, imBegin);
    EXPECT_DOUBLE_EQ(ctl.BereichBreite, 1000);
    // Slow moves of 5 units: the distance counts from the first point.
    EXPECT_FALSE(ctl.Move(true, {0, 0, 0}));
    EXPECT_FALSE(ctl.Move(true, {5, 0, 0}));
    EXPECT_FALSE(ctl.Move(true, {10, 0, 0}));
    // The first Move only sets the reference point. Distances 5 and 10 do not yet start the drag
    // but 15 does, although each single step is just 5; comparing with the previous position would
    // never start it.
    EXPECT_TRUE(ctl.Move(true, {15, 0, 0}));
    EXPECT_EQ(ctl.InsertToteBereicheMode, imStarted);
    // The pick is cleared once the drag begins, yet the release must still replace entry 1 rather
    // than append a third one.
    EXPECT_EQ(ctl.currentToterBereichID, -1);
    // Still in the planning while it is dragged.
    EXPECT_EQ(liste.Count(), 2);
    const TPoint3D ziel = (R(0) + R(2)) * 0.5;
    EXPECT_EQ(ctl.Release(true, ziel * 0.01), RoofEditController::rrToterBereichPlaced);
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_NEAR(liste.getTotenBereich(1).GetP1().x, ziel.x, 1e-6);
    EXPECT_EQ(liste.getTotenBereich(1).GetTyp(), tbFenster);
    // The neighbour must stay where it was and keep its index.
    EXPECT_DOUBLE_EQ(liste.getTotenBereich(0).GetP1().x, -1000);
}

TEST_F(RoofEditControllerTest, DragCancelledByAnotherButtonKeepsTheObstacle)
{
    const TToteBereiche liste = planung.GetToteBereiche();
    liste.Insert({0, 1000, 4000}, {1000, 0, 3500}, tbSchornstein, 400);
    RoofEditController ctl(haus, planung);
    ctl.PickToterBereich(0);
    ctl.Move(true, {0, 0, 0});
    // Asserted, because without a started drag the cancelling below would prove nothing.
    ASSERT_TRUE(ctl.Move(true, {20, 0, 0}));
    EXPECT_EQ(ctl.Release(false, {}), RoofEditController::rrAbgebrochen);
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_DOUBLE_EQ(liste.getTotenBereich(0).GetP1().x, 0);
}

TEST_F(RoofEditControllerTest, MoveWithoutButtonEndsThePick)
{
    planung.GetToteBereiche().Insert({0, 1000, 4000}, {1000, 0, 3500}, tbSchornstein, 400);
    RoofEditController ctl(haus, planung);
    ctl.PickToterBereich(0);
    // The 50 units would be far enough for a drag, but with the button up the move drops the pick
    // instead.
    EXPECT_FALSE(ctl.Move(false, {50, 0, 0}));
    EXPECT_EQ(ctl.InsertToteBereicheMode, imOff);
}

TEST_F(RoofEditControllerTest, DeleteAsksBeforeRemovingEveryObstacle)
{
    const TToteBereiche liste = planung.GetToteBereiche();
    liste.Insert({0, 1000, 0}, {1000, 0, 0}, tbSchornstein, 0);
    liste.Insert({2000, 1000, 0}, {3000, 0, 0}, tbFenster, 0);
    liste.Insert({4000, 1000, 0}, {5000, 0, 0}, tbGaube, 0);
    RoofEditController ctl(haus, planung);
    ctl.PickToterBereich(1);
    // With an obstacle picked, only that one goes. The dormer moves up from index 2 to 1.
    ctl.DeleteToterBereich();
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.getTotenBereich(1).GetTyp(), tbGaube);
    // Nothing is picked after a delete: the next one asks about all.
    EXPECT_EQ(ctl.currentToterBereichID, -1);
    {
        // The answers hook into the library's message dialogs until the end of this block. A no
        // must leave both remaining obstacles in place after exactly one question.
        ScriptedAnswers nein({mrNo});
        ctl.DeleteToterBereich();
        EXPECT_EQ(nein.messages.size(), 1);
        EXPECT_EQ(liste.Count(), 2);
    }
    ScriptedAnswers ja({mrYes});
    ctl.DeleteToterBereich();
    EXPECT_EQ(liste.Count(), 0);
}

TEST_F(RoofEditControllerTest, EditingPresetsAndAppliesTheMeasures)
{
    haus.SetDachtyp(dtPultdach);
    haus.SetBefestigungsArt(baSicken);
    const double c = Cos(30);
    const TToteBereiche liste = planung.GetToteBereiche();
    // The end point lies 2000 mm down the 30° slope, at y ≈ −732.1 and z = 3000, so the dialog has
    // to show 2.0 m and not the 1.73 m seen in plan.
    liste.Insert({0, 1000, 4000}, {1500, 1000 - 2000 * c, 4000 - 2000 * Sin(30)}, tbGaube, 300)
        .SetBreiteUnten(2500);
    RoofEditController ctl(haus, planung);
    ctl.PickToterBereich(0);
    const TToterBereichMasse m = ctl.EditMasse();
    EXPECT_NEAR(m.Breite, 1.5, 1e-9);
    EXPECT_NEAR(m.Laenge, 2.0, 1e-9);
    EXPECT_NEAR(m.BreiteUnten, 2.5, 1e-9);
    EXPECT_NEAR(m.Hoehe, 0.3, 1e-9);
    // On ribs, ballast and concrete only the height, the kind and a dormer's lower width change.
    const TToterBereich b = liste.getTotenBereich(0);
    for (const TBefestigungsArt art : {baSicken, baBallast, baBeton}) {
        haus.SetBefestigungsArt(art);
        // The height differs for each fastening, so a value left over from the previous round
        // cannot pass for a new one.
        const double hoehe = 0.2 + int(art);
        ASSERT_TRUE(ctl.ChangeToterBereich({1.0, 1.2, 3.0, hoehe}, tbGaube));
        EXPECT_EQ(b.GetP1(), (TPoint3D{0, 1000, 4000}));
        // The typed 1.0 m width and 3.0 m length are ignored: P2 keeps the original 1500 mm and
        // 2000 mm along the slope.
        EXPECT_NEAR(b.GetP2().x, 1500, 1e-9);
        EXPECT_NEAR(b.GetP2().y, 1000 - 2000 * c, 1e-9);
        EXPECT_DOUBLE_EQ(b.GetAufbauhoehe(), hoehe * 1000);
        EXPECT_DOUBLE_EQ(b.GetBreiteUnten(), 1200);
    }
    // On rafters and purlins width and length apply too; the upper left corner stays.
    for (const TBefestigungsArt art : {baSparren, baPfetten}) {
        haus.SetBefestigungsArt(art);
        const double breite = 1.0 + int(art);
        ASSERT_TRUE(ctl.ChangeToterBereich({breite, 1.2, 3.0, 0.2}, tbFenster));
        EXPECT_EQ(b.GetP1(), (TPoint3D{0, 1000, 4000}));
        EXPECT_NEAR(b.GetP2().x, breite * 1000, 1e-9);
        // The typed 3.0 m now count: y = 1000 − 2598.1 = −1598.1 and z = 4000 − 1500 = 2500.
        EXPECT_NEAR(b.GetP2().y, 1000 - 3000 * c, 1e-9);
        EXPECT_NEAR(b.GetP2().z, 4000 - 3000 * Sin(30), 1e-9);
        EXPECT_DOUBLE_EQ(b.GetAufbauhoehe(), 200);
        EXPECT_EQ(b.GetTyp(), tbFenster);
    }

    double breite = 0;
    double laenge = 0;
    RoofEditController::EditLimits(haus, breite, laenge);
    EXPECT_NEAR(breite, CADUtilities::Distance(R(0), R(1)), 1e-9);
    EXPECT_NEAR(laenge, CADUtilities::Distance(R(0), R(3)), 1e-9);
    haus.SetDachtyp(dtFlachdach);
    RoofEditController::EditLimits(haus, breite, laenge);
    // Both variables still hold the sloped roof's limits, so the zeros show that the call writes
    // them for a flat roof too.
    EXPECT_EQ(breite, 0);
    EXPECT_EQ(laenge, 0);
}

} // namespace

// On a hip face of its own pitch an obstacle typed 1.00 × 1.00 m is stored 1.00 m along that face and
// read back so; an OK that changes nothing leaves it as it is.
TEST_F(RoofEditControllerTest, AnObstacleOnAHipFaceKeepsItsTypedLength)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    // The 45° differ from the main roof's 30°, so using the wrong pitch shows: 1000 mm would give
    // 866 mm in plan instead of 707 mm.
    haus.SetGiebelneigung(45);
    // Rafters are needed here because on ribs, ballast or concrete an edit would not apply the
    // length, and the loop below would pass without testing it.
    haus.SetBefestigungsArt(baSparren);
    RoofEditController ctl(haus, planung);
    ctl.ToterBereichFinished({1.0, 1.0, 1.0, 0.5}, tbSchornstein);
    EXPECT_NEAR(ctl.BereichLaenge, 1000 * Cos(45), 1e-9);
    EXPECT_NEAR(ctl.BereichHoehe, 1000 * Sin(45), 1e-9);
    // The hip face is a triangle, so its centroid is used as a point on it with room on every
    // side.
    const TPoint3D mitte = (R(4) + R(0) + R(3)) * (1.0 / 3);
    ASSERT_EQ(ctl.Release(true, mitte * 0.01), RoofEditController::rrToterBereichPlaced);
    const TToterBereich b = planung.GetToteBereiche().getTotenBereich(0);
    // The second point takes its x from P1, which leaves the width out and measures only the
    // length along the slope.
    EXPECT_NEAR(CADUtilities::Distance(b.GetP1(), {b.GetP1().x, b.GetP2().y, b.GetP2().z}), 1000, 1e-6);
    ctl.PickToterBereich(0);
    // Repeating the confirmation catches an error that builds up, such as a length stored with one
    // pitch and read back with another.
    for (int ok = 0; ok < 3; ++ok) {
        const TToterBereichMasse m = ctl.EditMasse();
        EXPECT_NEAR(m.Breite, 1.0, 1e-9);
        EXPECT_NEAR(m.Laenge, 1.0, 1e-9);
        const TPoint3D vorher = b.GetP2();
        ASSERT_TRUE(ctl.ChangeToterBereich(m, tbSchornstein));
        EXPECT_NEAR(b.GetP2().y, vorher.y, 1e-9);
        EXPECT_NEAR(b.GetP2().z, vorher.z, 1e-9);
    }
}
