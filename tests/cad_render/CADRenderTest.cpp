// The CAD library's drawing through a real context: the root node, the scene-object base, its
// display lists, material faces, and entities drawn through block references.
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADArrows.h"
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADHatch.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLensFlare.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADMeshes.h"
#include "CADPlane.h"
#include "CADPolyline.h"
#include "CADSphere.h"
#include "CADSpline.h"
#include "CADTessellation.h"
#include "CADText.h"
#include "GLSpaceText.h"
#include "GLTbxBaseRootClass.h"
#include "GLTbxObjects.h"
#include "GLTestViewer.h"
#include "SystemErrors.h"

#include <QDir>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {
// A scene object that draws what its callback draws and counts its builds.
class TCallbackTbxObject : public TGLTbxSceneObject
{
public:
    // May stay empty: BuildList then still counts the build but draws nothing, which is all the
    // list-compilation test needs.
    std::function<void(TRenderContextInfo& rci)> OnBuild;
    int builds = 0;
    int notified = 0;
    // The count goes up before the callback runs, so a build shows in it whether or not OnBuild is
    // set. In direct drawing this runs once per frame, with a display list once per compilation.
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override
    {
        ++builds;
        if (OnBuild)
            OnBuild(rci);
    }
    // Takes the notification without passing it on to the base class, so tests can tell how many
    // changes were announced apart from how many builds followed.
    void NotifyChange(TObject*) override { ++notified; }
};

// A viewer whose root node hands each frame to Draw.
class RootViewer
{
public:
    // The root's callback captures this, so a RootViewer must stay where it was constructed: a
    // copy or a moved object would leave the callback pointing at the old one. Draw is looked up
    // at each frame, so a test may set it after construction, and a frame without it leaves the
    // background.
    RootViewer()
    {
        view.LookDownOrthogonal();
        root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this](TRenderContextInfo& rci, bool, bool) {
            if (Draw)
                Draw(rci);
        };
    }
    QImage Render() { return view.Render(); }

    // The pixel positions and pixel counts in the tests rest on this size: world point (x, y)
    // falls on pixel (50 + x, 50 + y), counted from the lower left corner.
    GLTestViewer view{100, 100};
    TGLTbxBaseRootClass* root = nullptr;
    std::function<void(TRenderContextInfo&)> Draw;
};

// Adds each match as 0 or 1. Row order does not matter for a count, so the image's top-down rows
// are used without flipping.
int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y));
    return count;
}
} // namespace

TEST(CADRender, RootHandsTheFrameToADirectDrawObject)
{
    RootViewer viewer;
    TCallbackTbxObject triangle;
    triangle.OnBuild = [](TRenderContextInfo& rci) {
        // With lighting on, glColor would not reach the pixels unchanged, and the check below
        // compares with pure red exactly.
        rci.GLStates->Disable(stLighting);
        glColor3f(1, 0, 0);
        glBegin(GL_TRIANGLES);
        glVertex3f(-40, -40, 0);
        glVertex3f(40, -40, 0);
        glVertex3f(0, 40, 0);
        glEnd();
    };
    viewer.Draw = [&triangle](TRenderContextInfo& rci) { triangle.Render(rci, EmptyParentDrawStates); };
    const QImage image = viewer.Render();
    // Pixel (50, 30) is world (0, -20), where the triangle is still 60 units wide. Pixel (5, 95)
    // is world (-45, 45), outside it, and so shows the background.
    EXPECT_EQ(GLTestViewer::PixelAt(image, 50, 30), QColor(Qt::red));
    EXPECT_EQ(GLTestViewer::PixelAt(image, 5, 95), QColor(Qt::white));
    // A second frame without any change in between, needed only for the build count.
    viewer.Render();
    // Direct drawing builds every frame and allocates no list.
    EXPECT_EQ(triangle.builds, 2);
}

TEST(CADRender, ListIsCompiledOnceAndAgainAfterAStructureChange)
{
    RootViewer viewer;
    TCallbackTbxObject object;
    // An empty style set drops direct drawing, which the object in the test above uses without
    // setting any style. From here on a frame replays a compiled list.
    object.SetObjectStyle({});
    viewer.Draw = [&object](TRenderContextInfo& rci) { object.Render(rci, EmptyParentDrawStates); };
    viewer.Render();
    viewer.Render();
    EXPECT_EQ(object.builds, 1);
    // Two changes with no frame between them: the first one announces that the list is out of
    // date, the second finds it so already and must stay silent. Together they cost one rebuild,
    // which takes the build count from 1 to 2 and not to 3.
    object.StructureChanged();
    object.StructureChanged();
    EXPECT_EQ(object.notified, 1);
    viewer.Render();
    viewer.Render();
    EXPECT_EQ(object.builds, 2);
}

TEST(CADRender, DepthTestIsOnAfterAnObjectThatIgnoresIt)
{
    RootViewer viewer;
    TCallbackTbxObject object;
    // Direct drawing runs the builder as part of the frame, so glIsEnabled inside it reads the
    // state that is in force while the object draws.
    object.SetObjectStyle({osDirectDraw, osIgnoreDepthBuffer});
    // Both flags start as the opposite of what is expected, so the test also fails if the
    // callbacks do not run.
    bool depthInside = true;
    bool depthAfter = false;
    object.OnBuild = [&depthInside](TRenderContextInfo&) { depthInside = glIsEnabled(GL_DEPTH_TEST); };
    viewer.Draw = [&](TRenderContextInfo& rci) {
        // Switched off beforehand to tell two behaviours apart: an object that restored the state
        // it found would leave the depth test off, while the expected one leaves it on.
        rci.GLStates->Disable(stDepthTest);
        object.Render(rci, EmptyParentDrawStates);
        depthAfter = glIsEnabled(GL_DEPTH_TEST);
    };
    viewer.Render();
    EXPECT_FALSE(depthInside);
    EXPECT_TRUE(depthAfter);
}

