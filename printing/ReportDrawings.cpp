/*
 * Renders the plans of the report from the construction view into pictures. Each plan sets the
 * display switches it needs and has the view zoomed to the whole drawing;
 * RenderDocumentToMetafiles then chooses between one picture and a grid of tiles by the view's
 * drawing limit, while the A0 plan is one picture whatever the limit. The view is shared state:
 * the up-vector is put back after a drawing, but the switches stay as the plan leaves them, and
 * the next plan starts from there.
 */
#include "ReportDrawings.h"

#include <algorithm>
#include <cmath>
#include <optional>

const char* KonstruktionsSchalterName(TKonstruktionsSchalter group)
{
    // Indexed by the enum value without a check, so the order and number of names must follow
    // TKonstruktionsSchalter.
    static const char* const names[] = {"ShowModule",
                                        "ShowHakenMassketten",
                                        "ShowRailMaszketten",
                                        "ShowXRailMaszketten",
                                        "ShowXStones",
                                        "ShowDachbereiche",
                                        "ShowHakenMarkierung",
                                        "ShowHalter",
                                        "ShowVerbinder",
                                        "ShowRails",
                                        "ShowXRails",
                                        "ShowBeschriftungen",
                                        "ShowBeschriftungenKreuzschienen"};
    return names[group];
}

namespace Print_ReportModul {

namespace {

const QVector3D NormalUp(0, 1, 0);
const QVector3D RotatedUp(1, 0, 0);

// Pictures are drawn at twice the image's screen size (192 ppi): the printer and the PDF take them as
// they are, the screen halves them.
QSize MetafileSize(QSizeF imageMM)
{
    // The rounded screen size is doubled, so a picture has exactly two pixels per screen pixel:
    // 100 mm is 378 on the screen and 756 here.
    const QSize screen = ScreenPixels(imageMM);
    return {2 * screen.width(), 2 * screen.height()};
}

// Pages of that length at the limit; a grid holds at most 255 of them per direction.
std::uint8_t Pages(double length, double limit)
{
    // 25000 at a limit of 10000 gives 3 pages; a length of 0 still gives one, and the upper bound
    // keeps the value within the byte.
    return std::uint8_t(std::clamp(std::ceil(length / limit), 1.0, 255.0));
}

using TSwitches = std::initializer_list<std::pair<TKonstruktionsSchalter, bool>>;

void Show(TReportDrawingView& view, TSwitches switches)
{
    for (const auto& [group, visible] : switches)
        view.SetShow(group, visible);
}

// A drawing of the application section: its switches, zoomed to everything before and after; the
// labels it showed are hidden again.
void DrawApplication(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L, double B,
                     TSwitches switches, std::optional<TKonstruktionsSchalter> labels)
{
    Show(view, switches);
    view.Zoom_Alles();
    RenderDocumentToMetafiles(view, array, imageMM, L, B);
    if (labels)
        view.SetShow(*labels, false);
    view.Zoom_Alles();
}

} // namespace

QSize ScreenPixels(QSizeF mm)
{
    constexpr double pixelsPerMM = 96.0 / 25.4;
    return {int(std::lround(mm.width() * pixelsPerMM)), int(std::lround(mm.height() * pixelsPerMM))};
}

QSize LargestDrawingTile()
{
    // Width and height are maximised separately, so the result can be larger than either picture:
    // 800 by 300 and 600 by 500 give 800 by 500.
    return MetafileSize(RoofPlanImageMM).expandedTo(MetafileSize(ApplicationImageMM));
}

void RenderDocumentToMetafiles(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                               double B)
{
    array.clear();
    view.Draw();
    // The longer side runs up the picture: when L is longer than B the view is turned, and columns
    // and rows swap their lengths.
    const bool upright = B >= L;
    view.SetUpVector(upright ? NormalUp : RotatedUp);
    const double D = view.DefaultDrawingLimit();
    const QSize size = MetafileSize(imageMM);
    // A limit that is no length cannot divide the drawing: it is drawn whole.
    if (D <= 0.0 || (D >= L && D >= B)) {
        array.push_back(view.DrawPicture(size));
    } else {
        // With L 30000, B 12000 and a limit of 10000 the turned drawing has 2 columns and 3 rows,
        // and its tiles 0 to 5 end up as 4, 5, 2, 3, 0, 1.
        const int cols = Pages(upright ? L : B, D);
        const int rows = Pages(upright ? B : L, D);
        std::vector<QImage> tiles = view.DrawTiles(size, cols, rows);
        // An unexpected number of tiles is passed on in the order it came, as the reordering could
        // index past the end.
        if (upright || tiles.size() != size_t(cols * rows)) {
            array = std::move(tiles);
        } else {
            // The rotated drawing reads from the top of the building: last row first.
            for (int row = rows - 1; row >= 0; --row)
                for (int column = 0; column < cols; ++column)
                    array.push_back(std::move(tiles[size_t(row * cols + column)]));
        }
    }
    view.SetUpVector(NormalUp);
}

void DrawRoofPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L, double B)
{
    view.Zoom_Alles();
    Show(view, {{ksModule, true},
                {ksHakenMassketten, false},
                {ksRailMaszketten, false},
                {ksXRailMaszketten, false},
                {ksXStones, false}});
    RenderDocumentToMetafiles(view, array, imageMM, L, B);
    // This is a fixed end state, not the one found on entry; ksHakenMassketten and ksXStones stay
    // off.
    Show(view, {{ksModule, false}, {ksRailMaszketten, true}, {ksXRailMaszketten, true}});
    view.Zoom_Alles();
}

void DrawFastenerPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                      double B)
{
    // No label group is shown, so DrawApplication has none to hide. The three application plans do
    // not set ksModule, which stays as it was: off after DrawRoofPlan.
    DrawApplication(view, array, imageMM, L, B,
                    {{ksDachbereiche, true},
                     {ksHakenMarkierung, true},
                     {ksHakenMassketten, true},
                     {ksVerbinder, false},
                     {ksHalter, false},
                     {ksRails, false},
                     {ksRailMaszketten, false},
                     {ksXRails, false},
                     {ksXRailMaszketten, false},
                     {ksXStones, false}},
                    std::nullopt);
}

void DrawRailPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L, double B)
{
    // DrawApplication hides ksBeschriftungen again, since the other two application plans do not
    // set it and would draw it too.
    DrawApplication(view, array, imageMM, L, B,
                    {{ksDachbereiche, false},
                     {ksHakenMarkierung, false},
                     {ksHakenMassketten, false},
                     {ksVerbinder, true},
                     {ksBeschriftungen, true},
                     {ksHalter, false},
                     {ksRails, true},
                     {ksRailMaszketten, true},
                     {ksXRails, false},
                     {ksXRailMaszketten, false},
                     {ksXStones, false}},
                    ksBeschriftungen);
}

void DrawCrossRailPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                       double B)
{
    // ksHalter is not set here and stays as the drawing before left it; the fastener and rail
    // plans both leave it off.
    DrawApplication(view, array, imageMM, L, B,
                    {{ksDachbereiche, false},
                     {ksHakenMarkierung, false},
                     {ksHakenMassketten, false},
                     {ksVerbinder, true},
                     {ksBeschriftungenKreuzschienen, true},
                     {ksRails, false},
                     {ksRailMaszketten, false},
                     {ksXRails, true},
                     {ksXRailMaszketten, true},
                     {ksXStones, false}},
                    ksBeschriftungenKreuzschienen);
}

QImage DrawA0Plan(TReportDrawingView& view, QSizeF imageMM, double L, double B)
{
    // Turned by the same rule as in RenderDocumentToMetafiles, but before the zoom, as this plan
    // goes straight to DrawPicture.
    view.SetUpVector(B >= L ? NormalUp : RotatedUp);
    view.Zoom_Alles();
    Show(view, {{ksModule, true},
                {ksHakenMassketten, false},
                {ksRailMaszketten, false},
                {ksXRailMaszketten, false},
                {ksXStones, false}});
    QImage picture = view.DrawPicture(MetafileSize(imageMM));
    view.SetUpVector(NormalUp);
    Show(view, {{ksModule, false}, {ksRailMaszketten, true}, {ksXRailMaszketten, true}});
    view.Zoom_Alles();
    return picture;
}

} // namespace Print_ReportModul
