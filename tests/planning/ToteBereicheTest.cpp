/*
 * Covers roof obstacles from their geometry to their handling in the roof view. The first group
 * feeds two diagonal corners and a roof pitch to Flaechen and Vorschau and compares the returned
 * faces by index, so the order of faces and of their points is part of what is fixed here. The
 * second group builds a real view over a house and a planning: stored obstacles become drawn
 * constructions, while dialogs, picks and mouse events change the edit state and, through it, the
 * stored list. UpdateGrafik runs before anything is looked up in the drawing.
 */
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADLWPolyline.h"
#include "DachAnsicht.h"
#include "InsertToteBereicheForm.h"
#include "ModelTestSupport.h"
#include "NumberLists.h"
#include "NumericEdit.h"
#include "PointMatchers.h"
#include "ToteBereichKoerper.h"
#include "UniCADObject.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace ToteBereichKoerper;

constexpr double Grad30 = 30 * std::numbers::pi / 180;
// These are const rather than constexpr because std::cos and std::sin are not portably usable in
// constant expressions.
const double C = std::cos(Grad30);
const double S = std::sin(Grad30);

// An obstacle 1000 wide and 2000 along a 30° slope, its upper edge at z 4000.
const TPoint3D P1{0, 1000, 4000};
// The corner diagonally opposite P1. With cos 30° = 0.866 and sin 30° = 0.5 it is about {1000,
// -732, 3000}.
const TPoint3D P2{1000, 1000 - 2000 * C, 4000 - 2000 * S};

TEST(ToteBereichKoerperTest, VerticalObstacleWallsEndAboveTheHighestCorner)
{
    const auto f = Flaechen(P1, P2, tbLotSenk, 0, 0, C, S, vDachansicht);
    ASSERT_EQ(f.size(), 6U);
    // Face 0 is the base, 1 to 4 are the walls and 5 is the top. Points 2 and 3 of a wall are its
    // upper ones; they lie 150 above the highest corner, 4000 + 150 = 4150, even on the wall at
    // the lower edge.
    for (std::size_t w = 1; w <= 4; ++w) {
        EXPECT_DOUBLE_EQ(f[w].Punkte[2].z, 4150) << w;
        EXPECT_DOUBLE_EQ(f[w].Punkte[3].z, 4150) << w;
    }
    for (const TPoint3D& p : f[5].Punkte)
        EXPECT_DOUBLE_EQ(p.z, 4150);
    for (const TFlaeche& face : f) {
        EXPECT_EQ(face.Colour, ColMarkierung);
        EXPECT_EQ(face.Texture, QStringLiteral("TexMarkierung"));
        EXPECT_TRUE(face.Outline);
    }
    // The construction view draws the markers without texture.
    for (const TFlaeche& face : Flaechen(P1, P2, tbLotSenk, 0, 0, C, S, vKonstruktionsansicht))
        EXPECT_TRUE(face.Texture.isEmpty());
}

TEST(ToteBereichKoerperTest, RoofSquareObstacleTopIsParallelToTheRoof)
{
    const auto f = Flaechen(P1, P2, tbSenkDach, 0, 0, C, S, vDachansicht);
    ASSERT_EQ(f.size(), 6U);
    // The unit normal of the roof: its product with the downslope direction {0, -C, -S} is C*S -
    // S*C = 0. Each top point is the base point of the same index moved 150 along it.
    const TPoint3D normale{0, -S, C};
    for (std::size_t i = 0; i < 4; ++i)
        ExpectPoint(f[0].Punkte[i] + normale * 150, f[5].Punkte[i]);
}

