#pragma once

// Where a drawing entity lies in a CAD view as its camera stands: the pixels round the eight
// corners of its box.

#include "CADEntity.h"
#include "CADLimits.h"
#include "CADView.h"

#include <QRect>

#include <limits>

inline QRect EntityOnScreen(TCAD_View& View, TCAD_Entity& Entity)
{
    constexpr double Big = std::numeric_limits<double>::max();
    TPoint3D emax{-Big, -Big, -Big};
    TPoint3D emin{Big, Big, Big};
    if (!Entity.max_min_extents(emax, emin))
        return {};
    TPointList corners;
    CADUtilities::BoxCornerPoints(emax, emin, corners);
    QRect box;
    for (const TPoint3D& corner : corners)
        box |= QRect(View.CAD_to_Screen(corner, nullptr), QSize(1, 1));
    return box;
}

// The entity fills the view: it lies inside it, centred, and takes at least Share of its width or
// height.
inline bool FillsTheView(const QRect& Box, const QSize& View, double Share, int Slack = 4)
{
    const QPoint middle(View.width() / 2, View.height() / 2);
    return QRect(QPoint(0, 0), View).adjusted(-Slack, -Slack, Slack, Slack).contains(Box)
           && (Box.center() - middle).manhattanLength() <= Slack
           && (Box.width() >= Share * View.width() || Box.height() >= Share * View.height());
}