TEST(CADRender, FacePropertiesReachGL)
{
    RootViewer viewer;
    TGLTbxFaceProperties face(nullptr);
    // The four components differ within each colour, so a swapped channel shows. The values are
    // compared exactly, as the same floats must come back from GL.
    face.Emission().Initialize({0.25f, 0.5f, 0.75f, 1.0f});
    face.Diffuse().Initialize({0.1f, 0.2f, 0.3f, 0.5f});
    face.SetShininess(64);
    std::array<GLfloat, 4> emission{}, diffuse{};
    GLfloat shininess = 0;
    // Material state can be read only while a context is current, so the values are fetched inside
    // the frame and compared after it.
    viewer.Draw = [&](TRenderContextInfo& rci) {
        face.Apply(rci, cmFront);
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission.data());
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse.data());
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    };
    viewer.Render();
    EXPECT_EQ(emission, (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(diffuse, (std::array<GLfloat, 4>{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(shininess, 64.0f);
}

TEST(CADRender, ByBlockEntitiesTakeTheColourOfTheReference)
{
    TCAD_Document doc;
    doc.New(true);
    // Colour index 3 is green. It is what a reference coloured by its layer has to show in the
    // second half of the test.
    doc.Layers->GetItem(0)->SetColIndex(3);
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("Strich"));
    // Index 0 stands for by block. It has to be the current colour before the lines are added to
    // the block, so that they hold no colour of their own.
    doc.CurrentColIndex = 0;
    // Steps of 1 from -3 are exact in a double, so this makes seven lines. One unit apart and 80
    // long they cover about 560 pixels, which the limit of 400 below leaves room under.
    for (double y = -3; y <= 3; ++y)
        block->EntityList().AddLine(3, 1.0, 0, AxisZ3D, 0.0, {-40, y, 0}, {40, y, 0});

    TCAD_EntityList list(&doc, eltStandard);
    TInsert_* insert = list.AddInsert(1, 1.0, 0, AxisZ3D, 0.0, 0.0, QStringLiteral("Strich"), {0, 0, 0},
                                      {1, 1, 1}, 0.0, 0.0, 0, 1, 1);
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto greenish = [](const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };

    // Index 1 is red, set on the reference and not on the lines. Red pixels therefore show that
    // the lines took the colour through the insert.
    insert->SetColIndex(1);
    QImage image = viewer.Render();
    EXPECT_TRUE(reddish(GLTestViewer::PixelAt(image, 50, 50)))
        << GLTestViewer::PixelAt(image, 50, 50).name().toStdString();
    EXPECT_GT(CountPixels(image, reddish), 400);

    // Index 256 stands for by layer: the reference now gets its colour from the layer, and the
    // lines in the block have to follow it one step further, to green.
    insert->SetColIndex(256);
    image = viewer.Render();
    EXPECT_TRUE(greenish(GLTestViewer::PixelAt(image, 50, 50)))
        << GLTestViewer::PixelAt(image, 50, 50).name().toStdString();
    // The same list was drawn in red a frame before, so a single red pixel would mean that some
    // line kept its old colour.
    EXPECT_EQ(CountPixels(image, reddish), 0);
}

namespace {
// The manager wants a client with each request and release. The tests have nothing to clean up
// when an entry goes, so the notice is ignored.
struct NoClient : IFontManagerClient
{
    void FontEntryReleased(TFontEntry*) override {}
};
} // namespace

// Requests and releases the same font entry again and again, then asks GL whether any list name
// handed out on the way is still in use.
TEST(CADRender, GlyphListsGoWithTheirEntry)
{
    RootViewer viewer;
    // Declared after the viewer and so destroyed before it, while the viewer that owns the context
    // of the glyph lists still exists.
    TFontManager manager;
    NoClient client;
    TGLuint firstBase = 0, lastBase = 0;
    // The start value of -1 cannot pass for a result: if the frame is not drawn or breaks off
    // early, the comparison with 0 fails.
    int aliveWhileHeld = 0, aliveAfter = -1;
    viewer.Draw = [&](TRenderContextInfo&) {
        for (int i = 0; i < 1000; ++i) {
            TFontEntry* entry =
                manager.GetFontBase(QStringLiteral("DejaVu Sans"), QStringLiteral("AB"), {}, 0, 0, &client);
            // Inside a lambda a failed ASSERT leaves only the lambda, not the test. The checks
            // after the frame still run, and aliveAfter is then still -1.
            ASSERT_TRUE(entry->IsValid());
            if (i == 0) {
                // Two characters take two lists with consecutive names, and CurrentBase gives the
                // second of them, so the first is one below. glIsList yields 1 for a name in use,
                // hence the expected sum of 2.
                firstBase = manager.CurrentBase() - 1;
                aliveWhileHeld = glIsList(firstBase) + glIsList(firstBase + 1);
            }
            lastBase = manager.CurrentBase();
            // Gives back the only hold on the entry in the same round, so the next request cannot
            // share it and has to build its lists anew.
            manager.Release(entry, &client);
        }
        aliveAfter = 0;
        // The upper bound is included because lastBase is itself the name of a list, the second
        // glyph of the last round.
        for (TGLuint name = firstBase; name <= lastBase; ++name)
            aliveAfter += glIsList(name);
    };
    viewer.Render();
    EXPECT_GT(firstBase, 0u);
    EXPECT_EQ(aliveWhileHeld, 2);
    EXPECT_EQ(aliveAfter, 0);
    EXPECT_EQ(manager.Count(), 0);
}

TEST(CADRender, GlyphsDrawTheirOutline)
{
    RootViewer viewer;
    TFontManager manager;
    NoClient client;
    viewer.Draw = [&](TRenderContextInfo& rci) {
        TFontEntry* entry =
            manager.GetFontBase(QStringLiteral("DejaVu Sans"), QStringLiteral("H"), {}, 0, 0, &client);
        rci.GLStates->Disable(stLighting);
        glColor3f(0, 0, 1);
        glPushMatrix();
        // The calls apply to the glyph in reverse: it is first scaled by 80 about its own origin,
        // then moved. A glyph point (x, y) ends at (80x - 30, 80y - 30).
        glTranslatef(-30, -30, 0);
        glScalef(80, 80, 1);
        glCallList(entry->glyphMetricsDict->Find(u'H')->Base);
        glPopMatrix();
    };
    const QImage image = viewer.Render();
    const auto blue = [](const QColor& c) { return c.blue() > 200 && c.red() < 60; };
    // The two stems and the bar of an H about 58 by 58 pixels.
    const int count = CountPixels(image, blue);
    // A solid box of that size would have 58 * 58 = 3364 pixels, so the upper limit rules out a
    // glyph filled without its gaps and the lower one a bare outline.
    EXPECT_GT(count, 600);
    EXPECT_LT(count, 2500);
    // Pixel (40, 50) is world (-10, 0), in glyph units (0.25, 0.375): to the right of the left
    // stem and halfway up, which is on the bar.
    EXPECT_TRUE(blue(GLTestViewer::PixelAt(image, 50 - 30 + 20, 50)));
}

// Works out the expected box from the glyph metrics and compares it with the box of the dark
// pixels, so measuring and drawing have to agree to within one pixel.
TEST(CADRender, TextCoversThePixelsItsMeasurePredicts)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    TText_* text = list.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {-20, -5, 0}, {}, QStringLiteral("AB"),
                                QStringLiteral("Standard"), 10.0, 0.0, 0.0, 0, 0, 0);
    text->FontName = QStringLiteral("DejaVu Sans");
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const QImage image = viewer.Render();
    // The entry is read right after the frame and dereferenced below, so a missing one has to end
    // the test here.
    ASSERT_NE(text->TextFontEntry(), nullptr);

    double width = 0, bottom = 0, top = 0;
    text->MeasureText(text->GetTextStr(), width, bottom, top);
    // Scale from font units to world units: the measured top of the text is brought to the text
    // height of 10. With the base line at y = -5 the top therefore lies at 5.
    const double s = 10.0 / top;
    const TglDataDictionary& glyphs = *text->TextFontEntry()->glyphMetricsDict;
    const GLYPHMETRICSFLOAT& a = glyphs.Find(u'A')->GlyphMetricsFloat;
    const GLYPHMETRICSFLOAT& b = glyphs.Find(u'B')->GlyphMetricsFloat;
    // The ink of the A starts at its own origin offset, not at the insertion point.
    const double left = -20 + a.gmfptGlyphOriginX * s;
    // The B starts one cell width of the A further on. Its ink ends after its own origin offset
    // plus the width of its black box, not at the end of its cell.
    const double right = -20 + (a.gmfCellIncX + b.gmfptGlyphOriginX + b.gmfBlackBoxX) * s;

    // The drawn box in world units (one pixel is one unit, the origin in the middle).
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    // The limits start outside the 100 pixel image, so a frame without any dark pixel leaves them
    // at 1000 and -1000 and fails the comparisons.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).red() > 128)
                continue;
            // QImage counts rows from the top, the world from the bottom: row 0 becomes 99.
            const int glY = image.height() - 1 - y;
            minX = std::min(minX, x);
            // The maxima take the far edge of the pixel. A single dark pixel at x = 50 gives 50 to
            // 51, a width of one and not of zero.
            maxX = std::max(maxX, x + 1);
            minY = std::min(minY, glY);
            maxY = std::max(maxY, glY + 1);
        }
    }
    EXPECT_NEAR(minX - 50, left, 1.0);
    EXPECT_NEAR(maxX - 50, right, 1.0);
    EXPECT_NEAR(minY - 50, -5, 1.0);
    EXPECT_NEAR(maxY - 50, 5, 1.0);
}

