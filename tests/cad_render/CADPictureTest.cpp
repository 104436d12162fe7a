// Pictures of a document for reports: metafiles, tiles and bitmaps drawn by a temporary view.
#include "CADPicture.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "CADLine.h"
#include "CADView.h"
#include "GLOffscreenRenderer.h"
#include "GLSceneViewer.h"
#include "ShownDocument.h"
#include "UniCADObject.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {
class Picture : public ::testing::Test
{
protected:
    void SetUp() override { view = ShowDocument(host, doc, 400, 300); }
    // A frame with a cross in one corner, so that every quarter of the picture differs.
    void DrawFrame() { DrawFrame(doc); }
    static void DrawFrame(TCAD_Document& doc)
    {
        TCAD_EntityList& list = *doc.GetCurrentConstruction()->GetEntities();
        const TPoint3D corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 75, 0}, {0, 75, 0}};
        for (int i = 0; i < 4; ++i)
            list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, corners[i], corners[(i + 1) % 4]);
        list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {5, 60, 0}, {25, 70, 0});
        list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {5, 70, 0}, {25, 60, 0});
        doc.Zoom->Zoom_Alles();
        QCoreApplication::processEvents();
    }
    static QImage Replay(const QPicture& picture)
    {
        const QRect rect = picture.boundingRect();
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        return image;
    }
    static int DarkPixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).lightness() < 128;
        return count;
    }
    QImage Bitmap(int w, int h, double factor)
    {
        QImage image(w, h, QImage::Format_RGB32);
        doc.DrawBitmap2(image, factor);
        return image;
    }

    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
};
} // namespace

TEST_F(Picture, TilesCutOnePictureRowByRow)
{
    DrawFrame();
    const QImage whole = Bitmap(800, 600, 1.0);
    ASSERT_EQ(whole.size(), QSize(800, 600));

    TMetafilePrint print = CADPicture::NewMetafilePrint(400, 300, 2, 2);
    doc.DrawMetafile(print, 1.0);
    // A frame per tile: the whole is never drawn at once.
    EXPECT_EQ(doc.LastPictureFrames(), 4);
    const QPoint origins[] = {{0, 0}, {400, 0}, {0, 300}, {400, 300}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(print.mfiles[i].boundingRect(), QRect(0, 0, 400, 300));
        const QImage tile = Replay(print.mfiles[i]);
        const QImage quarter = whole.copy(QRect(origins[i], QSize(400, 300)));
        EXPECT_GT(DarkPixels(tile), 100);
        EXPECT_EQ(tile, quarter);
    }
    // Only the cross tells the upper left quarter from the upper right one.
    EXPECT_GT(DarkPixels(Replay(print.mfiles[0])), DarkPixels(Replay(print.mfiles[1])));
}

// However large the picture, GL draws it within the largest framebuffer it takes: a picture beyond
// it in pieces put together, tiles of it one by one, each at the scale of the whole.
TEST_F(Picture, APictureBeyondTheLargestFramebufferIsDrawnPieceByPiece)
{
    DrawFrame();
    const int limit = doc.PictureSizeLimit();
    ASSERT_GT(limit, 0);
    const int tile = limit / 2 + 8;
    const int tall = 3 * tile; // beyond the limit
    const QImage whole = Bitmap(48, tall, 1.0);
    ASSERT_EQ(whole.size(), QSize(48, tall));
    EXPECT_GT(DarkPixels(whole), 20);
    const std::vector<QImage> tiles = doc.RenderTiles(QSize(48, tile), 1, 3, 1.0);
    ASSERT_EQ(tiles.size(), 3u);
    int dark = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(tiles[size_t(i)].size(), QSize(48, tile));
        EXPECT_EQ(tiles[size_t(i)],
                  whole.copy(0, i * tile, 48, tile).convertToFormat(tiles[size_t(i)].format()));
        dark += DarkPixels(tiles[size_t(i)]);
    }
    EXPECT_EQ(dark, DarkPixels(whole));
}

