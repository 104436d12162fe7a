#include "CADPicture.h"

#include "CADDocument.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLOffscreenRenderer.h"
#include "GLSceneViewer.h"
#include "HeapSettings.h"
#include "LargeImage.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QScopeGuard>

#include <future>
#include <utility>

namespace {
// The resolution pictures for print are rendered at.
constexpr int PictureDPI = 300;

// Replaces what the metafile held by the image drawn stretched over its rectangle.
void DrawIntoMetafile(QPicture& Metafile, const QImage& Image, const QRect& Target)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.drawImage(Target, Image);
    painter.end();
    picture.setBoundingRect(Target);
    Metafile = picture;
}

// See CADPicture::PictureSeconds.
double PictureSecondsSum = 0.0;

int Samples(const TCAD_View* View)
{
    return View ? View->ClientAreaGL()->Samples() : 0;
}
} // namespace

QPicture CADPicture::NewMetafile(int Width, int Height)
{
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, std::max(0, Width), std::max(0, Height)));
    return picture;
}

TMetafilePrint CADPicture::NewMetafilePrint(int Width, int Height, std::uint8_t Cols, std::uint8_t Rows)
{
    TMetafilePrint print;
    print.mcols = Cols;
    print.mrows = Rows;
    for (int i = 0; i < Cols * Rows; ++i)
        print.mfiles.push_back(NewMetafile(Width, Height));
    return print;
}

std::vector<QImage> TCAD_Document::RenderTiles(QSize Tile, int Cols, int Rows, double Factor)
{
    return RenderTiles(Tile, Cols, Rows, Factor, Samples(CurrentView()));
}

std::vector<QImage> TCAD_Document::RenderTiles(QSize Tile, int Cols, int Rows, double Factor, int TileSamples)
{
    FLastPictureFrames = 0;
    if (Tile.isEmpty() || Cols <= 0 || Rows <= 0)
        return {};
    static std::uint64_t pictures = 0;
    const std::uint64_t outer = std::exchange(FPictureInProgress, ++pictures);
    const auto pictureDrawn = qScopeGuard([this, outer] { FPictureInProgress = outer; });
    const int Width = Tile.width() * Cols;
    const int Height = Tile.height() * Rows;
    TCAD_View view;
    view.resize(Width, Height);
    view.SetVisibleZoomButtons(0);
    view.SetScrollsVisible(false); // lays the hidden view out: the viewer takes the whole size
    view.UpdateLimit = [this](bool ATransformed, TCAD_ViewDimensions& Limits) {
        UpdateTLimit(ATransformed, Limits);
    };
    view.OnCancelZoom = [this](TObject*) { Zoom->Zoom_Cancel(); };
    // No overlays of the own view (rubber bands, snap marker) in a picture.
    view.OnRender = [this](TRenderContextInfo& rci, bool self, bool children) {
        Render(rci, self, children);
    };
    TGLSceneBuffer& buffer = view.ClientAreaGL()->Buffer();
    buffer.SetViewport(Width, Height);
    buffer.RenderDPI = PictureDPI;
    const TCAD_View* own = CurrentView();
    // The copied lights go with the temporary view; the own view keeps its own.
    const auto dropLights = qScopeGuard([&view] { view.RemoveAllLightSources(); });
    if (own)
        view.AssignScene(*own);

    TGLOffscreenRenderer& renderer = PictureRenderer();
    // The driver bins a tile's primitives into blocks it takes from the heap and gives back once the
    // tile is drawn: the tens of megabytes of a full tile, handed back to the system at once, were
    // faulted in again page by page by the next full tile, which then took up to three times as long.
    const HeapSettings::TLargeBlocksKept binned;
    const QSize whole(Width, Height);
    // A perspective camera's fit is refined once a frame has set up its projection; it starts from
    // the same scale every time, so that a picture does not follow the zoom of the own view.
    if (view.ClientAreaCamera().CameraStyle == csPerspective) {
        view.ClientAreaCamera().SceneScale = 1.0f;
        view.Zoom_Alles(CurrentSpace);
        renderer.RenderPart(buffer, whole, QRect(QPoint(0, 0), Tile), TileSamples);
        ++FLastPictureFrames;
    }
    view.Zoom_Alles(CurrentSpace);
    view.Zoom(Factor);
    // Tile by tile, each at the scale of the whole picture: the whole may exceed GL's framebuffers.
    QElapsedTimer drawing;
    drawing.start();
    const auto drawn =
        qScopeGuard([&drawing] { PictureSecondsSum += double(drawing.nsecsElapsed()) * 1e-9; });
    std::vector<QImage> tiles;
    tiles.reserve(size_t(Cols * Rows));
    // Each tile is read back into memory of its own, which the system hands out zeroed page by page:
    // in a virtual machine that took a fifth to a third of drawing a tile of a report's drawing. The
    // next tile's memory is faulted in on another thread while this one is drawn.
    std::future<QImage> next;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            const QRect part(c * Tile.width(), r * Tile.height(), Tile.width(), Tile.height());
            QImage into = next.valid() ? next.get() : QImage();
            if (r + 1 < Rows || c + 1 < Cols)
                next = std::async(std::launch::async, [Tile] {
                    return LargeImage::MakeInMemory(Tile, QImage::Format_ARGB32_Premultiplied);
                });
            tiles.push_back(
                LargeImage::ToRGB32(renderer.RenderPart(buffer, whole, part, TileSamples, std::move(into))));
            ++FLastPictureFrames;
        }
    return tiles;
}