TEST(CADRender, MultiLineTextSpacesItsLines)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    // The text holds two MText codes: \f up to the semicolon picks the font, and \P breaks the
    // line. What is drawn is HH over HH, starting downwards from y = 40.
    auto* mtext = static_cast<TMText_*>(list.AddEntity(
        std::make_unique<TMText_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{-40, 40, 0}, TPoint3D{},
                                  QStringLiteral("\\fDejaVu Sans;HH\\PHH"), QStringLiteral("Standard"), 10.0,
                                  1.0, 0.0, 0.0, 2.0, 0.0, 0, 0, 0, 256, 0, 0, &list, ekMText, QString())));
    RootViewer viewer;
    double h0 = 0.0;
    viewer.Draw = [&list, &h0, mtext](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        // Read straight after the drawing, so the height belongs to the lines that were just
        // drawn.
        h0 = mtext->GetLineHeight(0);
    };
    const QImage image = viewer.Render();
    // The lowest drawn row of each line's band, in world units.
    std::vector<int> bottoms;
    bool inBand = false;
    // Goes down from the top row. A run of rows with dark pixels is one text line, since the stems
    // of an H span its full height without a gap.
    for (int glY = image.height() - 1; glY >= 0; --glY) {
        bool dark = false;
        for (int x = 0; x < image.width() && !dark; ++x)
            dark = GLTestViewer::PixelAt(image, x, glY).red() < 128;
        // The first blank row under a band closes it, so the lowest dark row is one above, at glY
        // + 1. A band that reached the image's last row would not be recorded, which the text's
        // position rules out.
        if (inBand && !dark)
            bottoms.push_back(glY + 1 - 50);
        inBand = dark;
    }
    // Both elements are indexed below, so another number of bands has to end the test.
    ASSERT_EQ(bottoms.size(), 2u);
    EXPECT_NEAR(h0, 7.3, 0.3);
    EXPECT_NEAR(bottoms[0], 40 - h0, 1.0);
    // From base line to base line it is 5/3 of the line height times the spacing factor of 2: with
    // 7.3 that gives about 24.3 units.
    EXPECT_NEAR(bottoms[0] - bottoms[1], h0 * 5.0 / 3.0 * 2.0, 1.0);
}