TEST_F(Picture, AMetafileHoldsThePictureOfItsSize)
{
    DrawFrame();
    QPicture metafile = CADPicture::NewMetafile(400, 300);
    doc.DrawMetafile(metafile, 0.5);
    EXPECT_EQ(metafile.boundingRect(), QRect(0, 0, 400, 300));
    const QImage replayed = Replay(metafile);
    EXPECT_EQ(replayed, Bitmap(400, 300, 0.5));
    // Half the zoom of the whole drawing draws it smaller than the full picture.
    EXPECT_LT(DarkPixels(replayed), DarkPixels(Bitmap(400, 300, 1.0)));

    QPicture empty;
    doc.DrawMetafile(empty, 1.0);
    EXPECT_TRUE(empty.isNull());
    TMetafilePrint none;
    doc.DrawMetafile(none, 1.0);
    TMetafilePrint noColumns = CADPicture::NewMetafilePrint(40, 30, 0, 2);
    doc.DrawMetafile(noColumns, 1.0);
    EXPECT_TRUE(noColumns.mfiles.empty());
}

TEST_F(Picture, APerspectiveCameraRendersTwiceAndTheViewKeepsItsZoom)
{
    DrawFrame();
    TCADCamera& camera = view->ClientAreaCamera();
    ASSERT_NE(camera.CameraStyle, csPerspective);
    const float scale = camera.SceneScale;
    Bitmap(200, 150, 2.0);
    EXPECT_EQ(doc.LastPictureFrames(), 1);
    EXPECT_FLOAT_EQ(camera.SceneScale, scale);

    camera.CameraStyle = csPerspective;
    const QImage image = Bitmap(200, 150, 1.0);
    EXPECT_EQ(doc.LastPictureFrames(), 2);
    EXPECT_GT(DarkPixels(image), 50);
}

// A large roof's report draws pictures and tiles of several sizes, each in two frames: they share
// one framebuffer, which grows to the largest, and a picture drawn in a corner of a larger one is the
// same picture.
TEST_F(Picture, PicturesOfEverySizeShareAFramebuffer)
{
    DrawFrame();
    view->ClientAreaCamera().CameraStyle = csPerspective;
    const QImage first = Bitmap(200, 150, 1.0);
    ASSERT_EQ(doc.LastPictureFrames(), 2);
    EXPECT_EQ(doc.PictureFramebuffers(), 1);
    EXPECT_EQ(Bitmap(200, 150, 1.0), first);
    EXPECT_EQ(doc.PictureFramebuffers(), 1);
    const QImage other = Bitmap(300, 150, 1.0);
    EXPECT_EQ(doc.PictureFramebuffers(), 2);
    EXPECT_EQ(Bitmap(200, 150, 1.0), first);
    EXPECT_EQ(Bitmap(150, 200, 1.0).size(), QSize(150, 200));
    EXPECT_EQ(doc.PictureFramebuffers(), 3);
    EXPECT_EQ(Bitmap(300, 150, 1.0), other);
    EXPECT_EQ(Bitmap(200, 150, 1.0), first);
    EXPECT_EQ(doc.PictureFramebuffers(), 3);
    EXPECT_GT(DarkPixels(other), 50);
}

// Documents whose views share their contexts (the views of a window, or the planner's, which share
// the application's context) share the renderer of their pictures: the next project's pictures
// find its framebuffer and draw as the first project's did.
TEST_F(Picture, DocumentsOfOneShareGroupShareTheirRenderer)
{
    TCAD_Document next;
    TCAD_View* nextView = ShowDocument(host, next, 400, 300);
    ASSERT_TRUE(nextView->ClientAreaGL()->HasRenderingContext());
    ASSERT_EQ(nextView->ClientAreaGL()->context()->shareGroup(),
              view->ClientAreaGL()->context()->shareGroup());
    DrawFrame();
    DrawFrame(next);
    const QImage first = Bitmap(200, 150, 1.0);
    ASSERT_EQ(doc.PictureFramebuffers(), 1);
    QImage second(200, 150, QImage::Format_RGB32);
    next.DrawBitmap2(second, 1.0);
    EXPECT_EQ(next.PictureFramebuffers(), 1);
    EXPECT_EQ(second, first);
    EXPECT_GT(DarkPixels(second), 50);
    // A larger picture of the next document grows the one framebuffer both draw in.
    QImage wider(300, 150, QImage::Format_RGB32);
    next.DrawBitmap2(wider, 1.0);
    EXPECT_EQ(doc.PictureFramebuffers(), 2);
}

