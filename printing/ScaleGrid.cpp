/*
 * Turns a building's length and width into page counts and the page borders on a picture; a limit
 * of zero or less gives an empty grid.
 */
#include "ScaleGrid.h"

#include <cmath>

namespace ScaleGrid {

TScaleGrid Compute(double length, double width, int limit, int pictureWidth, int pictureHeight)
{
    TScaleGrid grid;
    if (limit <= 0)
        return grid;
    // A started page counts as a whole one: length 2500 at limit 1000 gives ceil(2.5) = 3.
    grid.Columns = std::max(0, int(std::ceil(length / limit)));
    grid.Rows = std::max(0, int(std::ceil(width / limit)));
    if (grid.Columns > 0) {
        const int w = pictureWidth / grid.Columns;
        for (int i = 0; i < grid.Columns; ++i)
            grid.Lines.append(QLineF(i * w, 0, i * w, pictureHeight));
    }
    if (grid.Rows > 0) {
        const int h = pictureHeight / grid.Rows;
        for (int j = 0; j < grid.Rows; ++j)
            grid.Lines.append(QLineF(0, j * h, pictureWidth, j * h));
    }
    return grid;
}

QString PageCountText(int pages)
{
    return QStringLiteral("%1 Seite(n) Ausdruck pro Zeichnung").arg(pages);
}

} // namespace ScaleGrid
