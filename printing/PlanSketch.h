#pragma once

// A sketch of the building and its module fields seen from above, for the drawing-scale dialog:
// drawn from the model in a few milliseconds, where a picture of the construction view compiles and
// renders the whole geometry of a large roof first.

#include <QImage>
#include <QRectF>
#include <QSize>

#include <vector>

struct TPlanSketch
{
    // The building's length along x and width along y (mm), centred on the origin.
    double Length = 0.0;
    double Width = 0.0;
    // The module fields in the same plane (mm).
    std::vector<QRectF> Fields;

    // The building and its fields fitted into the picture, centred, the aspect kept, y up.
    QImage Draw(QSize size) const;
};
