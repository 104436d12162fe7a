// The drawings of the report against a recording stand-in of the construction view: tiling,
// rotation, the order of the tiles and the switch sequences of each drawing.
#include "ReportDrawings.h"
#include "RecordingDrawingView.h"

#include <gtest/gtest.h>

using namespace Print_ReportModul;

// Runs the report's drawing functions against TRecordingDrawingView and reads back what they asked
// of it. The recorder logs each call in order, keeps the up vector and the switches as they stood
// while a picture was rendered, and stamps every picture with its tile index. The tests compare
// that record with tables of cases: picture sizes, the split into tiles, the turning of long
// buildings, and the state the view is left in.
TEST(ReportDrawingsTest, ScreenPixelsAt96Dpi)
{
    EXPECT_EQ(ScreenPixels(QSizeF(25.4, 50.8)), QSize(96, 192));
    // Millimetres become pixels as mm / 25.4 * 96, rounded: 164.3 gives 620.98, so 621, and 200
    // gives 755.9, so 756.
    EXPECT_EQ(ScreenPixels(QSizeF(164.3, 200)), QSize(621, 756));
}

TEST(ReportDrawingsTest, TilesByTheDrawingLimit)
{
    const struct
    {
        // A building with L greater than B is turned, so L then runs down the page and sets the
        // number of rows.
        double L, B;
        int limit;
        // The expected log entry: pictures are twice the screen size, 621x756 becoming 1242x1512,
        // and tiles are counted as rows x columns. With a limit of 10000, 23000 by 21000 needs 3
        // rows and 3 columns.
        QString drawn;
        bool rotated;
        // Tile indices in the order the report keeps them. Turning reverses the rows but not the
        // columns within a row, so 3x3 tiles start with 6, 7, 8.
        std::vector<int> order;
    } cases[] = {
        {12000, 9000, 25000, QStringLiteral("Metafile 1242x1512"), true, {0}},
        {9000, 12000, 25000, QStringLiteral("Metafile 1242x1512"), false, {0}},
        // Longer than wide: rotated, one column of two rows, the second row first.
        {30000, 12000, 25000, QStringLiteral("Tiles 2x1 of 1242x1512"), true, {1, 0}},
        {9000, 23000, 10000, QStringLiteral("Tiles 3x1 of 1242x1512"), false, {0, 1, 2}},
        {23000, 21000, 10000, QStringLiteral("Tiles 3x3 of 1242x1512"), true, {6, 7, 8, 3, 4, 5, 0, 1, 2}},
        // A limit that is no length draws the whole building at once.
        {30000, 12000, 0, QStringLiteral("Metafile 1242x1512"), true, {0}},
    };
    for (const auto& c : cases) {
        TRecordingDrawingView view;
        view.Limit = c.limit;
        // Three null pictures are there beforehand to show that old content is replaced. A
        // leftover would read as tile 0 and make the order too long.
        std::vector<QImage> array(3);
        RenderDocumentToMetafiles(view, array, QSizeF(164.3, 200), c.L, c.B);
        EXPECT_TRUE(view.Log.contains(c.drawn)) << view.Log.join(QLatin1Char(' ')).toStdString();
        // The view itself is drawn before any picture is rendered.
        EXPECT_EQ(view.Log.first(), QStringLiteral("Draw"));
        // One entry means a single DrawPicture or DrawTiles call; the assert also guards the index
        // below.
        ASSERT_EQ(view.UpWhileDrawing.size(), 1u);
        EXPECT_EQ(view.UpWhileDrawing[0], c.rotated ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0)) << c.L;
        // The turn holds for the rendering alone, and the upright vector is back afterwards.
        EXPECT_EQ(view.Up, QVector3D(0, 1, 0));
        std::vector<int> order;
        for (const QImage& picture : array)
            order.push_back(view.TileOf(picture));
        EXPECT_EQ(order, c.order) << c.L << " x " << c.B;
    }
}

