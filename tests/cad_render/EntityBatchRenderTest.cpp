// Runs of static geometry drawn from display lists compiled once: every change of the list or of
// what its entities look like shows in the very next frame, and a frame without a change compiles
// nothing.
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLayer.h"
#include "CADLine.h"
#include "CADMeshes.h"
#include "CADPolyline.h"
#include "GLLightSource.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// Three columns of the 100 × 100 picture, at x 15, 50 and 85.
constexpr int Columns[] = {15, 50, 85};

class BatchFrame
{
public:
    explicit BatchFrame(TCAD_EntityList& List)
    {
        view.LookDownOrthogonal();
        auto* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this, &List](TRenderContextInfo& rci, bool, bool) {
            if (compileAround) {
                // Somebody compiling the whole frame into a list of his own: no list inside it.
                const GLuint outer = glGenLists(1);
                glNewList(outer, GL_COMPILE);
                List.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
                glEndList();
                glCallList(outer);
                glDeleteLists(outer, 1);
            } else {
                List.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
            }
            error = glGetError();
        };
    }
    // Each column's middle pixel: R, G, B, W(hite) or ? for anything else.
    std::string Colours()
    {
        const QImage image = view.Render();
        std::string colours;
        for (const int x : Columns) {
            const QColor c = GLTestViewer::PixelAt(image, x, 50);
            const auto high = [](int v) { return v > 200; };
            const auto low = [](int v) { return v < 60; };
            if (high(c.red()) && high(c.green()) && high(c.blue()))
                colours += 'W';
            else if (high(c.red()) && low(c.green()) && low(c.blue()))
                colours += 'R';
            else if (low(c.red()) && high(c.green()) && low(c.blue()))
                colours += 'G';
            else if (low(c.red()) && low(c.green()) && high(c.blue()))
                colours += 'B';
            else
                colours += '?';
        }
        return colours;
    }

    GLTestViewer view{100, 100};
    bool compileAround = false;
    GLenum error = GL_NO_ERROR;
};

// A filled face over the column, -8 .. +8 around it in x, across the picture in y.
T3DFace_* AddFace(TCAD_EntityList& list, int column, std::int16_t colour)
{
    const double x = Columns[column] - 50.0;
    auto* face = static_cast<T3DFace_*>(list.AddEntityWithParent(std::make_unique<T3DFace_>(
        1, 1.0, AxisZ3D, true, TPoint3D{x - 8, -40, 0}, TPoint3D{x + 8, -40, 0}, TPoint3D{x + 8, 40, 0},
        TPoint3D{x - 8, 40, 0}, 0, 0, 0, 0, &list, ek3DFace, QString())));
    face->SetZVFlag(T3DFace_::FlagFilled | T3DFace_::FlagBack);
    // Through the setter, which also takes the colour's material.
    face->SetColIndex(colour);
    return face;
}
} // namespace

TEST(EntityBatchRender, EveryChangeShowsInTheNextFrame)
{
    for (const bool compileAround : {false, true}) {
        SCOPED_TRACE(compileAround ? "inside a list being compiled" : "from the list's own lists");
        TCAD_Document doc;
        doc.New(true);
        doc.Globals->Fillmode = 1;
        TCAD_EntityList list(&doc, eltStandard);
        BatchFrame frame(list);
        frame.compileAround = compileAround;
        T3DFace_* left = AddFace(list, 0, 1);
        T3DFace_* middle = AddFace(list, 1, 1);
        T3DFace_* right = AddFace(list, 2, 1);
        ASSERT_EQ(frame.Colours(), "RRR");
        struct Step
        {
            const char* name;
            std::function<void()> change;
            const char* shown;
        };
        const Step steps[] = {
            {"colour", [&] { middle->SetColIndex(3); }, "RGR"},
            {"hidden", [&] { left->SetVisibility(false); }, "WGR"},
            {"shown again", [&] { left->SetVisibility(true); }, "RGR"},
            {"deleted", [&] { list.RemoveEntity(right, true); }, "RGW"},
            {"added", [&] { right = AddFace(list, 2, 5); }, "RGB"},
            // Above the middle face, nearer to the camera.
            {"moved",
             [&] {
                 left->Move_({35, 0, 5});
             },
             "WRB"},
            {"wireframe", [&] { doc.Globals->Fillmode = 0; }, "WWW"},
            {"filled again", [&] { doc.Globals->Fillmode = 1; }, "WRB"},
            {"layer hidden", [&] { doc.Layers->GetItem(0)->SetVisible(false); }, "WWW"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            EXPECT_EQ(frame.Colours(), step.shown);
            EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
        }
    }
}

TEST(EntityBatchRender, AFrameWithoutChangeCompilesNothing)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    BatchFrame frame(list);
    for (int column = 0; column < 3; ++column)
        AddFace(list, column, 1);
    frame.Colours();
    // One run: the faces share their state.
    EXPECT_EQ(list.Batches().CompileCount(), 1);
    frame.Colours();
    frame.Colours();
    EXPECT_EQ(list.Batches().CompileCount(), 1);
    // A face of its own colour parts the run in three.
    list.GetEntity(1)->SetColIndex(3);
    EXPECT_EQ(frame.Colours(), "RGR");
    EXPECT_EQ(list.Batches().CompileCount(), 4);
}

