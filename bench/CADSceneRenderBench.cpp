// Frames per second of a generated roof scene of about 45 000 triangles as the views draw it
// (tiles 3 200, modules 8 400, rails 1 800, posts 12 300, terrain 19 600):
// textured closed bodies for the building and the modules, rail profiles with walls, cylinders,
// roof tiles as faces and a terrain mesh, drawn by the entity list as the views draw it, while
// the camera orbits. Run under an X display (xvfb-run -a -s "-screen 0 1600x1000x24"); llvmpipe
// draws with LP_NUM_THREADS threads (2 unless set).
#include "BenchGLViewer.h"
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADMeshes.h"
#include "CADPolyline.h"

#include <GL/gl.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {
constexpr int Width = 1280;
constexpr int Height = 800;

struct RoofScene
{
    RoofScene()
    {
        doc.New(true);
        doc.Globals->Fillmode = 1;
        QImage tile(64, 64, QImage::Format_RGB32);
        tile.fill(QColor(120, 60, 40));
        brush = QDir::temp().filePath(QStringLiteral("talbrix-scene-bench.png"));
        tile.save(brush);
        Building();
        Tiles();
        Modules();
        Rails();
        Posts();
        Terrain();
    }
    // A closed body of four corners, thickness up.
    void Box(double x, double y, double z, double w, double d, double h, std::int16_t colour)
    {
        auto* box = static_cast<TLWPolyline_*>(list.AddEntityWithParent(std::make_unique<TLWPolyline_>(
            1, 1.0, true, AxisZ3D, h, TPointList{{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}},
            TBulgelist(), z, 0.0, 1, colour, 0, 0, &list, ekLWPolyline, QString())));
        box->SetZVFlag(TLWPolyline_::FlagTop | TLWPolyline_::FlagBottom | TLWPolyline_::FlagWalls);
        box->SetPrivateBrush(brush);
    }
    void Building() { Box(0, 0, 0, 40, 20, 6, 8); }
    // The flat roof's cover: 40 × 20 tiles of 1 × 1 as faces (two triangles each side).
    void Tiles()
    {
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 20; ++j)
                list.AddEntityWithParent(std::make_unique<T3DFace_>(
                    1, 1.0, AxisZ3D, true, TPoint3D{i + 0.02, j + 0.02, 6.01},
                    TPoint3D{i + 0.98, j + 0.02, 6.01}, TPoint3D{i + 0.98, j + 0.98, 6.01},
                    TPoint3D{i + 0.02, j + 0.98, 6.01}, 0, 1, 0, 0, &list, ek3DFace, QString()));
    }
    // 22 × 16 modules of 1.7 × 1.0 on the rails.
    void Modules()
    {
        for (int i = 0; i < 22; ++i)
            for (int j = 0; j < 16; ++j)
                Box(1.0 + i * 1.72, 1.5 + j * 1.02, 6.35, 1.7, 1.0, 0.04, 5);
    }
    // Two C profiles per module row, 38 long, along x.
    void Rails()
    {
        TVertexList profile;
        for (const TPoint3D& p : {TPoint3D{0, 0, 0},
                                  {0.04, 0, 0},
                                  {0.04, 0.005, 0},
                                  {0.005, 0.005, 0},
                                  {0.005, 0.035, 0},
                                  {0.04, 0.035, 0},
                                  {0.04, 0.04, 0},
                                  {0, 0.04, 0}})
            profile.NewItem().SetP(p);
        for (int j = 0; j < 32; ++j) {
            // The profile lies in the y-z plane: its extrusion is x, its thickness the length.
            TVertexList placed = profile;
            for (int k = 0; k < placed.Count(); ++k) {
                TZVVertex& v = placed.Items(k);
                // OCS of (1, 0, 0): x along world y, y along world z.
                v.SetP({1.6 + j * 0.51 + v.GetX(), 6.3 + v.GetY(), 1.0});
            }
            auto* rail = static_cast<TPolyline_*>(list.AddEntityWithParent(
                std::make_unique<TPolyline_>(1, 1.0, true, AxisX3D, NullPoint3D, 38.0, &placed, 0.0, 0.0,
                                             TPolyline_::FlagClosed, 9, 0, 0, &list, ekPolyline, QString())));
            rail->SetZVFlag(TPolyline_::FlagTop | TPolyline_::FlagBottom | TPolyline_::FlagWalls);
        }
    }
    // Posts under the rails: cylinders of 16 segments.
    void Posts()
    {
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 16; ++j) {
                auto* post = static_cast<TCircle_*>(list.AddEntityWithParent(std::make_unique<TCircle_>(
                    1, 1.0, true, AxisZ3D, 0.3, 0.0, TPoint3D{2.0 + i * 3.2, 1.6 + j * 1.02, 6.0}, 0.05, 9, 0,
                    0, &list, ekCircle, QString())));
                post->SetZVFlag(TCircle_::FlagFilled);
                post->SetSegments(16);
            }
    }
    // The ground: a 100 × 100 grid of vertices.
    void Terrain()
    {
        constexpr int n = 100;
        TVertexList grid;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                grid.NewItem().SetP(
                    {-40 + c * 1.0, -50 + r * 1.0, -0.05 + 0.1 * std::sin(r * 0.3) * std::cos(c * 0.2)});
        auto* mesh = static_cast<TPolygon_mesh_*>(list.AddEntityWithParent(
            std::make_unique<TPolygon_mesh_>(1, 1.0, true, AxisZ3D, NullPoint3D, &grid, 0, n, n, 0, 0, 0, 3,
                                             0, 0, &list, ekPolygonMesh, QString())));
        mesh->SetZVFlag(TPolygon_mesh_::FlagSurface);
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    QString brush;
};

void BM_OrbitRoofScene(benchmark::State& state)
{
    RoofScene scene;
    BenchViewer view(1.0f, 0.0f);
    view.camera->CameraStyle = csPerspective;
    view.camera->FocalLength = 30.0f;
    view.camera->DepthOfView = 500.0f;
    view.camera->SetUp({0, 0, 1, 0});
    view.viewer.resize(Width, Height);
    // As in the views: the list draws every frame, its runs of static geometry from the display
    // lists it compiled on the first frame.
    view.Draw = [&scene](TRenderContextInfo& rci) {
        scene.list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const auto place = [&view](double angle) {
        const float cx = 20.0f, cy = 10.0f;
        const float x = cx + 60.0f * float(std::cos(angle)), y = cy + 60.0f * float(std::sin(angle));
        view.camera->SetPosition(x, y, 35.0f);
        const float dx = cx - x, dy = cy - y, dz = 6.0f - 35.0f;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        view.camera->SetDirection({dx / len, dy / len, dz / len, 0});
    };
    place(0.0);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Compiles every display list once; the picture shows how much of it the scene covers.
    const QImage first = view.viewer.RenderToImage(Width, Height);
    int covered = 0;
    for (int y = 0; y < first.height(); y += 4)
        for (int x = 0; x < first.width(); x += 4)
            covered += first.pixelColor(x, y) != first.pixelColor(0, 0);
    double angle = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        angle += 2.0 * std::numbers::pi / 120.0;
        place(angle);
        // One frame into the shown viewer's framebuffer, finished before the next.
        view.viewer.makeCurrent();
        view.viewer.Buffer().Render();
        glFinish();
        view.viewer.doneCurrent();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["entities"] = scene.list.Count();
    state.counters["covered"] = covered * 16.0 / (Width * Height);
}
BENCHMARK(BM_OrbitRoofScene)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "2");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
