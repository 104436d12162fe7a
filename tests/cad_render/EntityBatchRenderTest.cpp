// Runs of static geometry drawn from display lists compiled once: every change of the list or of
// what its entities look like shows in the very next frame, and a frame without a change compiles
// nothing.
#include "CAD3DFace.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLayer.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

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
