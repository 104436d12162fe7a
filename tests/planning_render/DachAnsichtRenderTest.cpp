// The roof view on screen: the gable sample's planning drawn in a CAD view, turned onto its face.
#include "CADDocument.h"
#include "CADView.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "ProjectData.h"
#include "ReferencePicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void WarteAufKontext(TGLSceneViewer& Viewer)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!Viewer.HasRenderingContext() && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(DachAnsichtRender, TheGableSamplesLayoutIsDrawnOnItsFace)
{
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")));
    ASSERT_GT(project.getPlanungsparameter().GetModulstraenge().TotalModulCount(), 0);
    QWidget host;
    host.resize(600, 400);
    TDachAnsicht ansicht(project.getHausparameter(), project.getPlanungsparameter());
    ansicht.ZeigeIn(&host);
    TCAD_View* view = ansicht.Document()->CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &host);
    ansicht.UpdateGrafik();
    host.show();
    WarteAufKontext(*view->ClientAreaGL());
    ansicht.ZoomAlles();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const QImage bild = view->ClientAreaGL()->grabFramebuffer();
    ASSERT_FALSE(bild.isNull());
    const QRgb grund = bild.pixel(0, 0);
    int gezeichnet = 0;
    for (int y = 0; y < bild.height(); y += 2)
        for (int x = 0; x < bild.width(); x += 2)
            gezeichnet += bild.pixel(x, y) != grund;
    EXPECT_GT(gezeichnet, bild.width() * bild.height() / 4 / 50);
    ExpectLooksLikeReference(QStringLiteral("DachAnsicht.png"), [&] { return bild; });

    // Zooms onto one module and onto the roof structure bring the camera closer than the whole
    // drawing; a missing group leaves the camera where it is.
    const double alles = view->ClientAreaCamera().SceneScale;
    EXPECT_FALSE(ansicht.ZoomFirstGroupElement(QStringLiteral("KeineGruppe")));
    EXPECT_EQ(view->ClientAreaCamera().SceneScale, alles);
    EXPECT_TRUE(ansicht.ZoomFirstGroupElement(QStringLiteral("Panels")));
    const double modul = view->ClientAreaCamera().SceneScale;
    EXPECT_GT(modul, alles * 2);
    ansicht.DoCADViewZoomSpecialClick();
    EXPECT_LT(view->ClientAreaCamera().SceneScale, modul);
}

} // namespace