QImage TCAD_Document::RenderPicture(int Width, int Height, double Factor)
{
    std::vector<QImage> tiles = RenderTiles(QSize(Width, Height), 1, 1, Factor);
    return tiles.empty() ? QImage() : std::move(tiles.front());
}

double CADPicture::PictureSeconds()
{
    return PictureSecondsSum;
}

TGLOffscreenRenderer& TCAD_Document::PictureRenderer()
{
    // In the share group of the own view's context (of the views', where the application has them
    // share one): what the view compiled serves the pictures, and theirs the view.
    if (!FPictureRenderer) {
        const TCAD_View* own = CurrentView();
        TGLSceneViewer* viewer = own ? own->ClientAreaGL() : nullptr;
        QOpenGLContext* share = viewer && viewer->HasRenderingContext()
                                    ? viewer->context()
                                    : QOpenGLContext::globalShareContext();
        FPictureRenderer =
            share ? TGLOffscreenRenderer::ForShareGroup(*share) : std::make_shared<TGLOffscreenRenderer>();
    }
    return *FPictureRenderer;
}

void TCAD_Document::PreparePictures(QSize Tile, int Samples)
{
    if (Tile.isEmpty())
        return;
    PictureRenderer().Prepare(Tile.width(), Tile.height(), Samples);
    // A small picture of the drawing in the framebuffer made: the driver makes the programs of the
    // drawing's states for the renderer's context, once.
    RenderTiles(QSize(16, 16), 1, 1, 1.0, Samples);
}

int TCAD_Document::PictureSizeLimit()
{
    return PictureRenderer().MaxSize();
}

int TCAD_Document::PictureFramebuffers() const
{
    return FPictureRenderer ? FPictureRenderer->FramebuffersMade() : 0;
}

void TCAD_Document::DrawMetafile(QPicture& AMetafile, double Korrekturfaktor)
{
    const QRect target(0, 0, AMetafile.boundingRect().width(), AMetafile.boundingRect().height());
    if (target.isEmpty())
        return;
    const QImage image = RenderPicture(target.width(), target.height(), Korrekturfaktor);
    DrawIntoMetafile(AMetafile, image, target);
}

void TCAD_Document::DrawMetafile(TMetafilePrint& metaarray, double Korrekturfaktor)
{
    if (metaarray.mfiles.empty() || metaarray.mcols == 0 || metaarray.mrows == 0)
        return;
    const QRect first = metaarray.mfiles.front().boundingRect();
    if (first.width() <= 0 || first.height() <= 0)
        return;
    const std::vector<QImage> tiles =
        RenderTiles(first.size(), metaarray.mcols, metaarray.mrows, Korrekturfaktor);
    // Row by row; metafiles beyond the grid have no part of the picture and stay as they are.
    const std::size_t count = std::min(metaarray.mfiles.size(), tiles.size());
    for (std::size_t i = 0; i < count; ++i)
        DrawIntoMetafile(metaarray.mfiles[i], tiles[i], QRect(QPoint(0, 0), first.size()));
}

void TCAD_Document::DrawBitmap2(QImage& aBitmap, double aZoomFactor)
{
    if (aBitmap.isNull())
        return;
    const QImage image = RenderPicture(aBitmap.width(), aBitmap.height(), aZoomFactor);
    aBitmap = image.convertToFormat(aBitmap.format());
}

void TCAD_Document::DrawBitmap(QImage* ABitmap, int dpi)
{
    TCAD_View* own = CurrentView();
    if (!ABitmap || ABitmap->isNull() || !own)
        return;
    TGLSceneViewer& viewer = *own->ClientAreaGL();
    TGLSceneBuffer& buffer = viewer.Buffer();
    const int savedDPI = buffer.RenderDPI;
    const auto restore = qScopeGuard([&buffer, savedDPI] { buffer.RenderDPI = savedDPI; });
    buffer.RenderDPI = dpi;
    QImage image;
    if (viewer.HasRenderingContext()) {
        image = viewer.RenderToImage(ABitmap->width(), ABitmap->height());
    } else {
        image = PictureRenderer().Render(buffer, ABitmap->width(), ABitmap->height(), Samples(own));
    }
    *ABitmap = image.convertToFormat(ABitmap->format());
}