// The renderer reads a picture back as a framebuffer of its size gives it, with and without
// multisampling.
TEST_F(Picture, APictureIsWhatAFramebufferOfItsSizeHolds)
{
    DrawFrame();
    TGLSceneViewer& viewer = *view->ClientAreaGL();
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        viewer.makeCurrent();
        const QImage read = viewer.Buffer().RenderToImage(180, 120, samples);
        viewer.doneCurrent();
        ASSERT_FALSE(read.isNull());
        TGLOffscreenRenderer renderer;
        // Drawn first in a larger framebuffer, then in its corner.
        renderer.Render(viewer.Buffer(), 260, 200, samples);
        const QImage drawn = renderer.Render(viewer.Buffer(), 180, 120, samples);
        EXPECT_EQ(renderer.FramebuffersMade(), 1);
        EXPECT_EQ(drawn.format(), read.format());
        EXPECT_EQ(drawn, read);
        EXPECT_GT(DarkPixels(drawn), 50);
    }
}

// A renderer prepared for the pictures' size and samples draws them in the framebuffers it made
// then, pixel for pixel what one not prepared draws; the document's preparation prepares the share
// group's renderer its pictures take.
TEST_F(Picture, PicturesFindTheFramebuffersMadeAhead)
{
    DrawFrame();
    TGLSceneBuffer& buffer = view->ClientAreaGL()->Buffer();
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        TGLOffscreenRenderer plain;
        const QImage expected = plain.Render(buffer, 180, 120, samples);
        TGLOffscreenRenderer prepared;
        prepared.Prepare(260, 200, samples);
        EXPECT_EQ(prepared.FramebuffersMade(), 1);
        EXPECT_EQ(prepared.Render(buffer, 180, 120, samples), expected);
        EXPECT_EQ(prepared.Render(buffer, 260, 200, samples).size(), QSize(260, 200));
        EXPECT_EQ(prepared.FramebuffersMade(), 1) << "a frame made a framebuffer of its own";
        // Prepared again for what it holds: nothing new.
        prepared.Prepare(200, 150, samples);
        EXPECT_EQ(prepared.FramebuffersMade(), 1);
    }
    const int before = doc.PictureFramebuffers();
    doc.PreparePictures(QSize(1000, 700), view->ClientAreaGL()->Samples());
    const int made = doc.PictureFramebuffers();
    EXPECT_GE(made, std::max(before, 1));
    QImage picture(1000, 700, QImage::Format_RGB32);
    doc.DrawBitmap2(picture, 1.0);
    EXPECT_GT(DarkPixels(picture), 50);
    EXPECT_EQ(doc.PictureFramebuffers(), made);
}

// A picture read into an image given for it takes that image's memory (made ahead on another thread
// for the next tile) and holds the pixels a new one would; an image of another size is passed by.
TEST_F(Picture, APictureIsReadIntoTheImageGivenForIt)
{
    DrawFrame();
    TGLSceneBuffer& buffer = view->ClientAreaGL()->Buffer();
    TGLOffscreenRenderer renderer;
    const QSize whole(180, 120);
    const QImage fresh = renderer.RenderPart(buffer, whole, QRect(QPoint(0, 0), whole), 4);
    EXPECT_GT(DarkPixels(fresh), 50);
    // The whole picture and a tile of it.
    for (const QRect part : {QRect(QPoint(0, 0), whole), QRect(90, 0, 90, 120)}) {
        SCOPED_TRACE(part.x());
        QImage given(part.size(), QImage::Format_ARGB32_Premultiplied);
        given.fill(Qt::red);
        const quintptr memory = quintptr(given.constBits());
        const QImage into = renderer.RenderPart(buffer, whole, part, 4, std::move(given));
        EXPECT_EQ(quintptr(into.constBits()), memory);
        EXPECT_EQ(into, fresh.copy(part));
        QImage wrong(QSize(100, 100), QImage::Format_ARGB32_Premultiplied);
        const quintptr other = quintptr(wrong.constBits());
        const QImage passedBy = renderer.RenderPart(buffer, whole, part, 4, std::move(wrong));
        EXPECT_NE(quintptr(passedBy.constBits()), other);
        EXPECT_EQ(passedBy, fresh.copy(part));
    }
}