TEST(ToteBereichKoerperTest, DormerLowerEdgeIsWidenedToItsLowerWidth)
{
    // A lower width equal to the obstacle's own 1000 leaves the top a plain rectangle.
    const auto rechteck = Flaechen(P1, P2, tbGaube, 0, 1000, C, S, vDachansicht);
    ASSERT_EQ(rechteck.size(), 4U);
    // The top: A, B on the upper edge, C, D at the lower edge's place, all at the upper edge's height.
    ExpectPoint({1000, P2.y, 4000}, rechteck[3].Punkte[2]);
    ExpectPoint({0, P2.y, 4000}, rechteck[3].Punkte[3]);
    // The side face is a triangle, because the level top and the sloping roof meet in a line at
    // the upper edge.
    EXPECT_EQ(rechteck[0].Punkte.size(), 3U);

    // The extra 1600 - 1000 = 600 is split evenly, 300 to each side, so the lower edge runs from x
    // -300 to 1300 while the upper edge keeps its 1000.
    const auto breiter = Flaechen(P1, P2, tbGaube, 0, 1600, C, S, vDachansicht);
    ExpectPoint({1300, P2.y, 4000}, breiter[3].Punkte[2]);
    ExpectPoint({-300, P2.y, 4000}, breiter[3].Punkte[3]);
    ExpectPoint({1000, P1.y, 4000}, breiter[3].Punkte[1]);
    // The construction view ignores the lower width.
    const auto konstruktion = Flaechen(P1, P2, tbGaube, 0, 1600, C, S, vKonstruktionsansicht);
    ExpectPoint({1000, P2.y, 4000}, konstruktion[3].Punkte[2]);
}

TEST(ToteBereichKoerperTest, ChimneyWithoutStructureHeightEndsAtItsHighestCorner)
{
    const auto f = Flaechen(P1, P2, tbSchornstein, 0, 0, C, S, vDachansicht);
    // One base plate plus an outer wall, an inner wall and a rim for each of the four edges: 1 + 4
    // * 3 = 13.
    ASSERT_EQ(f.size(), 13U);
    EXPECT_EQ(f[0].Colour, ColPlatte);
    ExpectPoint(P1 + TPoint3D{0, 0, 100}, f[0].Punkte[0]);
    // Top edge A-B: outer wall, inner wall 100 in, rim.
    EXPECT_DOUBLE_EQ(f[1].Punkte[2].z, 4000);
    EXPECT_EQ(f[1].Texture, QStringLiteral("TexZiegel"));
    // The inner wall is inset 100 in both x and y, measured in plan and not along the slope.
    ExpectPoint({100, 900, 4000}, f[2].Punkte[0]);
    ExpectPoint({900, 900, 4000}, f[2].Punkte[1]);
    EXPECT_EQ(f[3].Colour, ColPlatte);
    EXPECT_TRUE(f[3].Texture.isEmpty());

    // The structure height counts from the highest corner: 4000 + 800 = 4800.
    const auto hoch = Flaechen(P1, P2, tbSchornstein, 800, 0, C, S, vDachansicht);
    EXPECT_DOUBLE_EQ(hoch[1].Punkte[2].z, 4800);
    // The construction view and the preview: 400 whatever the structure height.
    const auto konstruktion = Flaechen(P1, P2, tbSchornstein, 800, 0, C, S, vKonstruktionsansicht);
    EXPECT_DOUBLE_EQ(konstruktion[1].Punkte[2].z, 4400);
    // Here the rim carries the brick texture, unlike in the roof view, where it is a plain plate
    // without one.
    EXPECT_EQ(konstruktion[3].Texture, QStringLiteral("TexZiegel"));
    const auto vorschau = Flaechen({0, 0, 4000}, {1000, -1000, 3000}, tbSchornstein, 0, 0, C, S, vVorschau);
    EXPECT_DOUBLE_EQ(vorschau[1].Punkte[2].z, 4400);
    EXPECT_EQ(vorschau[3].Colour, ColPlatte);
}

