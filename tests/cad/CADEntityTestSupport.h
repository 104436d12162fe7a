#pragma once

// Helpers of the entity tests: a plain projection standing in for the view.

#include "CADEntityTypes.h"
#include "CADMatrices.h"

#include <cmath>

// The world point through the matrix, x and y rounded to pixels.
inline coord_convert PlainProjection(double scale = 1.0)
{
    return [scale](const TPoint3D& p, const Matrix* M) {
        const TPoint3D q = M ? CADUtilities::TransformPoint(p, *M) : p;
        return QPoint(static_cast<int>(std::lround(q.x * scale)), static_cast<int>(std::lround(q.y * scale)));
    };
}

inline TFangContextInfo PlainContext(std::uint8_t squareWidth = 10, double scale = 1.0)
{
    TFangContextInfo context;
    context.Fangrectwidth = squareWidth;
    context.map_fn = PlainProjection(scale);
    return context;
}
