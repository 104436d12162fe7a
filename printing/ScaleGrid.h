#pragma once

// The page grid of the drawing-scale dialog: how many drawing pages of `limit` millimetres the
// building takes in each direction, and where their borders fall on a picture of W × H pixels.

#include <QLineF>
#include <QString>
#include <QVector>

struct TScaleGrid
{
    int Columns = 0;
    int Rows = 0;
    QVector<QLineF> Lines; // frame not included
    int Pages() const { return Columns * Rows; }
};

namespace ScaleGrid {

// A length of 0 has no pages in its direction and draws no lines of it.
TScaleGrid Compute(double length, double width, int limit, int pictureWidth, int pictureHeight);
// "%d Seite(n) Ausdruck pro Zeichnung".
QString PageCountText(int pages);

} // namespace ScaleGrid