TEST(ToteBereichKoerperTest, RoofWindowHasNineFacesAndInsetGlass)
{
    const auto f = Flaechen(P1, P2, tbFenster, 0, 0, C, S, vDachansicht);
    ASSERT_EQ(f.size(), 9U);
    const TFlaeche& glas = f.back();
    EXPECT_EQ(glas.Colour, ColGlas);
    EXPECT_EQ(glas.Texture, QStringLiteral("TexFensterGlas"));
    // The frame rises 150 along the roof normal. The glass is then inset by 50 across and 50 along
    // the slope, which is why its y and z offsets are 50 * C and 50 * S. At the opposite corner P2
    // all three signs flip.
    const TPoint3D rahmen = TPoint3D{0, -S, C} * 150;
    ExpectPoint(P1 + rahmen + TPoint3D{50, -50 * C, -50 * S}, glas.Punkte[0]);
    ExpectPoint(P2 + rahmen + TPoint3D{-50, 50 * C, 50 * S}, glas.Punkte[2]);
    // In the frame's top plane: the normal component matches the frame top.
    const TPoint3D n{0, -S, C};
    // The product with the unit normal is equal for all points of one plane parallel to the roof,
    // so comparing two such values shows that they share that plane, wherever they lie in it.
    const auto abstand = [&](const TPoint3D& p) { return p.y * n.y + p.z * n.z; };
    EXPECT_NEAR(abstand(glas.Punkte[1]), abstand(P1 + rahmen), 1e-6);
    // The eight faces before the glass are the frame; the glass has to stay last for f.back()
    // above to find it.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(f[i].Colour, ColRahmen);
        EXPECT_FALSE(f[i].Outline);
    }
    // A dormer has no preview body, so callers must cope with an empty face list.
    EXPECT_TRUE(Flaechen(P1, P2, tbGaube, 0, 0, C, S, vVorschau).empty());
}

// The placement preview on a hip's gable side: the window's top wall stands on the face of the
// gable pitch, the other walls and the glass on the roof pitch like the placed window.
TEST(ToteBereichKoerperTest, PreviewWindowsTopWallStandsOnThePlannedFace)
{
    const double c45 = std::cos(std::numbers::pi / 4);
    const double s45 = std::sin(std::numbers::pi / 4);
    const auto vorschau = Vorschau(P1, P2, tbFenster, C, S, c45, s45);
    const auto platziert = Flaechen(P1, P2, tbFenster, 0, 0, C, S, vDachansicht);
    ASSERT_EQ(vorschau.size(), platziert.size());
    // The second end of the upper edge: it has the x of P2 but the y and z of P1, here {1000,
    // 1000, 4000}.
    const TPoint3D F2{P2.x, P1.y, P1.z};
    // The same height of 150, but along the normal of the 45° pitch: about {0, -106, 106}.
    const TPoint3D giebel = TPoint3D{0, -s45, c45} * 150;
    ASSERT_EQ(vorschau[0].Punkte.size(), 4U);
    ExpectPoint(P1, vorschau[0].Punkte[0]);
    ExpectPoint(F2, vorschau[0].Punkte[1]);
    ExpectPoint(F2 + giebel, vorschau[0].Punkte[2]);
    ExpectPoint(P1 + giebel, vorschau[0].Punkte[3]);
    // Starts at 1 because face 0, the top wall, is the one that differs from the placed window.
    for (std::size_t i = 1; i < vorschau.size(); ++i)
        for (std::size_t k = 0; k < vorschau[i].Punkte.size(); ++k)
            ExpectPoint(platziert[i].Punkte[k], vorschau[i].Punkte[k]);
    // On the roof's own pitch the preview is the placed window; other kinds are left alone.
    const auto gleich = Vorschau(P1, P2, tbFenster, C, S, C, S);
    for (std::size_t k = 0; k < 4; ++k)
        ExpectPoint(platziert[0].Punkte[k], gleich[0].Punkte[k]);
    EXPECT_EQ(Vorschau(P1, P2, tbSchornstein, C, S, c45, s45).size(),
              Flaechen(P1, P2, tbSchornstein, 0, 0, C, S, vVorschau).size());
    EXPECT_TRUE(Vorschau(P1, P2, tbGaube, C, S, c45, s45).empty());
}