// The pictures are drawn in the share group of the view's context: what the view compiled for its
// frame serves them, and nothing is compiled again.
TEST_F(Picture, PicturesDrawWithWhatTheViewCompiled)
{
    DrawFrame();
    const TCAD_EntityList& list = *doc.GetCurrentConstruction()->GetEntities();
    view->ClientAreaGL()->RenderToImage(400, 300);
    const int compiled = list.Batches().CompileCount();
    ASSERT_GT(compiled, 0);
    const QImage picture = Bitmap(200, 150, 1.0);
    EXPECT_GT(DarkPixels(picture), 50);
    EXPECT_EQ(list.Batches().CompileCount(), compiled);
}

// A tile draws the pieces of the drawing that lie on it: the tiles of a wide drawing of many
// entities together draw about what the whole picture draws once, each the pixels of its part.
TEST_F(Picture, EachTileDrawsWhatLiesOnIt)
{
    TCAD_EntityList& list = *doc.GetCurrentConstruction()->GetEntities();
    // Short strokes along a band 400 wide, more than a piece holds.
    for (int i = 0; i < 4000; ++i) {
        const double x = i * 0.1;
        list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {x, (i % 7) * 2.0, 0}, {x, (i % 7) * 2.0 + 10, 0});
    }
    list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {0, 100, 0});
    doc.Zoom->Zoom_Alles();
    QCoreApplication::processEvents();
    const std::size_t before = list.Batches().ReplayedVertices();
    const QImage whole = Bitmap(800, 200, 1.0);
    const std::size_t once = list.Batches().ReplayedVertices() - before;
    ASSERT_GE(once, 8000u);
    const std::vector<QImage> tiles = doc.RenderTiles(QSize(200, 200), 4, 1, 1.0);
    const std::size_t tiled = list.Batches().ReplayedVertices() - before - once;
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_LT(tiled, 2 * once);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(DarkPixels(tiles[size_t(i)]), 100);
        EXPECT_EQ(tiles[size_t(i)],
                  whole.copy(i * 200, 0, 200, 200).convertToFormat(tiles[size_t(i)].format()));
    }
}

// Texts off a tile are left out of it, and what they leave GL goes on as drawn: labels along a band,
// some across the tiles' borders, each followed by strokes that draw in the current normal, give
// tiles that are the whole picture's pixels, and every tile holds some text.
TEST_F(Picture, TilesOfLabelledDrawingsAreTheWholePicturesParts)
{
    TCAD_EntityList& list = *doc.GetCurrentConstruction()->GetEntities();
    for (int i = 0; i < 24; ++i) {
        const double x = i * 16.5;
        list.AddMText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {x, 30, 0}, {x, 30, 0},
                      QStringLiteral("Feld\\P%1").arg(i), QStringLiteral("Standard"), 4.0, 1.0, 0, 0, 0, 0.0,
                      1, 0, 0);
        list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {x, 0, 0}, {x, 20, 0});
    }
    doc.Zoom->Zoom_Alles();
    QCoreApplication::processEvents();
    const QImage whole = Bitmap(800, 200, 1.0);
    const std::vector<QImage> tiles = doc.RenderTiles(QSize(100, 200), 8, 1, 1.0);
    ASSERT_EQ(tiles.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(DarkPixels(tiles[size_t(i)]), 100);
        EXPECT_EQ(tiles[size_t(i)],
                  whole.copy(i * 100, 0, 100, 200).convertToFormat(tiles[size_t(i)].format()));
    }
}