TEST(ReportDrawingsTest, SwitchSequencesOfTheDrawings)
{
    using Drawing = void (*)(TReportDrawingView&, std::vector<QImage>&, QSizeF, double, double);
    const struct
    {
        Drawing draw;
        // Switches that must be on, then off, while the picture is rendered, followed by those
        // checked once the function has returned.
        std::vector<TKonstruktionsSchalter> shown;
        std::vector<TKonstruktionsSchalter> hidden;
        std::vector<TKonstruktionsSchalter> shownAfter;
        std::vector<TKonstruktionsSchalter> hiddenAfter;
    } cases[] = {
        {DrawRoofPlan,
         {ksModule},
         {ksHakenMassketten, ksRailMaszketten, ksXRailMaszketten, ksXStones},
         {ksRailMaszketten, ksXRailMaszketten},
         {ksModule}},
        {DrawFastenerPlan,
         {ksDachbereiche, ksHakenMarkierung, ksHakenMassketten},
         {ksVerbinder, ksHalter, ksRails, ksRailMaszketten, ksXRails, ksXRailMaszketten, ksXStones},
         {ksDachbereiche},
         {}},
        {DrawRailPlan,
         {ksVerbinder, ksBeschriftungen, ksRails, ksRailMaszketten},
         {ksDachbereiche, ksHakenMarkierung, ksHakenMassketten, ksHalter, ksXRails, ksXRailMaszketten,
          ksXStones},
         {ksRails},
         {ksBeschriftungen}},
        {DrawCrossRailPlan,
         {ksVerbinder, ksBeschriftungenKreuzschienen, ksXRails, ksXRailMaszketten},
         {ksDachbereiche, ksHakenMarkierung, ksHakenMassketten, ksRails, ksRailMaszketten, ksXStones},
         {ksXRails},
         {ksBeschriftungenKreuzschienen}},
    };
    for (const auto& c : cases) {
        // A new recorder knows no switch yet, so a state found later was set by the drawing under
        // test.
        TRecordingDrawingView view;
        std::vector<QImage> array;
        // 8000 by 6000 stays below the recorder's limit of 25000, so each drawing yields one
        // picture.
        c.draw(view, array, QSizeF(164.3, 200), 8000, 6000);
        ASSERT_EQ(view.ShownWhileDrawing.size(), 1u);
        // Lookups with at() throw for a switch that was never set, so a hidden group has to be
        // switched off explicitly, not merely left alone.
        const auto& whileDrawing = view.ShownWhileDrawing[0];
        for (TKonstruktionsSchalter group : c.shown)
            EXPECT_TRUE(whileDrawing.at(group)) << KonstruktionsSchalterName(group);
        for (TKonstruktionsSchalter group : c.hidden)
            EXPECT_FALSE(whileDrawing.at(group)) << KonstruktionsSchalterName(group);
        for (TKonstruktionsSchalter group : c.shownAfter)
            EXPECT_TRUE(view.IsShown(group)) << KonstruktionsSchalterName(group);
        for (TKonstruktionsSchalter group : c.hiddenAfter)
            EXPECT_FALSE(view.IsShown(group)) << KonstruktionsSchalterName(group);
        EXPECT_EQ(array.size(), 1u);
        // Every drawing is zoomed to everything before and after it is rendered.
        EXPECT_EQ(view.Log.last(), QStringLiteral("Zoom"));
        EXPECT_LT(view.Log.indexOf(QStringLiteral("Zoom")), view.Log.indexOf(QStringLiteral("Draw")));
    }
}

TEST(ReportDrawingsTest, A0PlanTurnsALongBuildingAndRestoresTheView)
{
    // The square building marks the boundary: the plan turns when L exceeds B, not when they are
    // equal.
    for (const auto& [L, B, up] : {std::tuple{30000.0, 12000.0, QVector3D(1, 0, 0)},
                                   std::tuple{12000.0, 12000.0, QVector3D(0, 1, 0)}}) {
        TRecordingDrawingView view;
        const QImage plan = DrawA0Plan(view, QSizeF(785, 1143), L, B);
        EXPECT_FALSE(plan.isNull());
        ASSERT_EQ(view.UpWhileDrawing.size(), 1u);
        EXPECT_EQ(view.UpWhileDrawing[0], up);
        EXPECT_TRUE(view.ShownWhileDrawing[0].at(ksModule));
        EXPECT_FALSE(view.ShownWhileDrawing[0].at(ksXStones));
        // 785 x 1143 mm are 2967x4320 screen pixels, doubled to 5934x8640. The 30000 long building
        // is above the recorder's limit of 25000 and still comes as one picture, not as tiles.
        EXPECT_TRUE(view.Log.contains(QStringLiteral("Metafile 5934x8640")));
        EXPECT_EQ(view.Up, QVector3D(0, 1, 0));
        // The modules are shown for the plan only, while both rail dimension chains are on again
        // afterwards.
        EXPECT_FALSE(view.IsShown(ksModule));
        EXPECT_TRUE(view.IsShown(ksRailMaszketten));
        EXPECT_TRUE(view.IsShown(ksXRailMaszketten));
        EXPECT_EQ(view.Log.last(), QStringLiteral("Zoom"));
    }
}
