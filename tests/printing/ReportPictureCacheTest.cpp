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

// The switches a drawing leaves alone are unknown to the cache until a drawing has set them: the
// second generation renders again the drawings that ran on unknown switches in the first (the roof
// and fastener plans), and from then on every drawing comes from the cache.
TEST(ReportPictureCacheTest, TheReportsDrawingsComeFromTheCacheOnceTheSwitchesAreKnown)
{
    TRecordingDrawingView view;
    view.Limit = 10000;
    TReportPictureCache cache(view);
    // The sequence of a report: roof plan, fastener and rail plans, three times.
    std::vector<std::vector<QPicture>> rounds[3] = {std::vector<std::vector<QPicture>>(3),
                                                    std::vector<std::vector<QPicture>>(3),
                                                    std::vector<std::vector<QPicture>>(3)};
    const int rendered[3] = {3, 5, 5};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<QPicture>>& pictures = rounds[round];
        DrawRoofPlan(cache, pictures[0], QSizeF(164.3, 200), 23000, 9000);
        DrawFastenerPlan(cache, pictures[1], QSizeF(164.3, 200), 23000, 9000);
        DrawRailPlan(cache, pictures[2], QSizeF(164.3, 200), 23000, 9000);
        EXPECT_EQ(cache.Rendered(), rendered[round]) << round;
        EXPECT_EQ(Drawn(view), cache.Rendered()) << round;
    }
    for (std::size_t drawing = 0; drawing < 3; ++drawing) {
        ASSERT_EQ(rounds[2][drawing].size(), 3u) << drawing;
        ASSERT_EQ(rounds[1][drawing].size(), rounds[2][drawing].size()) << drawing;
        for (std::size_t tile = 0; tile < rounds[2][drawing].size(); ++tile)
            EXPECT_EQ(Bytes(rounds[2][drawing][tile]), Bytes(rounds[1][drawing][tile]))
                << drawing << "/" << tile;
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