// What an object off a tile leaves GL goes on to the next object as drawn: each object of strokes,
// in a tile of its own, is drawn right after a tilted face on another tile, whose normal lights the
// strokes. The faces are left out of the tiles they miss, and the tiles are the whole picture's
// pixels.
TEST_F(Picture, ObjectsOffATileLeaveWhatTheNextOnItDrawsWith)
{
    constexpr int Tiles = 8;
    TUniversalCADList& group = *doc.GetCurrentGroup()->GetChildList();
    std::vector<const TCAD_EntityList*> faces;
    for (int i = 0; i < Tiles; ++i) {
        const double face = 400.0 - 50.0 * i - 30.0;
        const double tilt = 4.0 * i;
        TCAD_EntityList& tilted = *group.NewConstruction(QStringLiteral("face"))->GetEntities();
        tilted.Add3DFace(1, 1.0, AxisZ3D, 0, {face, 0, 0}, {face + 10, 0, 0}, {face + 10, 20, tilt},
                         {face, 20, tilt}, 0);
        faces.push_back(&tilted);
        TCAD_EntityList& strokes = *group.NewConstruction(QStringLiteral("strokes"))->GetEntities();
        for (int k = 0; k < 5; ++k) {
            const double x = 50.0 * i + 15.0 + 4.0 * k;
            strokes.AddLine(3, 1.0, 0, AxisZ3D, 0.0, {x, 0, 0}, {x, 20, 0});
        }
    }
    doc.Zoom->Zoom_Alles();
    QCoreApplication::processEvents();
    const QImage whole = Bitmap(800, 200, 1.0);
    const auto unseen = [&faces] {
        int count = 0;
        for (const TCAD_EntityList* list : faces)
            count += list->Batches().UnseenCount();
        return count;
    };
    const int before = unseen();
    const std::vector<QImage> tiles = doc.RenderTiles(QSize(100, 200), Tiles, 1, 1.0);
    EXPECT_GE(unseen() - before, Tiles * (Tiles - 2));
    ASSERT_EQ(tiles.size(), std::size_t(Tiles));
    for (int i = 0; i < Tiles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(DarkPixels(tiles[size_t(i)]), 20);
        EXPECT_EQ(tiles[size_t(i)],
                  whole.copy(i * 100, 0, 100, 200).convertToFormat(tiles[size_t(i)].format()));
    }
}

namespace {
// A line drawn directly in every frame that, at its second frame, does what the test gives it: a
// change of the drawing while a picture is being drawn tile by tile.
class ChangingLine : public TLine_
{
public:
    ChangingLine(TCAD_EntityList* list, double x)
        : TLine_(1, 1.0, true, AxisZ3D, 0.0, {x, 10, 0}, {x, 40, 0}, 1, 0, 0, list, ekLine, QString())
    {}
    bool StaticGeometry() const override { return false; }
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override
    {
        if (++Frames == 2 && Change)
            std::exchange(Change, nullptr)();
        TLine_::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
    }

    int Frames = 0;
    std::function<void()> Change;
};

// Four tiles of 50 units: the ends of the drawing marked (they fix the zoom; no line crosses from
// tile to tile), a list of strokes on the first tile and the changing line on the second, in a
// construction drawn after the strokes.
struct TChangedDrawing
{
    static constexpr int Tiles = 4;
    explicit TChangedDrawing(TCAD_Document& doc)
    {
        TUniversalCADList& group = *doc.GetCurrentGroup()->GetChildList();
        TCAD_EntityList& ends = *group.NewConstruction(QStringLiteral("ends"))->GetEntities();
        ends.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {0, 50, 0});
        ends.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {200, 0, 0}, {200, 50, 0});
        strokes = group.NewConstruction(QStringLiteral("strokes"))->GetEntities();
        for (int k = 0; k < 3; ++k)
            strokes->AddLine(3, 1.0, 0, AxisZ3D, 0.0, {15.0 + 8.0 * k, 5, 0}, {15.0 + 8.0 * k, 45, 0});
        TCAD_EntityList& last = *group.NewConstruction(QStringLiteral("changing"))->GetEntities();
        changing = static_cast<ChangingLine*>(last.AddEntity(std::make_unique<ChangingLine>(&last, 75.0)));
        doc.Zoom->Zoom_Alles();
        QCoreApplication::processEvents();
    }
    TCAD_EntityList* strokes = nullptr;
    ChangingLine* changing = nullptr;
};

// The tiles from the given one on equal the same columns (100 pixels wide) of the whole picture.
void ExpectColumnsOf(const QImage& Whole, const std::vector<QImage>& Tiles, std::size_t From)
{
    for (std::size_t i = From; i < Tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tiles[i], Whole.copy(int(i) * 100, 0, 100, 200).convertToFormat(Tiles[i].format()));
    }
}

using TStrokesChange = std::pair<const char*, std::function<void(TCAD_EntityList&)>>;

const TStrokesChange Moved = {"moved", [](TCAD_EntityList& strokes) {
                                  auto* line = static_cast<TLine_*>(strokes.GetEntity(0));
                                  line->SetP1({185, 5, 0});
                                  line->SetP2({185, 45, 0});
                              }};