namespace {
// Draws the list with back faces culled, so a one-sided face would vanish; GL errors are kept.
struct EntityFrame
{
    // The callback keeps this and a reference to the list, so the list has to outlive the frame
    // object, and the frame object must not be copied or moved.
    explicit EntityFrame(TCAD_EntityList& list)
    {
        viewer.Draw = [this, &list](TRenderContextInfo& rci) {
            // Culling is on only around the entities, so that it does not affect what else the
            // frame draws.
            glEnable(GL_CULL_FACE);
            list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
            glDisable(GL_CULL_FACE);
            // glGetError hands out a recorded error and clears it, so each frame overwrites the
            // result of the one before. Errors raised earlier in the frame and not yet fetched
            // would show here too.
            error = glGetError();
        };
    }
    // Renders a new frame on each call, and error then belongs to that frame. A pixel counts as
    // drawn when any channel is clearly below the white of the background.
    int DrawnPixels()
    {
        const QImage image = viewer.Render();
        return CountPixels(
            image, [](const QColor& c) { return c.red() < 200 || c.green() < 200 || c.blue() < 200; });
    }
    RootViewer viewer;
    GLenum error = GL_NO_ERROR;
};
} // namespace

TEST(CADRender, FilledDiscShowsFromAboveAndBelow)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    // The second extrusion turns the disc over, so the viewer looks at its other side. A disc of
    // radius 30 covers about 2827 pixels, and with culling on a one-sided one would drop to its
    // outline in one of the two cases.
    for (const TPoint3D& extrusion : {TPoint3D{0, 0, 1}, TPoint3D{0, 0, -1}}) {
        SCOPED_TRACE(extrusion.z);
        TCAD_EntityList list(&doc, eltStandard);
        auto* disc = static_cast<TCircle_*>(list.AddEntityWithParent(std::make_unique<TCircle_>(
            1, 1.0, true, extrusion, 0.0, 0.0, NullPoint3D, 30.0, 1, 0, 0, &list, ekCircle, QString())));
        disc->SetZVFlag(TCircle_::FlagFilled);
        EntityFrame frame(list);
        EXPECT_GT(frame.DrawnPixels(), 2000);
        EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
    }
}

TEST(CADRender, BodiesAndArcsDrawWithoutErrors)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    const auto add = [&list](double radius, double thickness) {
        return static_cast<TCircle_*>(list.AddEntityWithParent(
            std::make_unique<TCircle_>(1, 1.0, true, TPoint3D{0, 1, 0}, thickness, 0.0, NullPoint3D, radius,
                                       1, 0, 0, &list, ekCircle, QString())));
    };
    // The extrusion along Y lays the axis of the body across the view, so its wall is seen from
    // the side.
    TCircle_* tube = add(20.0, 30.0);
    tube->SetAngle(10.0);
    tube->SetZVFlag(TCircle_::FlagTube | TCircle_::FlagFilled);
    // The negative thickness makes the body run against the extrusion, and the top radius of 0
    // brings it to a point, where the upper ring has no extent.
    TCircle_* cone = add(15.0, -20.0);
    cone->SetTopRadius(0.0);
    cone->SetZVFlag(TCircle_::FlagFilled);
    list.AddEntityWithParent(std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 5.0, 0.0, 3.0, NullPoint3D, 40.0,
                                                     1, 0, 0, &list, ekArc, QString()));
    // From 3.5 to 6.0 radians at radius 30 the arc is 75 units long, enough for more than the
    // three dashes that are asked for below.
    TCAD_Entity* dashed = list.AddEntityWithParent(std::make_unique<TArc_>(
        1, 1.0, true, AxisZ3D, 0.0, 3.5, 6.0, NullPoint3D, 30.0, 1, 0, 0, &list, ekArc, QString()));
    dashed->SetLinetypeID(doc.LTypes->GetLType_ByName(QStringLiteral("Dashed line"))->ID);
    list.AddEntityWithParent(std::make_unique<TEllipse_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 6.0, NullPoint3D,
                                                         TPoint3D{45, 0, 0}, 0.5, 1, 0, 0, &list, ekEllipse,
                                                         QString()));
    auto* ray = static_cast<TRay_*>(list.AddEntityWithParent(std::make_unique<TRay_>(
        1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, TPoint3D{1, 1, 0}, 1, 0, 0, &list, ekRay, QString())));
    // A ray has no end of its own, so the length sets where its calculated second point lies. The
    // direction (1, 1, 0) is not of unit length and has to be normalised: the point lies at x =
    // 28.28, not at 40.
    ray->Length = 40.0;
    EntityFrame frame(list);
    EXPECT_GT(frame.DrawnPixels(), 500);
    EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
    EXPECT_NEAR(ray->GetCalculatedP2().x, 40.0 / std::sqrt(2.0), 1e-9);
    ASSERT_NE(dashed->LTypeElist(), nullptr);
    EXPECT_GT(dashed->LTypeElist()->Count(), 3);
}

