#include "ReportPictureCache.h"

void TReportPictureCache::SetShow(TKonstruktionsSchalter group, bool visible)
{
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

TReportPictureCache::TKey TReportPictureCache::Key(QSize size, std::uint8_t cols, std::uint8_t rows) const
{
    return {FView.DisplayState(), FUp, size.width(), size.height(), cols, rows};
}

void TReportPictureCache::DrawMetafile(QPicture& metafile, QSize size)
{
    const TKey key = Key(size, 0, 0);
    if (const auto found = FPictures.find(key); found != FPictures.end()) {
        metafile = found->second.front();
        return;
    }
    FView.DrawMetafile(metafile, size);
    ++FRendered;
    FPictures[key] = {metafile};
}

void TReportPictureCache::DrawMetafile(TMetafilePrint& tiles)
{
    if (tiles.mfiles.empty()) {
        FView.DrawMetafile(tiles);
        return;
    }
    const TKey key = Key(tiles.mfiles.front().boundingRect().size(), tiles.mcols, tiles.mrows);
    if (const auto found = FPictures.find(key);
        found != FPictures.end() && found->second.size() == tiles.mfiles.size()) {
        tiles.mfiles = found->second;
        return;
    }
    FView.DrawMetafile(tiles);
    ++FRendered;
    FPictures[key] = tiles.mfiles;
}
