// The planning page on screen: its roof view comes with the page's first showing.
#include "CADCamera.h"
#include "CADDocument.h"
#include "CADView.h"
#include "CatalogueTestSupport.h"
#include "DachAnsicht.h"
#include "ModulPlanungForm.h"
#include "ProjectData.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(PlanungsSeiteRender, TheRoofViewIsMadeWhenThePageIsFirstShown)
{
    TCatalogueFolders folders;
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
    QWidget tab;
    tab.resize(1000, 800);
    new QVBoxLayout(&tab);
    TModulPlanungForm page(nullptr);
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    ASSERT_NE(page.DachAnsicht(), nullptr);
    EXPECT_EQ(page.DachAnsicht()->Document()->CurrentView(), nullptr) << "no view before the page shows";

    tab.show();
    TCAD_View* view = page.DachAnsicht()->Document()->CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), page.panel_Cad_Planung);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->size(), page.panel_Cad_Planung->size());

    // Showing it again keeps the one view.
    tab.hide();
    tab.show();
    EXPECT_EQ(page.DachAnsicht()->Document()->CurrentView(), view);
}

TEST(PlanungsSeiteRender, AResizedRoofViewPanelFitsTheDrawingAnew)
{
    TCatalogueFolders folders;
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
    QWidget tab;
    tab.resize(1000, 800);
    new QVBoxLayout(&tab);
    TModulPlanungForm page(nullptr);
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    tab.show();
    const auto warte = [] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    warte();
    TCAD_View* view = page.DachAnsicht()->Document()->CurrentView();
    ASSERT_NE(view, nullptr);
    page.DachAnsicht()->ZoomAlles();
    warte();
    const float gross = view->ClientAreaCamera().SceneScale;
    // Zoomed in by hand, then the panel shrinks: the whole drawing is fitted into it again.
    view->Zoom(4);
    tab.resize(600, 500);
    warte();
    // (The hand's zoom of four is gone; a smaller panel fits at no larger a scale.)
    EXPECT_LE(view->ClientAreaCamera().SceneScale, gross * 1.01F);
}

} // namespace
