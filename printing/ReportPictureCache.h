#pragma once

// The construction view's pictures as one preview page keeps them. The page lives while its tab
// shows, and the drawing cannot change meanwhile (its page is not reachable), so a picture asked for
// again with the same switches, camera up-vector and size is the one drawn before: the PDF, the
// printer and a refreshed preview take the preview's drawings in place of rendering them anew.
// Everything else goes to the view as it comes.

#include "ReportDrawingView.h"

#include <QPicture>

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
    {
        FShown.fill(-1);
    }

    void SetShow(TKonstruktionsSchalter group, bool visible) override;
    void SetUpVector(const QVector3D& up) override;
    void Zoom_Alles() override { FView.Zoom_Alles(); }
    void Draw() override { FView.Draw(); }
    void DrawMetafile(QPicture& metafile, QSize size) override;
    void DrawMetafile(TMetafilePrint& tiles) override;
    int DefaultDrawingLimit() const override { return FView.DefaultDrawingLimit(); }
    void SetDefaultDrawingLimit(int limit) override { FView.SetDefaultDrawingLimit(limit); }

    // Pictures the view drew (a grid of tiles counts once).
    int Rendered() const { return FRendered; }

private:
    static constexpr std::size_t SwitchCount = ksBeschriftungenKreuzschienen + 1;
    // The switches as set through the cache (-1: as the view had it before), the up-vector (none
    // before the first), the size of a picture or tile and the grid (0 × 0 for one picture).
    using TKey = std::tuple<std::array<std::int8_t, SwitchCount>, std::optional<std::array<float, 3>>, int,
                            int, std::uint8_t, std::uint8_t>;
    TKey Key(QSize size, std::uint8_t cols, std::uint8_t rows) const;

    TReportDrawingView& FView;
    std::array<std::int8_t, SwitchCount> FShown;
    std::optional<std::array<float, 3>> FUp;
    std::map<TKey, std::vector<QPicture>> FPictures;
    int FRendered = 0;
};
