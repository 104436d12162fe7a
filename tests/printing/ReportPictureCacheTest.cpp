// The drawings one preview page keeps: asked for again as they were, they come from the cache; a
// switch (set through the cache or by the view itself), the up-vector, the size or the grid that
// differs renders anew.
#include "ReportPictureCache.h"
#include "RecordingDrawingView.h"
#include "ReportDrawings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Print_ReportModul;

namespace {

int Drawn(const TRecordingDrawingView& view)
{
    int drawn = 0;
    for (const QString& line : view.Log)
        drawn += line.startsWith(QStringLiteral("Metafile")) || line.startsWith(QStringLiteral("Tiles"));
    return drawn;
}

} // namespace

// The report renders its drawings for the preview; the PDF and the printer after it render none,
// though the view came with switches of its own that the drawings leave alone or change for the
// next (the rail plan hides the fastener markers the roof plan showed): after each report the view
// has its own switches back.
TEST(ReportPictureCacheTest, TheReportsDrawingsRenderOnceForTheScreenAndTheFiles)
{
    TRecordingDrawingView view;
    view.Limit = 10000;
    // As the construction page leaves them for printing.
    for (const TKonstruktionsSchalter group : {ksVerbinder, ksRails, ksXRails, ksHakenMarkierung})
        view.Shown[group] = true;
    TReportPictureCache cache(view);
    // The sequence of a report: roof plan, fastener and rail plans, three times.
    std::vector<std::vector<QImage>> rounds[3] = {std::vector<std::vector<QImage>>(3),
                                                  std::vector<std::vector<QImage>>(3),
                                                  std::vector<std::vector<QImage>>(3)};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<QImage>>& pictures = rounds[round];
        DrawRoofPlan(cache, pictures[0], QSizeF(164.3, 200), 23000, 9000);
        DrawFastenerPlan(cache, pictures[1], QSizeF(164.3, 200), 23000, 9000);
        DrawRailPlan(cache, pictures[2], QSizeF(164.3, 200), 23000, 9000);
        EXPECT_FALSE(view.IsShown(ksHakenMarkierung)) << round;
        cache.RestoreSwitches();
        EXPECT_EQ(cache.Rendered(), 3) << round;
        EXPECT_EQ(Drawn(view), cache.Rendered()) << round;
        for (const TKonstruktionsSchalter group : {ksVerbinder, ksRails, ksXRails, ksHakenMarkierung})
            EXPECT_TRUE(view.IsShown(group)) << round << " " << KonstruktionsSchalterName(group);
        EXPECT_FALSE(view.IsShown(ksModule)) << round;
    }
    for (std::size_t drawing = 0; drawing < 3; ++drawing) {
        ASSERT_EQ(rounds[0][drawing].size(), 3u) << drawing;
        for (int round = 1; round < 3; ++round) {
            ASSERT_EQ(rounds[round][drawing].size(), rounds[0][drawing].size()) << drawing;
            for (std::size_t tile = 0; tile < rounds[0][drawing].size(); ++tile)
                // The very images: what the report converted from them it converts no more.
                EXPECT_EQ(rounds[round][drawing][tile].cacheKey(), rounds[0][drawing][tile].cacheKey())
                    << round << ":" << drawing << "/" << tile;
        }
    }
}

TEST(ReportPictureCacheTest, WhatTheDrawingDependsOnRendersAnew)
{
    const struct
    {
        const char* change;
        std::function<void(TRecordingDrawingView&, TReportPictureCache&)> draw;
        bool renders;
    } cases[] = {
        {"nothing", [](TRecordingDrawingView&, TReportPictureCache& c) { c.DrawPicture(QSize(200, 100)); },
         false},
        {"a switch",
         [](TRecordingDrawingView&, TReportPictureCache& c) {
             c.SetShow(ksRails, true);
             c.DrawPicture(QSize(200, 100));
         },
         true},
        {"the same switch again",
         [](TRecordingDrawingView&, TReportPictureCache& c) {
             c.SetShow(ksModule, true);
             c.DrawPicture(QSize(200, 100));
         },
         false},
        {"a group the view shows of its own",
         [](TRecordingDrawingView& v, TReportPictureCache& c) {
             v.Shown[ksXStones] = true;
             c.DrawPicture(QSize(200, 100));
         },
         true},
        {"the up-vector",
         [](TRecordingDrawingView&, TReportPictureCache& c) {
             c.SetUpVector({1, 0, 0});
             c.DrawPicture(QSize(200, 100));
         },
         true},
        {"the size", [](TRecordingDrawingView&, TReportPictureCache& c) { c.DrawPicture(QSize(201, 100)); },
         true},
        {"a grid of that size",
         [](TRecordingDrawingView&, TReportPictureCache& c) { c.DrawTiles(QSize(200, 100), 2, 1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TRecordingDrawingView view;
        TReportPictureCache cache(view);
        cache.SetShow(ksModule, true);
        cache.SetUpVector({0, 1, 0});
        cache.DrawPicture(QSize(200, 100));
        c.draw(view, cache);
        EXPECT_EQ(cache.Rendered(), c.renders ? 2 : 1);
        EXPECT_EQ(Drawn(view), cache.Rendered());
    }
}
