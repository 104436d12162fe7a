// Texts: preparing a text whose glyphs exist, and drawing a block of 10 000 texts through block
// references, in a real context (run under an X display, e.g. xvfb-run).
#include "BenchGLViewer.h"
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADInsert.h"
#include "CADText.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
struct NoClient : IFontManagerClient
{
    // The bench keeps no entry beyond its own Release, so there is nothing to drop when the
    // manager gives one up.
    void FontEntryReleased(TFontEntry*) override {}
};

void BM_GetFontBaseWithKnownGlyphs(benchmark::State& state)
{
    BenchViewer view(0.1f, 500);
    TFontManager manager;
    NoClient client;
    const QString text = QStringLiteral("Modulfeld 12, Reihe 3: 1722 x 1134 mm");
    // The whole measuring loop runs inside one render, because making glyphs needs the current
    // rendering context. A benchmark state can be looped over only once, so this handler must not
    // run a second time.
    view.Draw = [&](TRenderContextInfo&) {
        // Makes the glyphs before the timing starts. This entry is not released here, so each
        // timed pair below finds it already taken once.
        manager.GetFontBase(QStringLiteral("DejaVu Sans"), text, {}, 0, 0, &client);
        for (auto _ : state) {
            TFontEntry* entry = manager.GetFontBase(QStringLiteral("DejaVu Sans"), text, {}, 0, 0, &client);
            benchmark::DoNotOptimize(entry);
            manager.Release(entry, &client);
        }
    };
    view.viewer.RenderToImage(400, 400);
}
BENCHMARK(BM_GetFontBaseWithKnownGlyphs);

void BM_DrawBlockOfTenThousandTexts(benchmark::State& state)
{
    BenchViewer view(0.1f, 500);
    TCAD_Document doc;
    doc.New(true);
    TCAD_Block* block = doc.Blockliste->NewItem();
    // The insert below finds the block by this name, so the two strings must stay equal.
    block->SetBlockName(QStringLiteral("Beschriftung"));
    for (int i = 0; i < 10000; ++i) {
        // A grid of 100 by 100, from 0 to 990 each way, about the camera's centre of 500. The
        // labels repeat after 1 000: text 1234 stands at (340, 120) and reads M234.
        const TPoint3D at{(i % 100) * 10.0, (i / 100) * 10.0, 0.0};
        block->EntityList().AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, at, {}, QStringLiteral("M%1").arg(i % 1000),
                                    QStringLiteral("Standard"), 5.0, 0.0, 0.0, 0, 0, 0);
    }
    TCAD_EntityList list(&doc, eltStandard);
    list.AddInsert(1, 1.0, 0, AxisZ3D, 0.0, 0.0, QStringLiteral("Beschriftung"), {}, {1, 1, 1}, 0, 0, 0, 1,
                   1);
    view.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    view.viewer.RenderToImage(400, 400); // makes the glyphs
    for (auto _ : state)
        benchmark::DoNotOptimize(view.viewer.RenderToImage(400, 400));
}
BENCHMARK(BM_DrawBlockOfTenThousandTexts)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