TEST(EntityBatchRender, AFaceHiddenLeavesTheOtherRunsCompiled)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    BatchFrame frame(list);
    T3DFace_* left = AddFace(list, 0, 1);
    AddFace(list, 1, 3);
    AddFace(list, 2, 5);
    EXPECT_EQ(frame.Colours(), "RGB");
    EXPECT_EQ(list.Batches().CompileCount(), 3);
    // The pictures of a report hide and show groups one after the other: the runs behind the
    // hidden one are found again by their first entity, not by their place.
    left->SetVisibility(false);
    EXPECT_EQ(frame.Colours(), "WGB");
    EXPECT_EQ(list.Batches().CompileCount(), 3);
    left->SetVisibility(true);
    EXPECT_EQ(frame.Colours(), "RGB");
    // The face itself changed: its run alone is compiled anew.
    EXPECT_EQ(list.Batches().CompileCount(), 4);
}

namespace {
// A small roof scene of every kind that draws from arrays: textured and plain bodies, faces, a rail
// profile along world x, cylinders, cones, discs and rings, a terrain mesh, lines and arcs.
void AddScene(TCAD_EntityList& list, const QString& brush)
{
    const auto box = [&](double x, double y, double z, double w, double d, double h, std::int16_t colour,
                         bool textured) {
        auto* body = static_cast<TLWPolyline_*>(list.AddEntityWithParent(std::make_unique<TLWPolyline_>(
            1, 1.0, true, AxisZ3D, h, TPointList{{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}},
            TBulgelist(), z, 0.0, 1, colour, 0, 0, &list, ekLWPolyline, QString())));
        body->SetZVFlag(TLWPolyline_::FlagTop | TLWPolyline_::FlagBottom | TLWPolyline_::FlagWalls);
        if (textured)
            body->SetPrivateBrush(brush);
    };
    box(0, 0, 0, 8, 4, 2, 8, true);
    for (int i = 0; i < 3; ++i)
        box(0.5 + i * 2.5, 0.5, 2.3, 2.3, 1.2, 0.1, 5, false);
    for (int i = 0; i < 4; ++i) {
        auto* face = static_cast<T3DFace_*>(list.AddEntityWithParent(
            std::make_unique<T3DFace_>(1, 1.0, AxisZ3D, true, TPoint3D{i * 2.0, 2.2, 2.01},
                                       TPoint3D{i * 2.0 + 1.9, 2.2, 2.01}, TPoint3D{i * 2.0 + 1.9, 3.9, 2.2},
                                       TPoint3D{i * 2.0, 3.9, 2.2}, 0, 1, 0, 0, &list, ek3DFace, QString())));
        face->SetZVFlag(T3DFace_::FlagFilled | T3DFace_::FlagBack);
    }
    TVertexList profile;
    for (const TPoint3D& p : {TPoint3D{0, 0, 0},
                              {0.3, 0, 0},
                              {0.3, 0.05, 0},
                              {0.05, 0.05, 0},
                              {0.05, 0.3, 0},
                              {0.3, 0.3, 0},
                              {0.3, 0.35, 0},
                              {0, 0.35, 0}})
        profile.NewItem().SetP({0.4 + p.x, 2.4 + p.y, 0.5});
    // In the y-z plane, extruded along x.
    auto* rail = static_cast<TPolyline_*>(list.AddEntityWithParent(
        std::make_unique<TPolyline_>(1, 1.0, true, AxisX3D, NullPoint3D, 7.0, &profile, 0.0, 0.0,
                                     TPolyline_::FlagClosed, 9, 0, 0, &list, ekPolyline, QString())));
    rail->SetZVFlag(TPolyline_::FlagTop | TPolyline_::FlagBottom | TPolyline_::FlagWalls);
    // A tube's inner radius is its angle.
    const auto circle = [&](double x, double thickness, double radius, double top, int flags, bool textured,
                            double inner = 0.0) {
        auto* c = static_cast<TCircle_*>(list.AddEntityWithParent(
            std::make_unique<TCircle_>(1, 1.0, true, AxisZ3D, thickness, inner, TPoint3D{x, -1.5, 0.0},
                                       radius, 3, 0, 0, &list, ekCircle, QString())));
        c->SetZVFlag(flags);
        c->SetSegments(12);
        if (top >= 0.0)
            c->SetTopRadius(top);
        if (textured)
            c->SetPrivateBrush(brush);
    };
    circle(0.5, 2.0, 0.4, -1, TCircle_::FlagFilled, false);
    circle(1.7, 2.0, 0.4, 0.0, TCircle_::FlagFilled, false);
    circle(2.9, 1.5, 0.4, -1, 0, true);
    circle(4.1, 0.0, 0.4, -1, TCircle_::FlagFilled, false);
    circle(5.3, 0.0, 0.4, -1, 0, false);
    circle(6.5, 1.0, 0.4, -1, TCircle_::FlagTube, false, 0.25);
    constexpr int n = 12;
    TVertexList grid;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            grid.NewItem().SetP(
                {-2 + c * 1.0, -4 + r * 1.0, -0.2 + 0.2 * std::sin(r * 0.7) * std::cos(c * 0.5)});
    auto* mesh = static_cast<TPolygon_mesh_*>(list.AddEntityWithParent(
        std::make_unique<TPolygon_mesh_>(1, 1.0, true, AxisZ3D, NullPoint3D, &grid, 0, n, n, 0, 0, 0, 3, 0, 0,
                                         &list, ekPolygonMesh, QString())));
    mesh->SetZVFlag(TPolygon_mesh_::FlagSurface);
    list.AddEntityWithParent(std::make_unique<TLine_>(1, 1.0, true, AxisZ3D, 0.0, TPoint3D{-1, -3, 0.1},
                                                      TPoint3D{9, 5, 0.1}, 1, 0, 0, &list, ekLine,
                                                      QString()));
    list.AddEntityWithParent(std::make_unique<TArc_>(
        1, 1.0, true, AxisY3D, 0.0, 0.0, 2.5, TPoint3D{4, 6, 0.5}, 1.5, 5, 0, 0, &list, ekArc, QString()));
}
} // namespace