class ToteBereicheAnsichtTest : public ::testing::Test
{
protected:
    // The pitch of 30° matches Grad30, so P1 and P2 lie along the slope of this house as well.
    ToteBereicheAnsichtTest()
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        planung.Init();
    }
    // Finds the group that holds the drawn obstacles. The result can be null, so tests check it
    // before use when the group itself is in question.
    TUniversalCADObject* Gruppe(const TDachAnsicht& View) const
    {
        return View.Document()->Floors->SearchObjectByName(QStringLiteral("ToteBereiche"), false, false);
    }

    // Must be declared before haus and planung: members are initialised in declaration order and
    // both initialisers call records. It is also destroyed after them.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

TEST_F(ToteBereicheAnsichtTest, NoObstaclesLeaveTheGroupEmpty)
{
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    TUniversalCADObject* gruppe = Gruppe(view);
    ASSERT_NE(gruppe, nullptr);
    // A group that never received a child may have no child list at all, so either state counts as
    // empty.
    EXPECT_TRUE(!gruppe->GetChildList() || gruppe->GetChildList()->Count() == 0);
}

TEST_F(ToteBereicheAnsichtTest, EveryObstacleIsAConstructionOfSortOrder18)
{
    planung.GetToteBereiche().Insert(P1, P2, tbSchornstein, 400);
    planung.GetToteBereiche().Insert(P1 + TPoint3D{2000, 0, 0}, P2 + TPoint3D{2000, 0, 0}, tbFenster, 0);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    // A second build replaces the first.
    view.BuildToteBereiche();
    TUniversalCADObject* gruppe = Gruppe(view);
    ASSERT_NE(gruppe, nullptr);
    ASSERT_EQ(gruppe->GetChildList()->Count(), 2);
    // The entity counts equal the face counts of the roof view, 13 for the chimney and 9 for the
    // window, in the order of insertion. A build that appended instead of replacing would already
    // fail the count of 2 above.
    const std::array<int, 2> flaechen{13, 9};
    for (int i = 0; i < 2; ++i) {
        TUniversalCADObject* k = gruppe->GetChildList()->GetItem(i);
        EXPECT_EQ(k->GetName(), QStringLiteral("ToterBereich"));
        EXPECT_EQ(k->SortOrder, 18);
        EXPECT_EQ(k->GetEntities()->Count(), flaechen[static_cast<std::size_t>(i)]);
    }
}

TEST_F(ToteBereicheAnsichtTest, ChimneyFromTheDialogIsPlacedByTheNextLeftRelease)
{
    haus.SetDachtyp(dtPultdach);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    int geaendert = 0;
    view.OnPVFeldSizeChanged = [&] { ++geaendert; };
    view.insertSchornstein();
    TInsertToteBereicheForm* dialog = view.ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Schornstein"));
    EXPECT_TRUE(dialog->rbSchornstein->isChecked());
    EXPECT_FALSE(dialog->pnlBreiteUnten->isVisible());
    // The dialog works in metres and the stored obstacle in millimetres: 0.8 becomes a width of
    // 800 and 0.5 a structure height of 500.
    dialog->edtBreite->setValue(0.8);
    dialog->edtHoehe->setValue(0.5);
    dialog->btnOk->click();
    // No event loop runs in the test, so the deferred deletion of the closed dialog has to be
    // delivered by hand before the view can report that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.ToterBereichDialog(), nullptr);
    EXPECT_EQ(view.Bearbeitung().InsertToteBereicheMode, imStarted);

    const std::array<TPoint3D, 10> D = haus.DachPunkte();
    // The middle of two opposite roof corners, in drawing units of 100 mm: half the sum, divided
    // by 100, gives the factor 0.005.
    view.DachMouseUp(Qt::LeftButton, (D[0] + D[2]) * 0.005);
    ASSERT_EQ(planung.GetToteBereiche().Count(), 1);
    const TToterBereich b = planung.GetToteBereiche().getTotenBereich(0);
    EXPECT_EQ(b.GetTyp(), tbSchornstein);
    EXPECT_NEAR(b.GetP2().x - b.GetP1().x, 800, 1e-6);
    EXPECT_DOUBLE_EQ(b.GetAufbauhoehe(), 500);
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(Gruppe(view)->GetChildList()->Count(), 1);
    // The placement has ended.
    view.DachMouseUp(Qt::LeftButton, (D[0] + D[2]) * 0.005);
    EXPECT_EQ(planung.GetToteBereiche().Count(), 1);
}

