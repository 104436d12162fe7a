// Rebuilding the blocks of 10 000 aligned or linear dimensions: the text, definition points, extension lines,
// arrowheads and line pieces of each, made anew. Headless with glyphs of fixed metrics, and once
// drawn in a real context with the fonts' own glyphs (run under an X display, e.g. xvfb-run).
#include "BenchGLViewer.h"
#include "CADBlocks.h"
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "GLSpaceTextDict.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int DimensionCount = 10000;

// Glyphs 0.6 wide and 0.7 high: text measures without a rendering context.
class FixedGlyphs : public IGlyphMaker
{
public:
    TGlyphData MakeGlyph(const TGlyphFont&, char16_t) override
    {
        TGlyphData glyph;
        glyph.Base = ++FNext;
        glyph.GlyphMetricsFloat.gmfCellIncX = 0.6f;
        glyph.GlyphMetricsFloat.gmfBlackBoxX = 0.5f;
        glyph.GlyphMetricsFloat.gmfptGlyphOriginY = 0.7f;
        glyph.GlyphMetricsFloat.gmfBlackBoxY = 0.7f;
        return glyph;
    }

private:
    TGLuint FNext = 0;
};

// A grid of dimensions 100 units apart, their lengths varying so that fits and layouts vary.
struct Dimensions
{
    explicit Dimensions(std::unique_ptr<IGlyphMaker> glyphs = {}, bool linear = false)
        : doc(std::move(glyphs))
    {
        doc.New(true);
        doc.Blockliste->SetCapacity(DimensionCount + 16);
        for (int i = 0; i < DimensionCount; ++i) {
            const TPoint3D at{(i % 100) * 100.0, (i / 100) * 100.0, 0.0};
            const double length = 5.0 + (i % 17) * 4.0;
            const TPoint3D lineDef = at + TPoint3D{length, 10, 0};
            const TPoint3D p3 = at + TPoint3D{length, (i % 5) * 3.0, 0};
            if (linear)
                list.AddDimensionLinear(i % 2 ? lineDef : at + TPoint3D{length + 10, 0, 0}, at, p3);
            else
                list.AddDimensionAligned(lineDef, at, p3);
        }
    }
    void MarkAllDirty()
    {
        for (const auto& entity : list)
            static_cast<TDimension_*>(entity.get())->MarkDirty();
    }
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void BM_RebuildAlignedDimensions(benchmark::State& state)
{
    Dimensions dimensions(std::make_unique<FixedGlyphs>());
    for (auto _ : state) {
        for (const auto& entity : dimensions.list)
            static_cast<TDimension_*>(entity.get())->BuildDimensionBlock();
    }
    state.SetItemsProcessed(state.iterations() * DimensionCount);
}
BENCHMARK(BM_RebuildAlignedDimensions)->Unit(benchmark::kMillisecond);

// Half of them horizontal, half vertical.
void BM_RebuildLinearDimensions(benchmark::State& state)
{
    Dimensions dimensions(std::make_unique<FixedGlyphs>(), true);
    for (auto _ : state) {
        for (const auto& entity : dimensions.list)
            static_cast<TDimension_*>(entity.get())->BuildDimensionBlock();
    }
    state.SetItemsProcessed(state.iterations() * DimensionCount);
}
BENCHMARK(BM_RebuildLinearDimensions)->Unit(benchmark::kMillisecond);

void BM_RebuildAndDrawAlignedDimensions(benchmark::State& state)
{
    Dimensions dimensions;
    BenchViewer view(0.04f, 5000);
    view.Draw = [&dimensions](TRenderContextInfo& rci) {
        dimensions.list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    view.viewer.RenderToImage(400, 400);
    for (auto _ : state) {
        state.PauseTiming();
        dimensions.MarkAllDirty();
        state.ResumeTiming();
        benchmark::DoNotOptimize(view.viewer.RenderToImage(400, 400));
    }
    state.SetItemsProcessed(state.iterations() * DimensionCount);
}
BENCHMARK(BM_RebuildAndDrawAlignedDimensions)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