TEST(CADRender, DashedLinesDrawTheirPattern)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    // At y = 0.5 the line runs through the middle of pixel row 50 and not along the border of two
    // rows, so the row that is read is the one drawn.
    TLine_* line = list.AddLine(3, 1.0, 0, AxisZ3D, 0.0, {-40, 0.5, 0}, {40, 0.5, 0});
    line->SetLinetypeID(doc.LTypes->GetLType_ByName(QStringLiteral("Dashed line"))->ID);
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const QImage image = viewer.Render();
    const auto dark = [&image](int worldX) {
        return GLTestViewer::PixelAt(image, 50 + worldX, 50).red() < 128;
    };
    // The pattern repeats every 10 units from the start at -40. So -38 is 2 units into the first
    // dash, -33 is 7 units in and falls in the gap, and -28 is 2 units into the second dash.
    EXPECT_TRUE(dark(-38));
    EXPECT_FALSE(dark(-33));
    EXPECT_TRUE(dark(-28));
    ASSERT_NE(line->LTypeElist(), nullptr);
    // Eight dashes and the zero-length one at the end point.
    EXPECT_EQ(line->LTypeElist()->Count(), 9);
}

TEST(CADRender, ClosedPolylineBodyAndWireframe)
{
    TCAD_Document doc;
    TCAD_EntityList list(&doc, eltStandard);
    doc.New(true);
    const TPointList square{{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}};
    // The bulge of 0.5 belongs to the right side, from (30, -30) to (30, 30). Its arc stands out
    // by 0.5 * 30 = 15 units to x = 45, still inside the view. The square alone has 3600 pixels.
    auto* body = static_cast<TLWPolyline_*>(list.AddEntityWithParent(
        std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, 10.0, square, TBulgelist{0.0, 0.5, 0.0, 0.0},
                                       0.0, 0.0, 1, 1, 0, 0, &list, ekLWPolyline, QString())));
    body->SetZVFlag(TLWPolyline_::FlagTop | TLWPolyline_::FlagBottom | TLWPolyline_::FlagWalls);
    doc.Globals->Fillmode = 1;
    EntityFrame filled(list);
    EXPECT_GT(filled.DrawnPixels(), 3000);
    EXPECT_EQ(filled.error, GLenum(GL_NO_ERROR));
    // Wireframe draws no faces: only the outlines remain.
    doc.Globals->Fillmode = 0;
    // The fill mode belongs to the document, so changing it does not touch the entity. Without
    // this call a list compiled for the filled body could be replayed.
    body->StructureChanged();
    EntityFrame wire(list);
    const int outline = wire.DrawnPixels();
    EXPECT_GT(outline, 100);
    EXPECT_LT(outline, 1500);
    EXPECT_EQ(wire.error, GLenum(GL_NO_ERROR));
}

TEST(CADRender, PolylineBodyShowsTopBottomAndWallsOnlyWhenFilled)
{
    TCAD_Document doc;
    doc.New(true);
    // A texture file gives the faces texture coordinates.
    const QString brush = QDir(qEnvironmentVariable("TALBRIX_TEST_TMP", QDir::tempPath()))
                              .filePath(QStringLiteral("polyline-brush.png"));
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(brush));
    TVertexList vertices;
    for (const TPoint3D& p : {TPoint3D{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}})
        vertices.NewItem().SetP(p);
    // Seen from above, from below and from the side: top, bottom and the walls.
    for (const TPoint3D& extrusion : {TPoint3D{0, 0, 1}, TPoint3D{0, 0, -1}, TPoint3D{0, 1, 0}}) {
        // Turns the three directions into the distinct numbers 2, -2 and 1, so a failure message
        // tells which one was being drawn.
        SCOPED_TRACE(extrusion.y + 2 * extrusion.z);
        TCAD_EntityList list(&doc, eltStandard);
        auto* body = static_cast<TPolyline_*>(list.AddEntityWithParent(
            std::make_unique<TPolyline_>(1, 1.0, true, extrusion, NullPoint3D, 20.0, &vertices, 0.0, 0.0,
                                         TPolyline_::FlagClosed, 1, 0, 0, &list, ekPolyline, QString())));
        body->SetZVFlag(TPolyline_::FlagTop | TPolyline_::FlagBottom | TPolyline_::FlagWalls);
        body->SetPrivateBrush(brush);
        doc.Globals->Fillmode = 1;
        EntityFrame filled(list);
        // The limit suits the smallest of the three views: from the side only a wall of 60 by 20 =
        // 1200 pixels is seen, from above and below the full 3600.
        EXPECT_GT(filled.DrawnPixels(), 1000);
        EXPECT_EQ(filled.error, GLenum(GL_NO_ERROR));
        // Wireframe draws no faces: only the outlines and edges remain.
        doc.Globals->Fillmode = 0;
        body->StructureChanged();
        EntityFrame wire(list);
        // The two checks draw a frame each, so the limits hold for a repeated frame as well.
        EXPECT_GT(wire.DrawnPixels(), 50);
        EXPECT_LT(wire.DrawnPixels(), 1500);
    }
}

