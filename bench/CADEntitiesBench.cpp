// 100 000 lines, circles and arcs: compiling and drawing them once, drawing the compiled lists,
// the snap search of all at one pointer position and a window selection. The drawing runs in a
// real context (run under an X display, e.g. xvfb-run).
#include "BenchGLViewer.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int EntityCount = 100000;

// A grid of 100 000 entities, a third each lines, circles and arcs, 10 units apart.
struct Drawing
{
    Drawing()
    {
        doc.New(true);
        doc.Globals->OSMode = 1 | 2 | 4 | 16;
        for (int i = 0; i < EntityCount; ++i) {
            // Integer division gives the row. 316 columns make the grid nearly square: 316 · 316 =
            // 99 856, so the remaining 144 entities start a 317th row. The last one, i = 99 999,
            // is at (1430, 3160).
            const TPoint3D at{(i % 316) * 10.0, (i / 316) * 10.0, 0.0};
            // 316 leaves 1 when divided by 3, so the kinds shift by one column from row to row and
            // the same kind never fills a whole column.
            switch (i % 3) {
            case 0: list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, at, at + TPoint3D{8, 4, 0}); break;
            case 1:
                list.AddEntityWithParent(std::make_unique<TCircle_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, at, 4.0,
                                                                    256, 0, 0, &list, ekCircle, QString()));
                break;
            default:
                list.AddEntityWithParent(std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 2.0, at,
                                                                 4.0, 256, 0, 0, &list, ekArc, QString()));
                break;
            }
        }
    }
    // Draws the grid through view's root node (a camera over (1580, 1580) at scale 0.12 sees it whole).
    void ShowIn(BenchViewer& view)
    {
        // The handler keeps a pointer to this drawing, so the drawing must outlive every render of
        // the view. The benches declare the drawing first, which destroys the view before it.
        view.Draw = [this](TRenderContextInfo& rci) {
            list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        };
    }
    TCAD_Document doc;
    // Declared after doc because it is built with the document's address and has to be destroyed
    // before it.
    TCAD_EntityList list{&doc, eltStandard};
};

TFangContextInfo Context()
{
    TFangContextInfo context;
    context.Fangrectwidth = 10;
    // One world unit counts as one pixel, so the searches need neither camera nor window. A null
    // matrix means the point is taken as it stands: (1502.4, 1501) becomes pixel (1502, 1501).
    context.map_fn = [](const TPoint3D& p, const Matrix* M) {
        const TPoint3D q = M ? CADUtilities::TransformPoint(p, *M) : p;
        return QPoint(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)));
    };
    return context;
}

void BM_CompileAndDrawOnce(benchmark::State& state)
{
    Drawing drawing;
    BenchViewer view(0.12f, 1580);
    drawing.ShowIn(view);
    for (auto _ : state) {
        // Telling each entity that its structure changed is left out of the measured time; the
        // render after it has to compile them all again.
        state.PauseTiming();
        for (const auto& entity : drawing.list)
            entity->StructureChanged();
        state.ResumeTiming();
        benchmark::DoNotOptimize(view.viewer.RenderToImage(400, 400));
    }
}
BENCHMARK(BM_CompileAndDrawOnce)->Unit(benchmark::kMillisecond);

void BM_DrawCompiled(benchmark::State& state)
{
    Drawing drawing;
    BenchViewer view(0.12f, 1580);
    drawing.ShowIn(view);
    // An untimed first render does the compiling, so that the loop measures drawing alone.
    view.viewer.RenderToImage(400, 400);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.viewer.RenderToImage(400, 400));
}
BENCHMARK(BM_DrawCompiled)->Unit(benchmark::kMillisecond);

void BM_ClosestVertexOfAll(benchmark::State& state)
{
    Drawing drawing;
    const TFangContextInfo context = Context();
    for (auto _ : state) {
        // A fresh result for each pass, so that no hit of the pass before is carried into the
        // search.
        TFangResult result;
        // The pointer is 2 right of and 1 above the grid point (1500, 1500), where entity 47 550,
        // a line, starts.
        drawing.list.ClosestVertex({1502, 1501}, context, result);
        benchmark::DoNotOptimize(result.Entity);
    }
}
BENCHMARK(BM_ClosestVertexOfAll)->Unit(benchmark::kMillisecond);

void BM_WindowSelection(benchmark::State& state)
{
    Drawing drawing;
    const TFangContextInfo context = Context();
    for (auto _ : state) {
        int inside = 0;
        // Asks all 100 000 entities one by one, those far from the window too; the sum keeps the
        // answers in use.
        for (const auto& entity : drawing.list)
            inside += entity->IsInsideRect3D({500, 500}, {1500, 1500}, context);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_WindowSelection)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the benchmarks run, as they create viewer widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
