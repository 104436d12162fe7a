// The roof view on screen: the gable sample's planning drawn in a CAD view, turned onto its face.
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADView.h"
#include "CADZoom.h"
#include "DachAnsicht.h"
#include "EntityOnScreen.h"
#include "GLSceneViewer.h"
#include "GLTestViewer.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "UniCADObject.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Loads the sample, shows the view in a bare host widget and grabs one frame to judge the drawing.
// The camera's scale then serves as the measure for the zooms: a larger SceneScale means closer.
TEST(DachAnsichtRender, TheGableSamplesLayoutIsDrawnOnItsFace)
{
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
    // Without laid modules the zoom onto the panels and the access to module 0 further down would
    // have nothing to work on, so the test stops here.
    ASSERT_GT(project.getPlanungsparameter().GetModulstraenge().TotalModulCount(), 0);
    QWidget host;
    host.resize(600, 400);
    TDachAnsicht ansicht(project.getHausparameter(), project.getPlanungsparameter());
    ansicht.ZeigeIn(&host);
    // Fetched only after ZeigeIn has put the view into the host; the checks below all go through
    // this pointer.
    TCAD_View* view = ansicht.Document()->CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ansicht.CADMainform()->parentWidget(), &host);
    ansicht.UpdateGrafik();
    host.show();
    WaitForRenderingContext(*view->ClientAreaGL());
    // Fitted only once the widget is shown and its context is ready; the events processed
    // afterwards let the repaint happen before the frame is grabbed.
    ansicht.ZoomAlles();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const QImage bild = view->ClientAreaGL()->grabFramebuffer();
    ASSERT_FALSE(bild.isNull());
    // At least a fiftieth of the picture must be drawn: a frame of 600 x 400 has 240000 pixels, so
    // more than 4800 of them.
    EXPECT_GT(DrawnPixels(bild), bild.width() * bild.height() / 50);
    // Hands over the frame already grabbed, so the comparison judges the same picture as the pixel
    // count above.
    ExpectLooksLikeReference(QStringLiteral("DachAnsicht.png"), [&] { return bild; });

    // Zooms onto one module and onto the roof structure bring the camera closer than the whole
    // drawing; a missing group leaves the camera where it is.
    const double alles = view->ClientAreaCamera().SceneScale;
    EXPECT_FALSE(ansicht.ZoomFirstGroupElement(QStringLiteral("KeineGruppe")));
    // Compared exactly, since a failed search must not touch the scale at all.
    EXPECT_EQ(view->ClientAreaCamera().SceneScale, alles);
    EXPECT_TRUE(ansicht.ZoomFirstGroupElement(QStringLiteral("Panels")));
    const double modul = view->ClientAreaCamera().SceneScale;
    EXPECT_GT(modul, alles * 2);
    // The first module fills the view, centred.
    QCoreApplication::processEvents();
    TCAD_Entity& erstes = *ansicht.PanelKonstruktion(0)->GetEntities()->GetEntity(0);
    const QRect aufDemSchirm = EntityOnScreen(*view, erstes);
    EXPECT_TRUE(FillsTheView(aufDemSchirm, view->ClientAreaGL()->size(), 0.8))
        << aufDemSchirm.x() << "," << aufDemSchirm.y() << " " << aufDemSchirm.width() << "x"
        << aufDemSchirm.height();
    // The depth of view has to reach at least 1000 units beyond the camera's distance, also at
    // this close zoom.
    EXPECT_GE(view->ClientAreaCamera().DepthOfView, 1000 + view->ClientAreaCamera().CameraZDistance);
    ansicht.DoCADViewZoomSpecialClick();
    EXPECT_LT(view->ClientAreaCamera().SceneScale, modul);
}

// The pixel of the middle of a construction's first entity; none without entities.
std::optional<QPoint> Mitte(TCAD_View& View, const TUniversalCADObject* Knoten)
{
    // Checked in this order because each test relies on the one before it; the first entity is
    // read only when the list has one.
    if (!Knoten || !Knoten->GetEntities() || Knoten->GetEntities()->Count() == 0)
        return std::nullopt;
    TCAD_Entity& e = *Knoten->GetEntities()->GetEntity(0);
    // The extents are brought up to date first, as the midpoint is taken from them: corners at 2
    // and 6 give 4 on that axis.
    e.CalcExtents();
    return View.CAD_to_Screen((e.MinExtent() + e.MaxExtent()) * 0.5, nullptr);
}

TEST(DachAnsichtRender, ThePointerShowsHintsAndAClickPicksAModule)
{
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
    const TModultyp modul = project.getPlanungsparameter().GetModultyp();
    QWidget host;
    host.resize(600, 400);
    TDachAnsicht ansicht(project.getHausparameter(), project.getPlanungsparameter());
    ansicht.ZeigeIn(&host);
    TCAD_View& view = *ansicht.Document()->CurrentView();
    ansicht.UpdateGrafik();
    host.show();
    WaitForRenderingContext(*view.ClientAreaGL());
    ansicht.ZoomAlles();
    QCoreApplication::processEvents();
    TGLSceneViewer& gl = *view.ClientAreaGL();

    const std::optional<QPoint> modulPunkt = Mitte(view, ansicht.PanelKonstruktion(0));
    ASSERT_TRUE(modulPunkt);
    view.OnMouseMove(nullptr, Qt::NoModifier, modulPunkt->x(), modulPunkt->y());
    EXPECT_EQ(gl.toolTip(), modul.GetHersteller() + QStringLiteral(", ") + modul.GetBezeichnung());
    EXPECT_EQ(gl.cursor().shape(), Qt::PointingHandCursor);

    // Two pixels from the view's corner, away from the modules: the hint has to be cleared and the
    // cursor reset, not just left from the last move.
    view.OnMouseMove(nullptr, Qt::NoModifier, 2, 2);
    EXPECT_TRUE(gl.toolTip().isEmpty()) << qPrintable(gl.toolTip());
    EXPECT_EQ(gl.cursor().shape(), Qt::ArrowCursor);

    // A left click on the module picks it.
    view.OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, modulPunkt->x(), modulPunkt->y());
    view.OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, modulPunkt->x(), modulPunkt->y());
    ASSERT_EQ(ansicht.SelectedModule().size(), 1U);
    // The pick reports the same index that PanelKonstruktion was asked for when the pixel was
    // worked out.
    EXPECT_EQ(ansicht.SelectedModule()[0], 0);

    // Back over the module, then a rotation starts: hint and cursor stay as they were.
    view.OnMouseMove(nullptr, Qt::NoModifier, modulPunkt->x(), modulPunkt->y());
    const QString hinweis = gl.toolTip();
    // An empty hint would make the comparison after the rotation's start pass without proving
    // anything.
    ASSERT_FALSE(hinweis.isEmpty());
    ansicht.Document()->Zoom->Rotate_Start();
    // The same corner cleared the hint earlier; with the rotation running, this move must leave it
    // alone.
    view.OnMouseMove(nullptr, Qt::NoModifier, 2, 2);
    EXPECT_EQ(gl.toolTip(), hinweis);
    EXPECT_EQ(gl.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