TEST(CADRender, SplineDrawsSolidInADashedLinetype)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    auto* spline = static_cast<TSpline_*>(list.AddEntityWithParent(std::make_unique<TSpline_>(
        3, 1.0, true, AxisZ3D, NullPoint3D, NullPoint3D, 3, 0, 1, 0, 0, &list, ekSpline, QString())));
    // The fourth number is the weight, 1 throughout.
    spline->SetControlPoints({{-40, 0, 0, 1}, {-10, 30, 0, 1}, {10, -30, 0, 1}, {40, 0, 0, 1}});
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Repeating the end values four
    // times makes the curve start and end exactly on the first and last control point.
    spline->SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
    spline->SetLinetypeID(doc.LTypes->GetLType_ByName(QStringLiteral("Dashed line"))->ID);
    // Not read before the frame: drawing samples it.
    EntityFrame frame(list);
    EXPECT_GT(frame.DrawnPixels(), 100);
    EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
    // The linetype is set, yet no list of dashes is built for a spline: it is drawn as one
    // unbroken curve.
    EXPECT_EQ(spline->LTypeElist(), nullptr);
}

TEST(CADRender, SolidHatchLeavesItsIslandEmpty)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    auto* hatch = static_cast<THatch_*>(list.AddEntityWithParent(
        std::make_unique<THatch_>(1, 1.0, true, AxisZ3D, 1, 0, 0, &list, QStringLiteral("SOLID"), 0.0,
                                  NullPoint3D, 1, ekHatch, QString())));
    // Two nested squares: the outer one, 80 units wide, is marked external, the inner one, 30
    // units wide, carries no path flag and is the island.
    for (const double half : {40.0, 15.0}) {
        TCAD_EntityList& path = hatch->NewPath(half > 20 ? THatch_::PathExternal : 0);
        const TPoint3D c[4] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        // The modulo leads the fourth line back to the first corner, which closes the loop.
        for (int k = 0; k < 4; ++k)
            path.AddLine(1, 1.0, 0, AxisZ3D, 0.0, c[k], c[(k + 1) % 4]);
    }
    // The lines were added to the paths after the hatch had handed them out, so the hatch is told
    // of the change once its boundaries are complete.
    hatch->NotifyChange(nullptr);
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        glEnable(GL_CULL_FACE);
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        glDisable(GL_CULL_FACE);
    };
    const auto filled = [](const QImage& image, int x, int y) {
        // The hatch is red and the background white, so green is the channel that separates the
        // two.
        return GLTestViewer::PixelAt(image, 50 + x, 50 + y).green() < 128;
    };
    const QImage image = viewer.Render();
    // Both points lie between the squares, more than 15 and less than 40 units from the middle in
    // at least one direction, so they must be filled.
    EXPECT_TRUE(filled(image, 30, 30));
    EXPECT_TRUE(filled(image, -30, 0));
    EXPECT_FALSE(filled(image, 0, 0)); // the island
    // Style 1 with an island that is neither external nor outermost fills the outer path whole.
    hatch->SetFlag75(THatch_::StyleOuter);
    // Nothing but the flag has changed since the last frame, so setting it must be enough to have
    // the hatch built again.
    EXPECT_TRUE(filled(viewer.Render(), 0, 0));
}

TEST(CADRender, TessellatorErrorsRaiseAfterThePolygon)
{
    RootViewer viewer;
    bool raised = false;
    QString message;
    viewer.Draw = [&](TRenderContextInfo&) {
        TKonturlistcollection contours;
        // GLU rejects coordinates beyond 1e150, so 1e200 is sure to make the tessellator report an
        // error although the contour is a plain triangle.
        contours.NewItem().AddList(TPointList{{0, 0, 0}, {1e200, 0, 0}, {0, 1e200, 0}});
        // Caught inside the callback so that the exception does not pass through the viewer's
        // drawing code and the frame can finish.
        try {
            CADTessellation::FillContours(contours, AxisZ3D, false, false);
        } catch (const EAssertionFailed& e) {
            raised = true;
            message = e.Message();
        }
    };
    viewer.Render();
    EXPECT_TRUE(raised);
    EXPECT_TRUE(message.contains(QStringLiteral(": "))) << message.toStdString();
}

