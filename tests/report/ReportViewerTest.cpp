// The viewer's decisions (zoom, navigation, status, busy) without a window, and a few smoke tests of
// the widget on the offscreen platform.
#include "ReportViewer.h"
#include "ReportTestReport.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(ReportViewerState, CalculatedZoomOfEachSetting)
{
    struct Case
    {
        TReportZoomSetting setting;
        int percent;
        QSizeF viewport;
        int zoom;
    };
    // A4 at 96 dpi is 793.7 × 1122.5 pixels at 100 %; the page keeps a 10 px gap on each side.
    const Case cases[] = {
        {zsWholePage, 0, QSizeF(820, 1142.5), 100}, {zsWholePage, 0, QSizeF(2000, 581.2), 50},
        {zsPageWidth, 0, QSizeF(1607.4, 300), 200}, {zsPercentage, 75, QSizeF(100, 100), 75},
        {zsPercentage, 5, QSizeF(100, 100), 10},
    };
    // For the whole page the smaller of both ratios counts: (1142.5 - 20) / 1122.5 = 1 against
    // 1.008 in width. The second case gives 561.2 / 1122.5 = 0.49996 and is rounded to 50. The
    // page width ignores the height, and 5 % is raised to 10.
    for (const Case& c : cases) {
        ReportViewerState state;
        state.SetDocument(3, QSizeF(210, 297));
        state.SetViewport(c.viewport, 96.0);
        if (c.setting == zsPercentage)
            state.SetZoomPercentage(c.percent);
        else
            state.SetZoomSetting(c.setting);
        EXPECT_EQ(state.CalculatedZoom(), c.zoom) << int(c.setting) << " " << c.percent;
    }
}

TEST(ReportViewerState, NavigationReportsStatusAndStaysInRange)
{
    ReportViewerState state;
    state.StatusFormat = QStringLiteral("Seite %1 von %2");
    QStringList statuses;
    state.OnStatusChange = [&](const QString& status) { statuses << status; };
    // Setting the document reports page 1 by itself, so the format and the hook have to be in
    // place before. The moves that are refused below add no status, which leaves four.
    state.SetDocument(3, QSizeF(210, 297));
    EXPECT_FALSE(state.PriorPage());
    EXPECT_TRUE(state.NextPage());
    EXPECT_TRUE(state.LastPage());
    EXPECT_FALSE(state.NextPage());
    EXPECT_FALSE(state.GotoPage(4));
    EXPECT_TRUE(state.FirstPage());
    const QStringList expected{QStringLiteral("Seite 1 von 3"), QStringLiteral("Seite 2 von 3"),
                               QStringLiteral("Seite 3 von 3"), QStringLiteral("Seite 1 von 3")};
    EXPECT_EQ(statuses, expected);
}

TEST(ReportViewer, PreviewIsBusyWhileGeneratingAndShowsEveryPage)
{
    TableReport fixture;
    ReportViewer viewer;
    viewer.resize(600, 800);
    std::vector<bool> busy;
    // Set before Preview, since the calls of both hooks are expected while it runs.
    viewer.State().OnBusyChange = [&](bool value) { busy.push_back(value); };
    QString status;
    viewer.State().StatusFormat = QStringLiteral("Seite %1 von %2");
    viewer.State().OnStatusChange = [&](const QString& text) { status = text; };
    viewer.Preview(fixture.report);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(status, QStringLiteral("Seite 1 von 3"));
    ASSERT_EQ(viewer.Document().Pages.size(), 3u);
    ASSERT_TRUE(viewer.State().NextPage());
    EXPECT_EQ(status, QStringLiteral("Seite 2 von 3"));
    EXPECT_TRUE(viewer.Document().Pages[1].HasText(QStringLiteral("Seite 2 von 3")));
    // The page is drawn: white paper with dark text on it.
    const QImage shot = viewer.grab().toImage();
    // Every second pixel in both directions is looked at; 50 dark ones are enough to show that
    // text was drawn, whatever the zoom and the font.
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 50);
    // 20 pixels down is past the gap of 10 around the page and still in its empty top margin, so
    // it must be pure white.
    EXPECT_EQ(qGray(shot.pixel(shot.width() / 2, 20)), 255);
}
