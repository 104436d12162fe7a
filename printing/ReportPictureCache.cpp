/*
 * Passes drawing calls on to the view and keeps each result under a key of display state,
 * up-vector, size and grid. SetShow and SetUpVector must therefore run before the picture they
 * affect is requested. RestoreSwitches later undoes the switch changes without dropping any
 * picture.
 */
#include "ReportPictureCache.h"

void TReportPictureCache::SetShow(TKonstruktionsSchalter group, bool visible)
{
    // try_emplace keeps the first entry, so later changes do not overwrite the state found; it
    // must run before the view is switched.
    FFound.try_emplace(group, FView.IsShown(group));
    FView.SetShow(group, visible);
}

void TReportPictureCache::RestoreSwitches()
{
    for (const auto& [group, visible] : FFound)
        if (FView.IsShown(group) != visible)
            FView.SetShow(group, visible);
}

void TReportPictureCache::SetUpVector(const QVector3D& up)
{
    FUp = std::array<float, 3>{up.x(), up.y(), up.z()};
    FView.SetUpVector(up);
}

TReportPictureCache::TKey TReportPictureCache::Key(QSize size, int cols, int rows) const
{
    return {FView.DisplayState(), FUp, size.width(), size.height(), cols, rows};
}

QImage TReportPictureCache::DrawPicture(QSize size)
{
    // Grid 0 × 0 keeps a single picture apart from a 1 × 1 grid of the same size.
    const TKey key = Key(size, 0, 0);
    if (const auto found = FPictures.find(key); found != FPictures.end())
        return found->second.front();
    QImage picture = FView.DrawPicture(size);
    ++FRendered;
    FPictures[key] = {picture};
    return picture;
}

std::vector<QImage> TReportPictureCache::DrawTiles(QSize tile, int cols, int rows)
{
    const TKey key = Key(tile, cols, rows);
    if (const auto found = FPictures.find(key); found != FPictures.end())
        return found->second;
    std::vector<QImage> tiles = FView.DrawTiles(tile, cols, rows);
    ++FRendered;
    FPictures[key] = tiles;
    return tiles;
}