const TStrokesChange Replaced = {"replaced", [](TCAD_EntityList& strokes) {
                                     strokes.RemoveEntity(strokes.GetEntity(2), true);
                                     strokes.AddLine(3, 1.0, 0, AxisZ3D, 0.0, {160, 5, 0}, {160, 45, 0});
                                 }};
} // namespace

// A stroke moved, recoloured or replaced between two pictures is drawn where and as it now is in
// every tile of the next, tiles that skipped its list in the first picture included.
TEST_F(Picture, AChangeBetweenTwoPicturesShowsInEveryTileOfTheNext)
{
    const std::vector<TStrokesChange> changes = {
        Moved,
        {"recoloured", [](TCAD_EntityList& strokes) { strokes.GetEntity(1)->SetColIndex(5); }},
        Replaced,
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TCAD_Document changed;
        ShowDocument(host, changed, 400, 300);
        TChangedDrawing drawing(changed);
        const auto picture = [&changed] {
            return changed.RenderTiles(QSize(100, 200), TChangedDrawing::Tiles, 1, 1.0);
        };
        const std::vector<QImage> before = picture();
        change(*drawing.strokes);
        const std::vector<QImage> after = picture();
        QImage whole(400, 200, QImage::Format_RGB32);
        changed.DrawBitmap2(whole, 1.0);
        ASSERT_EQ(after.size(), std::size_t(TChangedDrawing::Tiles));
        EXPECT_NE(before, after);
        ExpectColumnsOf(whole, after, 0);
    }
}