TEST(CADRender, FacesFollowFillModeAndBackFlag)
{
    TCAD_Document doc;
    doc.New(true);
    const TPoint3D a{-30, -30, 0}, b{30, -30, 0}, c{30, 30, 0}, d{-30, 30, 0};
    struct Case
    {
        const char* name;
        std::int16_t fillmode;
        std::int32_t flags;
        bool clockwise;
        bool faceShown;
    };
    // The fill mode and the flags both have to allow a face: the second case fails on the mode,
    // the third on the flags. The last one asks for the back only and lists the corners clockwise,
    // so that this back is what the viewer above sees.
    const Case cases[] = {{"filled", 1, T3DFace_::FlagFilled | T3DFace_::FlagBack, false, true},
                          {"wireframe", 0, T3DFace_::FlagFilled | T3DFace_::FlagBack, false, false},
                          {"outline only", 1, 0, false, false},
                          {"back face under a line loop", 1, T3DFace_::FlagBack, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        doc.Globals->Fillmode = k.fillmode;
        TCAD_EntityList list(&doc, eltStandard);
        // Swapping b and d reverses the direction of the loop while the square stays the same.
        TCAD_Entity* face = list.AddEntityWithParent(
            std::make_unique<T3DFace_>(1, 1.0, AxisZ3D, true, a, k.clockwise ? d : b, c, k.clockwise ? b : d,
                                       0, 1, 0, 0, &list, ek3DFace, QString()));
        face->SetZVFlag(k.flags);
        EntityFrame frame(list);
        const int pixels = frame.DrawnPixels();
        // Compares two truths, not a count: a filled square has about 3600 pixels, its outline
        // only a few hundred. The check below it asks for the outline in every case.
        EXPECT_EQ(pixels > 2000, k.faceShown) << pixels;
        EXPECT_GT(pixels, 100);
        EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
    }
}

TEST(CADRender, SolidsShowBothFacesWhicheverWayTheyRise)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    // Flat, rising and sinking: with a negative thickness the side seen from above is the original
    // square and not the raised one, so it has to be wound for that. Culling makes a wrong winding
    // lose its face.
    for (const double thickness : {0.0, 10.0, -10.0}) {
        SCOPED_TRACE(thickness);
        TCAD_EntityList list(&doc, eltStandard);
        list.AddEntityWithParent(std::make_unique<TSolid_>(
            1, 1.0, true, TPoint3D{-30, -30, 0}, TPoint3D{30, -30, 0}, TPoint3D{30, 30, 0},
            TPoint3D{-30, 30, 0}, AxisZ3D, thickness, 1, 0, 0, &list, ekSolid, QString()));
        EntityFrame frame(list);
        EXPECT_GT(frame.DrawnPixels(), 2000);
        EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
    }
}

TEST(CADRender, MeshDrawsFilledAndAsANet)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    TVertexList vertices;
    // Three rows of four points, row by row: x runs over -30, -10, 10, 30 and y over -30, 0, 30.
    // The mesh below is given the same 3 and 4, which have to multiply to the number of vertices.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            vertices.NewItem().SetP({-30 + c * 20.0, -30 + r * 30.0, 0.0});
    // Copied before the face record is appended further down, so the mesh keeps its 12 plain
    // points and only the polyface gets the thirteenth entry.
    TVertexList faces = vertices;
    auto* mesh = static_cast<TPolygon_mesh_*>(list.AddEntityWithParent(
        std::make_unique<TPolygon_mesh_>(1, 1.0, true, AxisZ3D, NullPoint3D, &vertices, 0, 3, 4, 0, 0, 0, 1,
                                         0, 0, &list, ekPolygonMesh, QString())));
    mesh->SetZVFlag(TPolygon_mesh_::FlagSurface);
    RootViewer viewer;
    GLenum error = GL_NO_ERROR;
    viewer.Draw = [&](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        error = glGetError();
    };
    const auto drawn = [](const QImage& image) {
        return CountPixels(image, [](const QColor& c) { return c.green() < 200 || c.blue() < 200; });
    };
    EXPECT_GT(drawn(viewer.Render()), 3000);
    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
    doc.Globals->Fillmode = 0;
    mesh->StructureChanged();
    // The net has three lines across and four up, each 60 units long, so about 420 pixels. A
    // filled surface would have 3600.
    const int net = drawn(viewer.Render());
    EXPECT_GT(net, 200);
    EXPECT_LT(net, 1500);
    // A polyface of the same points, one quad face, fills its square.
    TZVVertex& record = faces.NewItem();
    // The four fields hold vertex numbers counted from 1, row by row with four to a row. So 1, 4,
    // 12 and 9 are (-30, -30), (30, -30), (30, 30) and (-30, 30), the corners of the grid in
    // counterclockwise order.
    record.SetFlag71(1);
    record.SetFlag72(4);
    record.SetFlag73(12);
    record.SetFlag74(9);
    doc.Globals->Fillmode = 1;
    // The list took over the mesh when it was added, so the mesh pointer must not be used from
    // here on. The viewer stays, as its callback refers to the list and not to the entity.
    list.Clear();
    list.AddEntityWithParent(std::make_unique<TPolyface_mesh_>(
        1, 1.0, true, AxisZ3D, &faces, 0.0, 0.0, 64, 12, 1, 1, 0, 0, &list, ekPolyfaceMesh, QString()));
    EXPECT_GT(drawn(viewer.Render()), 3000);
    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
}