TEST_F(ToteBereicheAnsichtTest, TheDialogSpeaksThePlannersLanguage)
{
    // Declared before the view, which keeps a pointer to it, so that the list outlives the view.
    TLangList texte;
    const std::pair<std::int32_t, const char*> englisch[] = {
        {100026, "Width"},   {100025, "Length"}, {100027, "Height"}, {100440, "Dimensions"},
        {100105, "Chimney"}, {1100006, "OK"},    {100327, "Delete"}, {1100007, "Cancel"},
    };
    for (const auto& [id, text] : englisch)
        texte.addRes(id, QString::fromLatin1(text));
    TDachAnsicht view(haus, planung);
    view.Texte = &texte;
    view.UpdateGrafik();
    view.insertSchornstein();
    TInsertToteBereicheForm* dialog = view.ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Chimney"));
    QStringList gezeigt;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        gezeigt << label->text();
    // Labels and buttons are gathered into one list, so the check is on the wording and not on
    // which widget shows it.
    for (const QPushButton* knopf : dialog->findChildren<QPushButton*>())
        gezeigt << knopf->text();
    for (const char* text : {"Width", "Length", "Height", "OK", "Delete", "Cancel"})
        EXPECT_TRUE(gezeigt.contains(QString::fromLatin1(text))) << text;
    // Guards against a German caption left beside the translated ones.
    EXPECT_FALSE(gezeigt.contains(QStringLiteral("Breite")));
    dialog->btnCancel->click();
}

TEST_F(ToteBereicheAnsichtTest, PickingAnObstacleMakesItTheEditedOne)
{
    planung.GetToteBereiche().Insert(P1, P2, tbFenster, 0);
    planung.GetToteBereiche().Insert(P1 + TPoint3D{2000, 0, 0}, P2 + TPoint3D{3000, 0, 0}, tbSchornstein,
                                     700);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    TUniversalCADObject* zweites = Gruppe(view)->GetChildList()->GetItem(1);
    // Stands in for a click on the second drawn obstacle: its construction ID goes into the
    // selection list, and DoDachConstructionsSelected turns that into the obstacle's index, 1.
    view.Document()->Fang->SelectedConstr->NewItem(zweites->GetID());
    view.DoDachConstructionsSelected();
    RoofEditController& edit = view.Bearbeitung();
    EXPECT_EQ(edit.currentToterBereichID, 1);
    EXPECT_EQ(edit.InsertToteBereicheMode, imBegin);
    // The corners are shifted by 2000 and 3000, so x runs from 2000 to 4000 and the width is 2000,
    // not the 1000 of the first obstacle.
    EXPECT_DOUBLE_EQ(edit.BereichBreite, 2000);
    EXPECT_EQ(edit.BereichsTyp, tbSchornstein);

    int popup = -1;
    view.OnPopupToterBereich = [&](int Index) { popup = Index; };
    // With an obstacle merely picked, a right release asks for its popup menu and passes the
    // index; during a placement the same button cancels.
    view.DachMouseUp(Qt::RightButton, {});
    EXPECT_EQ(popup, 1);

    view.editToterBereich();
    TInsertToteBereicheForm* dialog = view.ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->rbSchornstein->isChecked());
    EXPECT_NEAR(dialog->edtBreite->value(), 2.0, 1e-9);
    EXPECT_NEAR(dialog->edtHoehe->value(), 0.7, 1e-9);
    dialog->btnDelete->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.ToterBereichDialog(), nullptr);
    ASSERT_EQ(planung.GetToteBereiche().Count(), 1);
    // The window, index 0, must survive: deletion applies to the picked entry, not to the first
    // one.
    EXPECT_EQ(planung.GetToteBereiche().getTotenBereich(0).GetTyp(), tbFenster);
    EXPECT_EQ(Gruppe(view)->GetChildList()->Count(), 1);
}