// The arrays a run is compiled from draw what the entities draw themselves: the same picture as a
// block's list, which draws each entity directly, filled and as a wireframe, seen at a slant in the
// light.
TEST(EntityBatchRender, ArraysDrawWhatTheEntitiesDraw)
{
    const QDir folder(qEnvironmentVariable("TALBRIX_TEST_TMP", QDir::tempPath()));
    const QString brush = folder.filePath(QStringLiteral("batch-brush.png"));
    QImage tile(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, QColor(40 + 12 * x, 200 - 10 * y, (x ^ y) * 15));
    ASSERT_TRUE(tile.save(brush));
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList batched(&doc, eltStandard);
    TCAD_EntityList direct(&doc, eltBlock);
    AddScene(batched, brush);
    AddScene(direct, brush);
    GLTestViewer view(240, 180);
    TCAD_EntityList* shown = &direct;
    GLenum error = GL_NO_ERROR;
    auto* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
    root->OnRender = [&](TRenderContextInfo& rci, bool, bool) {
        shown->Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        error = glGetError();
    };
    auto* light = view.Scene.Objects().AddNewChild<TGLLightSource>();
    light->LightStyle = lsOmni;
    light->SetPosition(-5, -20, 30);
    TGLCamera& camera = *view.Camera;
    camera.CameraStyle = csPerspective;
    camera.FocalLength = 90.0f;
    camera.DepthOfView = 200.0f;
    camera.SetUp({0, 0, 1, 0});
    camera.SetPosition(-4.0f, -14.0f, 9.0f);
    const float dx = 8.0f, dy = 14.0f, dz = -8.0f;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera.SetDirection({dx / length, dy / length, dz / length, 0});
    for (const int fillMode : {1, 0}) {
        SCOPED_TRACE(fillMode ? "filled" : "wireframe");
        doc.Globals->Fillmode = fillMode;
        // Lines without a normal of their own are lit with the one the last frame left: each way
        // draws twice, so that it finds its own.
        shown = &direct;
        view.Render();
        const QImage expected = view.Render();
        shown = &batched;
        view.Render();
        const QImage arrays = view.Render();
        ASSERT_GT(batched.Batches().CompileCount(), 0);
        EXPECT_EQ(error, GLenum(GL_NO_ERROR));
        int differing = 0, drawn = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                differing += expected.pixel(x, y) != arrays.pixel(x, y);
                drawn += expected.pixel(x, y) != expected.pixel(0, 0);
            }
        EXPECT_GT(drawn, expected.width() * expected.height() / 20);
        EXPECT_EQ(differing, 0);
        if (differing != 0) {
            expected.save(folder.filePath(QStringLiteral("batch-direct-%1.png").arg(fillMode)));
            arrays.save(folder.filePath(QStringLiteral("batch-arrays-%1.png").arg(fillMode)));
        }
    }
}