// The same changes made while a picture is drawn, after the first tile and after the strokes' list
// was left out of the second: the tiles drawn after the change show it, those before do not.
TEST_F(Picture, AChangeWithinAPictureShowsInTheTilesDrawnAfterIt)
{
    const std::vector<TStrokesChange> changes = {
        Moved,
        {"moved and recoloured",
         [](TCAD_EntityList& strokes) {
             auto* line = static_cast<TLine_*>(strokes.GetEntity(1));
             line->SetColIndex(5);
             line->SetP1({130, 5, 0});
             line->SetP2({190, 45, 0});
         }},
        Replaced,
        {"removed and added elsewhere",
         [](TCAD_EntityList& strokes) {
             while (strokes.Count() > 0)
                 strokes.RemoveEntity(strokes.GetEntity(0), true);
             strokes.AddLine(3, 1.0, 0, AxisZ3D, 0.0, {180, 5, 0}, {195, 45, 0});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TCAD_Document changed;
        ShowDocument(host, changed, 400, 300);
        TChangedDrawing drawing(changed);
        QImage whole(400, 200, QImage::Format_RGB32);
        changed.DrawBitmap2(whole, 1.0);
        const QImage unchanged = whole.copy();
        drawing.changing->Frames = 0;
        TCAD_EntityList& strokes = *drawing.strokes;
        drawing.changing->Change = [&change, &strokes] { change(strokes); };
        const int unseen = strokes.Batches().UnseenCount();
        const std::vector<QImage> tiles =
            changed.RenderTiles(QSize(100, 200), TChangedDrawing::Tiles, 1, 1.0);
        ASSERT_FALSE(drawing.changing->Change) << "the change was not made";
        // The strokes' list was left out of the second tile, before the change.
        EXPECT_GE(strokes.Batches().UnseenCount() - unseen, 1);
        changed.DrawBitmap2(whole, 1.0);
        ASSERT_EQ(tiles.size(), std::size_t(TChangedDrawing::Tiles));
        EXPECT_EQ(tiles[0], unchanged.copy(0, 0, 100, 200).convertToFormat(tiles[0].format()));
        EXPECT_NE(whole, unchanged);
        ExpectColumnsOf(whole, tiles, 1);
    }
}

// A stroke recoloured while a picture is drawn tells its list nothing (its stamp alone changes): a
// later tile that misses the list still finds its run changed and compiles it again, and the
// tiles after the change are the changed picture's parts.
TEST_F(Picture, AStrokeRecolouredWithinAPictureIsCompiledAgainByTheNextTile)
{
    TChangedDrawing drawing(doc);
    TCAD_EntityList& strokes = *drawing.strokes;
    drawing.changing->Frames = 0;
    drawing.changing->Change = [&strokes] { strokes.GetEntity(1)->SetColIndex(5); };
    const int compiles = strokes.Batches().CompileCount();
    const std::vector<QImage> tiles = doc.RenderTiles(QSize(100, 200), TChangedDrawing::Tiles, 1, 1.0);
    ASSERT_FALSE(drawing.changing->Change) << "the change was not made";
    EXPECT_GT(strokes.Batches().CompileCount(), compiles);
    const QImage whole = Bitmap(400, 200, 1.0);
    ASSERT_EQ(tiles.size(), std::size_t(TChangedDrawing::Tiles));
    ExpectColumnsOf(whole, tiles, 1);
}

// Pieces do not grow with the drawing: at the same scale a tile of a drawing four times as long
// replays about what a tile of the short one does, not the larger pieces of a coarser grid.
TEST_F(Picture, ATileOfALongDrawingReplaysWhatATileOfAShortOneDoes)
{
    TCAD_Document longer;
    ShowDocument(host, longer, 400, 300);
    // Small circles packed over a band 50 high, denser than the coarsest grid's cells hold.
    const auto replayedPerTile = [](TCAD_Document& document, int length, int tiles) {
        TCAD_EntityList& list = *document.GetCurrentConstruction()->GetEntities();
        for (double x = 1.5; x < length; x += 3.125)
            for (double y = 1.5; y < 50; y += 3.125)
                list.AddCircle(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {x, y, 0}, 1.0);
        document.Zoom->Zoom_Alles();
        QCoreApplication::processEvents();
        const std::size_t before = list.Batches().ReplayedVertices();
        // Tiles of 50 units: the band at 2 pixels a unit.
        EXPECT_EQ(document.RenderTiles(QSize(100, 100), tiles, 1, 1.0).size(), std::size_t(tiles));
        return double(list.Batches().ReplayedVertices() - before) / tiles;
    };
    const double shortTile = replayedPerTile(doc, 200, 4);
    const double longTile = replayedPerTile(longer, 800, 16);
    ASSERT_GT(shortTile, 0.0);
    EXPECT_LT(longTile, 1.3 * shortTile);
}

TEST_F(Picture, BitmapsKeepTheirFormat)
{
    DrawFrame();
    QImage rgb(200, 150, QImage::Format_RGB888);
    doc.DrawBitmap2(rgb, 1.0);
    EXPECT_EQ(rgb.format(), QImage::Format_RGB888);
    EXPECT_GT(DarkPixels(rgb), 50);
    QImage none;
    doc.DrawBitmap2(none, 1.0);
    EXPECT_TRUE(none.isNull());

    // The own view as it stands, at the bitmap's size.
    QImage own(view->ClientAreaGL()->width(), view->ClientAreaGL()->height(), QImage::Format_ARGB32);
    doc.DrawBitmap(&own, 300);
    EXPECT_EQ(own.format(), QImage::Format_ARGB32);
    EXPECT_EQ(view->ClientAreaGL()->Buffer().RenderDPI, 96);
    EXPECT_EQ(
        own.convertToFormat(QImage::Format_RGB32),
        view->ClientAreaGL()->RenderToImage(own.width(), own.height()).convertToFormat(QImage::Format_RGB32));
    doc.DrawBitmap(nullptr, 300);
}

TEST_F(Picture, TheDocumentsLightsLightThePictureAndStay)
{
    TCAD_EntityList& list = *doc.GetCurrentConstruction()->GetEntities();
    list.AddSphere(0, AxisZ3D, {0, 0, 0}, 10.0);
    TLight_* light = list.AddLight(1, 1.0, 0, {0, 0, 100}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0xFFFFFF, 0,
                                   lsOmni, {0, 0, -1});
    ASSERT_TRUE(light->InScene());
    doc.Zoom->Zoom_Alles();
    TGLTbxBaseRootClass* root = view->RootGLObject();
    const int children = root->Count();

    const QImage lit = Bitmap(200, 150, 1.0);
    EXPECT_EQ(root->Count(), children);
    EXPECT_GE(root->IndexOfChild(&light->LightSource()), 0);

    light->SetShining(false);
    const QImage dark = Bitmap(200, 150, 1.0);
    EXPECT_GT(lit.pixelColor(100, 75).lightness(), dark.pixelColor(100, 75).lightness());
    EXPECT_EQ(root->Count(), children);
    EXPECT_TRUE(light->InScene());
}