TEST_F(ToteBereicheAnsichtTest, EmptyPickClearsTheObstacleAndTheModules)
{
    planung.GetToteBereiche().Insert(P1, P2, tbFenster, 0);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    // Both an obstacle and a module are selected beforehand. The document's own selection stays
    // empty, so the call has to clear the two and report this once.
    view.Bearbeitung().PickToterBereich(0);
    view.SelectedModule() = {3};
    int geaendert = 0;
    view.OnSelectionChanged = [&] { ++geaendert; };
    view.DoDachConstructionsSelected();
    EXPECT_EQ(view.Bearbeitung().currentToterBereichID, -1);
    EXPECT_TRUE(view.SelectedModule().empty());
    EXPECT_EQ(geaendert, 1);
}

TEST_F(ToteBereicheAnsichtTest, PreviewFollowsThePointerUntilTheRelease)
{
    haus.SetDachtyp(dtSatteldach);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    int koords = 0;
    view.OnUpdateKoords = [&] { ++koords; };
    // Starts the placement directly, as if the dialog had just been confirmed.
    view.Bearbeitung().ToterBereichFinished({1.0, 1.0, 1.0, 0.4}, tbSchornstein);
    const std::array<TPoint3D, 10> D = haus.DachPunkte();
    const TPoint3D punkt = (D[0] + D[2]) * 0.005;
    view.DachMouseMoving(Qt::NoButton, punkt);
    EXPECT_EQ(koords, 1);
    // The pointer arrives in units of 100 mm and CurrentX is kept in millimetres, hence the factor
    // 100.
    EXPECT_NEAR(view.CurrentX, punkt.x * 100, 1e-9);
    TUniversalCADObject* rect =
        view.Document()->Floors->SearchObjectByName(QStringLiteral("Rect"), false, false);
    ASSERT_NE(rect, nullptr);
    EXPECT_FALSE(rect->ShellFang);
    // The footprint, the four chains with their companions.
    ASSERT_EQ(rect->GetChildList()->Count(), 9);
    // Child 0 is the footprint. After it come four pairs of chain and companion, 1 + 4 * 2 = 9, so
    // index 1 is the first chain and index 8 the last companion.
    EXPECT_EQ(rect->GetChildList()->GetItem(1)->SortOrder, 35);
    EXPECT_FALSE(rect->GetChildList()->GetItem(1)->ShellFang);
    // The chimney body lies in the last chain's companion.
    EXPECT_GT(rect->GetChildList()->GetItem(8)->GetEntities()->Count(), 12);
    // Moving again replaces the preview.
    view.DachMouseMoving(Qt::NoButton, punkt + TPoint3D{1, 0, 0});
    EXPECT_EQ(rect->GetChildList()->Count(), 9);
    view.DachMouseUp(Qt::RightButton, punkt);
    // Looked up again so that the check does not rely on the object surviving the release. The
    // group itself must remain, without children.
    rect = view.Document()->Floors->SearchObjectByName(QStringLiteral("Rect"), false, false);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(!rect->GetChildList() || rect->GetChildList()->Count() == 0);
    EXPECT_EQ(planung.GetToteBereiche().Count(), 0);
}

} // namespace