TEST(CADRender, PlanesAndSpheresDraw)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    auto* plane = static_cast<TPlane_*>(list.AddEntityWithParent(std::make_unique<TPlane_>(
        1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{-25, 0, 0}, 1, 0, 0, &list, ekPlane, QString())));
    plane->SetWidth(40);
    plane->SetHeight(40);
    plane->SetStyle(TPlaneStyles{psTileTexture});
    // Different numbers of tiles in the two directions, so the surface is divided unevenly while
    // its outline stays 40 by 40.
    plane->SetXTiles(3);
    plane->SetYTiles(2);
    auto* sphere = static_cast<TSphere_*>(list.AddEntityWithParent(std::make_unique<TSphere_>(
        1, 1.0, true, AxisZ3D, TPoint3D{25, 0, 0}, 24, 15.0, 5, 0, &list, ekSphere, QString())));
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const auto drawn = [](const QImage& image, int x, int y) {
        const QColor c = GLTestViewer::PixelAt(image, 50 + x, 50 + y);
        return c.green() < 200 || c.blue() < 200 || c.red() < 200;
    };
    QImage image = viewer.Render();
    EXPECT_TRUE(drawn(image, -25, 10));
    EXPECT_TRUE(drawn(image, 25, 0));
    // With radius 15 the sphere ends 2 units short of this point. After the move by 10 it reaches
    // from -5 to 25 and covers it.
    EXPECT_FALSE(drawn(image, 25, 17));
    // No change is announced by hand here, so the move itself must be enough for the next frame to
    // show the new place.
    sphere->Move_({0, 10, 0});
    image = viewer.Render();
    EXPECT_TRUE(drawn(image, 25, 17) || drawn(image, 25, -17)); // moved up by ten, whichever way y runs
    EXPECT_TRUE(drawn(image, -25, 10));
}

TEST(CADRender, LensFlareAtItsPointAndNothingBehindTheCamera)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    TLensFlare_* flare = list.AddLensflare(0, {20, 0, 0});
    flare->SetSize(10);
    RootViewer viewer;
    // The glow is light on dark: on the white background of the other tests it could not be told
    // from its surroundings.
    viewer.view.Viewer.Buffer().BackgroundColor = {0, 0, 0, 1};
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
    };
    const QImage first = viewer.Render();
    // In view the flare has its full set size from the first frame on, without growing into it.
    EXPECT_EQ(flare->FlareInstantaneousSize(), 10.0f);
    const auto lit = [](const QColor& c) { return c.red() + c.green() + c.blue() > 60; };
    // The glow sits on the point, 20 units right of the middle of a 100 units wide view.
    EXPECT_TRUE(lit(GLTestViewer::PixelAt(first, 70, 50)))
        << GLTestViewer::PixelAt(first, 70, 50).name().toStdString();
    EXPECT_FALSE(lit(GLTestViewer::PixelAt(first, 30, 90)));
    // Compares whole images: a second frame without changes must not differ in a single pixel, so
    // nothing in the flare may depend on time or on chance.
    EXPECT_EQ(viewer.Render(), first);

    // A height of 2000 puts the point behind the camera that looks down on the scene. The size
    // must fall to 0 and the picture stay black, even though x and y are unchanged.
    flare->SetP1({20, 0, 2000});
    const QImage behind = viewer.Render();
    EXPECT_EQ(flare->FlareInstantaneousSize(), 0.0f);
    EXPECT_EQ(CountPixels(behind, lit), 0);
}

TEST(CADRender, ArrowsDraw)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    list.AddRoundArrow(1, 1.0, 0, AxisZ3D, 36, 0.0, 180.0, 25.0, 3.0, 6.0, 10.0, TPoint3D{0, 0, 0});
    // Pointing along Y, the straight arrow lies in the picture plane and is seen from the side.
    list.AddArrow(1, 1.0, 0, AxisY3D, 16, 3.0, 6.0, 10.0, 20.0, TPoint3D{0, 0, 0});
    // A curved arrow without nodes draws nothing and raises nothing.
    list.AddRoundArrow(1, 1.0, 0, AxisZ3D, 36, 45.0, 45.0, 25.0, 3.0, 6.0, 10.0, TPoint3D{0, 0, 0});
    // The arrow with equal start and end angles is part of this frame, so an exception or a GL
    // error from its empty arc would fail the test.
    EntityFrame frame(list);
    EXPECT_GT(frame.DrawnPixels(), 600);
    EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
}

TEST(CADRender, CurvedArrowStartCapFacesBackAlongTheArc)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->Fillmode = 1;
    TCAD_EntityList list(&doc, eltStandard);
    // In the plane across Y the arc starts at (25, 0, 0) heading down: its start cap faces the
    // viewer above, the shaft bends away below it.
    list.AddRoundArrow(1, 1.0, 0, AxisY3D, 36, 180.0, 270.0, 25.0, 8.0, 10.0, 10.0, TPoint3D{0, 0, 0});
    RootViewer viewer;
    viewer.Draw = [&list](TRenderContextInfo& rci) {
        // Lit from the viewer only: a face is bright when its normal points up.
        const GLfloat up[] = {0, 0, 1, 0};
        const GLfloat white[] = {1, 1, 1, 1};
        const GLfloat none[] = {0, 0, 0, 1};
        // Takes away the scene's general light, so a face turned away from the lamp stays dark and
        // is not lifted by ambient light.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        // The last component of 0 makes this a direction and not a place. GL transforms it by the
        // modelview matrix at the time of the call, so it has to be set within the frame, once the
        // camera is in effect.
        glLightfv(GL_LIGHT0, GL_POSITION, up);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glEnable(GL_LIGHT0);
        glEnable(GL_CULL_FACE);
        list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        glDisable(GL_CULL_FACE);
    };
    const QImage image = viewer.Render();
    // Pixel (75, 50) is world (25, 0), the start of the arc. A cap whose normal pointed down into
    // the shaft would get no light there and stay dark.
    const QColor cap = GLTestViewer::PixelAt(image, 75, 50);
    EXPECT_GT(cap.red(), 150) << cap.name().toStdString();
}
