// Viewers kept from views that went, taken by the next views of their samples, as the planner's
// window rebuilds its building views for each project. Its own program: the contexts share one group
// only where that is set before the application is made, as the planner's program does.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADView.h"
#include "GLKeptViewers.h"
#include "GLSceneViewer.h"
#include "GLTestViewer.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

const bool SharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A document with a few lines in a view of its own host, as a page holds its building view.
struct TShownDrawing
{
    // Kept is the anti-aliasing the view asks for through UseKeptViewer; without it the own viewer
    // takes Own's.
    TShownDrawing(std::optional<TGLAntiAliasing> Kept, TGLAntiAliasing Own = aa4xHQ)
    {
        host->resize(320, 240);
        document->Initialize(host.get());
        document->New(true);
        for (int i = 0; i < 5; ++i)
            document->GetCurrentConstruction()->GetEntities()->AddLine(
                1, 1.0, 0, AxisZ3D, 0.0, {10.0 * i, 0, 0}, {50.0, 10.0 * i + 5, 0});
        if (Kept)
            View().UseKeptViewer(*Kept);
        else
            View().ClientAreaGL()->SetAntiAliasing(Own);
    }
    ~TShownDrawing()
    {
        document.reset();
        host.reset();
    }

    TCAD_View& View() const { return *document->CurrentView(); }
    TGLSceneViewer& Viewer() const { return *View().ClientAreaGL(); }
    // Shown until the view has drawn a frame of the whole drawing; the frame.
    QImage Show()
    {
        host->show();
        FramesAsShown = Viewer().FramesPainted();
        ViewportAsShown = Viewer().Buffer().Viewport();
        WaitForRenderingContext(Viewer());
        View().Zoom_Alles(nullptr);
        const int before = Viewer().FramesPainted();
        View().Invalidate();
        EXPECT_TRUE(WaitFor([&] { return Viewer().FramesPainted() > before; }, 10000));
        return Viewer().grabFramebuffer();
    }

    // What the viewer had drawn, and its viewport, as the host's show() came back: what the view
    // does next with it (fit, conversions) reads them.
    int FramesAsShown = -1;
    GLProjection::TViewport ViewportAsShown;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::unique_ptr<TCAD_Document> document = std::make_unique<TCAD_Document>();
};

QImage WhiteImage(QSize Size)
{
    QImage white(Size, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

} // namespace

// A view shown on the screen leaves its viewer, with its context, to the next view that asks for
// its samples; that view draws the same pixels a new viewer draws, nothing of what the last view set
// carried over. Views of other samples, and views that do not ask, make viewers of their own.
TEST(KeptViewers, TheNextViewOfTheSameSamplesDrawsWithTheViewerTheLastOneLeft)
{
    ASSERT_TRUE(SharedContexts);
    ASSERT_EQ(GLKeptViewers::Count(), 0);
    const TGLSceneViewer* kept = nullptr;
    const QOpenGLContext* context = nullptr;
    {
        TShownDrawing first(aa4xHQ);
        first.View().SetClientAreaColor(Qt::red);
        first.Show();
        ASSERT_TRUE(first.Viewer().HasRenderingContext());
        kept = &first.Viewer();
        context = first.Viewer().context();
    }
    EXPECT_EQ(GLKeptViewers::Count(), 1);

    QImage fresh;
    std::pair<int, GLProjection::TViewport> asShown;
    {
        TShownDrawing others(aa2x);
        EXPECT_NE(&others.Viewer(), kept) << "a viewer of other samples";
        TShownDrawing asksNot(std::nullopt);
        EXPECT_NE(&asksNot.Viewer(), kept);
        fresh = asksNot.Show();
        asShown = {asksNot.FramesAsShown, asksNot.ViewportAsShown};
        EXPECT_GE(asShown.first, 1);
        EXPECT_NE(asksNot.Viewer().context(), context);
        EXPECT_EQ(GLKeptViewers::Count(), 1);
        others.Show();
    }
    // The view of other samples asked to keep its viewer as well; the one that did not ask did not.
    EXPECT_EQ(GLKeptViewers::Count(), 2);

    TShownDrawing next(aa4xHQ);
    ASSERT_EQ(&next.Viewer(), kept);
    EXPECT_EQ(GLKeptViewers::Count(), 1);
    EXPECT_EQ(next.Viewer().FramesPainted(), 0);
    EXPECT_EQ(next.Viewer().Buffer().Camera, &next.View().ClientAreaCamera());
    EXPECT_EQ(next.Viewer().parentWidget(), &next.View());
    const QImage drawn = next.Show();
    // As it shows it draws its first frame at its size, as a new viewer does.
    EXPECT_EQ(next.FramesAsShown, asShown.first);
    EXPECT_EQ(next.ViewportAsShown.width, asShown.second.width);
    EXPECT_EQ(next.ViewportAsShown.height, asShown.second.height);
    EXPECT_EQ(next.Viewer().context(), context) << "the kept viewer's context serves on";
    ASSERT_FALSE(fresh.isNull());
    EXPECT_NE(fresh.convertToFormat(QImage::Format_RGB32), WhiteImage(fresh.size())) << "the lines are drawn";
    EXPECT_EQ(GLTestViewer::PixelAt(drawn, 2, 2), QColor(Qt::white));
    EXPECT_TRUE(drawn == fresh) << "a kept viewer draws what a new one does";
}

// The store keeps no more than its bound; a viewer beyond it goes with its view.
TEST(KeptViewers, NoMoreThanTheBoundAreKept)
{
    std::vector<std::unique_ptr<TShownDrawing>> views;
    // Views of their own samples: none kept before serves them.
    for (int i = 0; i < GLKeptViewers::MostKept + 1; ++i) {
        views.push_back(std::make_unique<TShownDrawing>(aaNone));
        views.back()->Show();
    }
    views.clear();
    EXPECT_EQ(GLKeptViewers::Count(), GLKeptViewers::MostKept);
}
