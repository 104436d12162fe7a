#pragma once

// Pictures of a document for reports and exports. A metafile is a QPicture whose bounding
// rectangle the caller sets to the wanted size in pixels (NewMetafile); the document draws its
// current view into it as one image, which the report layer replays with QPainter. Bitmaps are
// 32-bit QImages.

#include <QPicture>

#include <cstdint>
#include <vector>

// A picture cut into tiles: one metafile per tile, row by row, all of the first one's size.
struct TMetafilePrint
{
    std::vector<QPicture> mfiles;
    std::uint8_t mcols = 0;
    std::uint8_t mrows = 0;
};

namespace CADPicture {
// An empty metafile of Width × Height pixels, ready for the document's DrawMetafile.
QPicture NewMetafile(int Width, int Height);
// Tiles of Width × Height pixels each, Cols per row.
TMetafilePrint NewMetafilePrint(int Width, int Height, std::uint8_t Cols, std::uint8_t Rows);
// The wall time every document of the process spent drawing pictures' tiles, in seconds: the
// benchmarks tell that share of a preview by it.
double PictureSeconds();
} // namespace CADPicture
