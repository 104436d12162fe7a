// A click pick on a document of 10 000 constructions of ten lines each: through a host form's
// view (the mouse routed by the document, the view's projection), and through the tree alone with
// a plain projection. The view part runs in a real context (run under an X display, e.g.
// xvfb-run).
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMainForm.h"
#include "CADView.h"
#include "GLSceneViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int ConstructionCount = 10000;
constexpr int EntitiesPerConstruction = 10;

// 100 x 100 constructions, each a cell 10 units wide with ten short lines.
void Fill(TCAD_Document& doc)
{
    doc.New(true);
    TUniversalCADObject* group = doc.GetCurrentFloor()->GetChildList()->NewGroup(QStringLiteral("Panels"));
    TUniversalCADList& constructions = *group->GetChildList();
    constructions.Clear();
    for (int c = 0; c < ConstructionCount; ++c) {
        TCAD_EntityList& list = *constructions.NewConstruction(QStringLiteral("Feld"))->GetEntities();
        const TPoint3D at{(c % 100) * 10.0, (c / 100) * 10.0, 0.0};
        for (int e = 0; e < EntitiesPerConstruction; ++e)
            list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, at + TPoint3D{0, e * 0.8, 0}, at + TPoint3D{8, e * 0.8, 0});
    }
}

struct HostedDrawing
{
    HostedDrawing()
    {
        form.ChangeToZarvo(false, 0x1FF);
        form.resize(800, 800);
        form.show();
        QElapsedTimer timer;
        timer.start();
        TCAD_View* view = form.Document()->CurrentView();
        while (!view->ClientAreaGL()->HasRenderingContext() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Fill(*form.Document());
        form.Document()->Zoom->Zoom_Alles();
        form.Document()->Fang->SetSearchType(ftObject);
        QCoreApplication::processEvents();
    }
    TCADMainForm form;
};

// Made on first use, freed before the application goes.
std::unique_ptr<HostedDrawing> Hosted;

void BM_ClickPickThroughTheView(benchmark::State& state)
{
    if (!Hosted)
        Hosted = std::make_unique<HostedDrawing>();
    TCAD_Document& doc = *Hosted->form.Document();
    // Construction 5050; at this scale the pick square takes in its neighbours too.
    const QPoint at = doc.CurrentView()->CAD_to_Screen({504, 504, 0}, nullptr);
    for (auto _ : state) {
        doc.DoCADViewMouseDown(nullptr, Qt::LeftButton, {}, at.x(), at.y());
        doc.DoCADViewMouseUp(nullptr, Qt::LeftButton, {}, at.x(), at.y());
        if (doc.Fang->SelectedConstr->Count() == 0)
            state.SkipWithError("the click picked nothing");
    }
    state.counters["picked"] = doc.Fang->SelectedConstr->Count();
}
BENCHMARK(BM_ClickPickThroughTheView)->Unit(benchmark::kMillisecond);

void BM_ClickPickOfTheTree(benchmark::State& state)
{
    TCAD_Document doc;
    Fill(doc);
    const coord_convert plain = [](const TPoint3D& p, const Matrix*) {
        return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    for (auto _ : state) {
        TIntegerList* picked =
            doc.Fang->SearchForConstr_FromCAD(true, plain, IdentityMatrix, QPoint(504, 504));
        if (!picked || picked->Count() != 1)
            state.SkipWithError("the click did not pick one construction");
    }
}
BENCHMARK(BM_ClickPickOfTheTree)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Hosted.reset();
    return 0;
}
