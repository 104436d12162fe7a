// The drawings one preview page keeps: asked for again as they were, they come from the cache; a
// switch, the up-vector, the size or the grid that differs renders anew.
#include "ReportPictureCache.h"
#include "RecordingDrawingView.h"
#include "ReportDrawings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Print_ReportModul;

namespace {

QByteArray Bytes(const QPicture& picture)
{
    return QByteArray(picture.data(), int(picture.size()));
}

int Drawn(const TRecordingDrawingView& view)
{
    int drawn = 0;
    for (const QString& line : view.Log)
        drawn += line.startsWith(QStringLiteral("Metafile")) || line.startsWith(QStringLiteral("Tiles"));
    return drawn;
}

} // namespace

TEST(ReportPictureCacheTest, TheReportsDrawingsRenderOnceForTheScreenAndTheFile)
{
    TRecordingDrawingView view;
    view.Limit = 10000;
    TReportPictureCache cache(view);
    // The sequence of a report: roof plan, fastener and rail plans, twice (the preview, the PDF).
    std::vector<std::vector<QPicture>> first(3), second(3);
    for (auto* pictures : {&first, &second}) {
        DrawRoofPlan(cache, (*pictures)[0], QSizeF(164.3, 200), 23000, 9000);
        DrawFastenerPlan(cache, (*pictures)[1], QSizeF(164.3, 200), 23000, 9000);
        DrawRailPlan(cache, (*pictures)[2], QSizeF(164.3, 200), 23000, 9000);
    }
    EXPECT_EQ(cache.Rendered(), 3);
    EXPECT_EQ(Drawn(view), 3);
    for (std::size_t drawing = 0; drawing < 3; ++drawing) {
        ASSERT_EQ(first[drawing].size(), 3u) << drawing;
        ASSERT_EQ(second[drawing].size(), first[drawing].size()) << drawing;
        for (std::size_t tile = 0; tile < first[drawing].size(); ++tile)
            EXPECT_EQ(Bytes(second[drawing][tile]), Bytes(first[drawing][tile])) << drawing << "/" << tile;
    }
    // The switches still reach the view, as the drawings leave them.
    EXPECT_FALSE(view.IsShown(ksModule));
    EXPECT_FALSE(view.IsShown(ksBeschriftungen));
}

TEST(ReportPictureCacheTest, WhatTheDrawingDependsOnRendersAnew)
{
    const struct
    {
        const char* change;
        std::function<void(TReportPictureCache&, QPicture&)> draw;
        bool renders;
    } cases[] = {
        {"nothing", [](TReportPictureCache& c, QPicture& p) { c.DrawMetafile(p, QSize(200, 100)); }, false},
        {"a switch",
         [](TReportPictureCache& c, QPicture& p) {
             c.SetShow(ksRails, false);
             c.DrawMetafile(p, QSize(200, 100));
         },
         true},
        {"the same switch again",
         [](TReportPictureCache& c, QPicture& p) {
             c.SetShow(ksModule, true);
             c.DrawMetafile(p, QSize(200, 100));
         },
         false},
        {"the up-vector",
         [](TReportPictureCache& c, QPicture& p) {
             c.SetUpVector({1, 0, 0});
             c.DrawMetafile(p, QSize(200, 100));
         },
         true},
        {"the size", [](TReportPictureCache& c, QPicture& p) { c.DrawMetafile(p, QSize(201, 100)); }, true},
        {"a grid of that size",
         [](TReportPictureCache& c, QPicture&) {
             TMetafilePrint tiles = CADPicture::NewMetafilePrint(200, 100, 2, 1);
             c.DrawMetafile(tiles);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TRecordingDrawingView view;
        TReportPictureCache cache(view);
        cache.SetShow(ksModule, true);
        cache.SetUpVector({0, 1, 0});
        QPicture picture;
        cache.DrawMetafile(picture, QSize(200, 100));
        c.draw(cache, picture);
        EXPECT_EQ(cache.Rendered(), c.renders ? 2 : 1);
        EXPECT_EQ(Drawn(view), cache.Rendered());
    }
}
