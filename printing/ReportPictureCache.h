#pragma once

// The construction view's pictures as one preview page keeps them. The page lives while its tab
// shows, and the drawing cannot change meanwhile (its page is not reachable), so a picture asked for
// again under the same display state of the view, camera up-vector and size is the one drawn before:
// the PDF, the printer and a refreshed preview take the preview's drawings in place of rendering
// them anew. The state is the view's own, asked as each picture is drawn, so a switch the drawings
// leave alone counts as the view has it. Everything else goes to the view as it comes.

#include "ReportDrawingView.h"

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class TReportPictureCache final : public TReportDrawingView
{
public:
    explicit TReportPictureCache(TReportDrawingView& View)
        : FView(View)
    {}

    // The first change of a switch notes how the view had it.
    void SetShow(TKonstruktionsSchalter group, bool visible) override;
    bool IsShown(TKonstruktionsSchalter group) const override { return FView.IsShown(group); }
    std::vector<bool> DisplayState() const override { return FView.DisplayState(); }
    void SetUpVector(const QVector3D& up) override;
    void Zoom_Alles() override { FView.Zoom_Alles(); }
    void Draw() override { FView.Draw(); }
    QImage DrawPicture(QSize size) override;
    std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override;
    QImage DrawPreview(QSize size) override { return FView.DrawPreview(size); }
    int DefaultDrawingLimit() const override { return FView.DefaultDrawingLimit(); }
    void SetDefaultDrawingLimit(int limit) override { FView.SetDefaultDrawingLimit(limit); }

    // Gives the view back the switches it had before the drawings changed them. Called after each
    // report: the roof plan leaves the fastener markers as it finds them, and the rail plan at the
    // end hides them, so without this the PDF after the preview would draw another roof plan than
    // the preview shows. Each report starts where the first did and takes the preview's pictures;
    // the construction page gets its own switches back.
    void RestoreSwitches();
    // Pictures the view drew (a grid of tiles counts once).
    int Rendered() const { return FRendered; }

private:
    // The view's display state, the up-vector (none before the first), the size of a picture or tile
    // and the grid (0 × 0 for one picture).
    using TKey = std::tuple<std::vector<bool>, std::optional<std::array<float, 3>>, int, int, int, int>;
    TKey Key(QSize size, int cols, int rows) const;

    TReportDrawingView& FView;
    std::map<TKonstruktionsSchalter, bool> FFound;
    std::optional<std::array<float, 3>> FUp;
    std::map<TKey, std::vector<QImage>> FPictures;
    int FRendered = 0;
};
