// The planning page on screen: its roof view comes with the page's first showing.
#include "CADCamera.h"
#include "CADDocument.h"
#include "CADView.h"
#include "CatalogueTestSupport.h"
#include "DachAnsicht.h"
#include "MainPresenter.h"
#include "ModulPlanungForm.h"
#include "ProjectData.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The gable sample's planning page in a tab, not shown yet.
class PlanungsSeiteRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
        tab.resize(1000, 800);
        new QVBoxLayout(&tab);
        page.Init(&tab, {&project, true, lsdeu, nullptr});
    }
    static void Warte()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The page shown; its roof view's CAD view.
    TCAD_View* Zeige()
    {
        tab.show();
        Warte();
        return page.DachAnsicht()->Document()->CurrentView();
    }

    TCatalogueFolders folders;
    TProjectData project;
    QWidget tab;
    // The main window's decisions, for the wheel test; it outlives the page it hears.
    TMainPresenter fenster;
    TModulPlanungForm page{nullptr};
};

TEST_F(PlanungsSeiteRender, TheRoofViewIsMadeWhenThePageIsFirstShown)
{
    ASSERT_NE(page.DachAnsicht(), nullptr);
    EXPECT_EQ(page.DachAnsicht()->Document()->CurrentView(), nullptr) << "no view before the page shows";

    tab.show();
    TCAD_View* view = page.DachAnsicht()->Document()->CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(page.DachAnsicht()->CADMainform()->parentWidget(), page.panel_Cad_Planung);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->size(), page.panel_Cad_Planung->size());

    // Showing it again keeps the one view.
    tab.hide();
    tab.show();
    EXPECT_EQ(page.DachAnsicht()->Document()->CurrentView(), view);
}

TEST_F(PlanungsSeiteRender, AResizedRoofViewPanelFitsTheDrawingAnew)
{
    TCAD_View* view = Zeige();
    ASSERT_NE(view, nullptr);
    page.DachAnsicht()->ZoomAlles();
    Warte();
    const float gross = view->ClientAreaCamera().SceneScale;
    // Zoomed in by hand, then the panel shrinks: the whole drawing is fitted into it again.
    view->Zoom(4);
    tab.resize(600, 500);
    Warte();
    // (The hand's zoom of four is gone; a smaller panel fits at no larger a scale.)
    EXPECT_LE(view->ClientAreaCamera().SceneScale, gross * 1.01F);
}

// The wheel over the roof view's panel zooms it, edges included; leaving the page and coming back
// shows the whole drawing again.
TEST_F(PlanungsSeiteRender, TheWheelZoomsOverThePanelAndShowingThePageFitsTheDrawingAgain)
{
    TCAD_View* view = Zeige();
    ASSERT_NE(view, nullptr);
    page.ZoomAll();
    Warte();
    const float ganz = view->ClientAreaCamera().SceneScale;

    QWidget* panel = page.panel_Cad_Planung;
    const int w = panel->width();
    const int h = panel->height();
    struct TFall
    {
        QPoint At;
        int Delta;
        double Faktor;
    };
    // clang-format off
    const TFall faelle[] = {
        {{w / 2, h / 2}, 120, 1.1}, {{w / 3, h / 4}, 120, 1.1}, {{w, h}, 120, 1.1}, {{0, 0}, -120, 0.9},
        {{w, 0}, -120, 0.9}, {{0, h}, 120, 1.1},
        {{w + 1, h / 2}, 120, 1.0}, {{w / 2, h + 1}, -120, 1.0}, {{-1, h / 2}, 120, 1.0},
        {{w / 2, -1}, -120, 1.0}};
    // clang-format on
    for (const TFall& fall : faelle) {
        const float vorher = view->ClientAreaCamera().SceneScale;
        const QPointF global = panel->mapToGlobal(QPointF(fall.At));
        QWheelEvent rad(QPointF(fall.At), global, QPoint(), QPoint(0, fall.Delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
        EXPECT_EQ(page.PageWheel(&rad), fall.Faktor != 1.0) << fall.At.x() << "," << fall.At.y();
        EXPECT_NEAR(view->ClientAreaCamera().SceneScale, vorher * fall.Faktor, vorher * 1e-5)
            << fall.At.x() << "," << fall.At.y();
    }
    ASSERT_GT(view->ClientAreaCamera().SceneScale, ganz * 1.1F);

    // The window leaves the page and shows it again: the whole drawing, as before the wheel.
    fenster.SetTabAvailable(piProjektdaten, true);
    fenster.SetPage(piPVPlanung, &page);
    fenster.TabClicked(piProjektdaten);
    fenster.TabClicked(piPVPlanung);
    Warte();
    EXPECT_NEAR(view->ClientAreaCamera().SceneScale, ganz, ganz * 0.01);
}

} // namespace
