/*
 * Drags constructions in whole raster steps. Start fixes the anchor and clears the totals, Step
 * compares each cursor position with the anchor and passes accepted displacements to Move, and
 * Stop ends the drag. The anchor follows accepted steps only, while the start point stays put and
 * the totals grow, so the limits are checked against the full distance moved. The document
 * functions at the end begin a drag for the selection and shift its entities.
 */
#include "CADMoving.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADText.h"
#include "CADView.h"
#include "NumberLists.h"
#include "UniCADObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace CADDocument;

namespace {
// Rounds half to even through single precision, as the raster arithmetic always has.
std::int64_t RoundSingle(double value)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Single precision holds whole
    // numbers exactly only up to 16777216, so larger values lose units.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<float>(value)));
}

// Rounds to a thousandth of the raster, not to a full raster: 1.2344 with raster 0.5 gives 2468.8,
// rounded to 2469, and so 1.2345. The raster must not be 0.
double SnapToRaster(double value, double raster)
{
    return static_cast<double>(RoundSingle(value / raster * 1000.0)) * raster / 1000.0;
}

bool Within(const TCAD_ViewDimension& range, long double value)
{
    return range.GetMin() <= value && value <= range.GetMax();
}
} // namespace

void TCAD_Moving::Start(const TPoint3D& Cursor, TObject* Sender)
{
    FOldPoint = Cursor;
    // An axis that the style does not move keeps the exact cursor coordinate.
    if (MoveStyle != msVert && MovingRaster != 0.0)
        FOldPoint.x = SnapToRaster(FOldPoint.x, MovingRaster);
    if (MoveStyle != msHorz && MovingRaster != 0.0)
        FOldPoint.y = SnapToRaster(FOldPoint.y, MovingRaster);
    FHorzDiff = 0.0;
    FVertDiff = 0.0;
    FStartPointX = FOldPoint.x;
    FStartPointY = FOldPoint.y;
    FMoveStatus = msMoving;
    if (OnMovingStarted)
        OnMovingStarted(Sender);
}

void TCAD_Moving::Move(const TPoint3D& d)
{
    // The totals grow even when no handler is set, since Step derives the next target from them.
    FHorzDiff += d.x;
    FVertDiff += d.y;
    if (MoveConstructions)
        MoveConstructions(d);
}

void TCAD_Moving::Step(const TPoint3D& Cursor, const TCAD_ViewDimensions& Limits, TObject* Sender)
{
    if (FMoveStatus != msMoving)
        return;
    // Raised for every call during a drag, including those that end up moving nothing.
    if (OnMoving)
        OnMoving(Sender);
    const double r = MovingRaster;
    // A raster of 0 would divide by zero below: it moves nothing.
    if (r <= 0.0)
        return;
    // A whole raster apart counts even when the difference of the doubles falls a hair short
    // (1.4 − 0.4).
    const double reach = r - 1e-9 * std::max(1.0, r);
    // One axis reaching the raster is enough to go on. The anchor is left alone here, so small
    // cursor movements add up until they do.
    if (std::abs(FOldPoint.x - Cursor.x) < reach && std::abs(FOldPoint.y - Cursor.y) < reach)
        return;
    // A very fine raster rounds to 0 thousandths, 0.0004 for example, and would divide by zero
    // below.
    const std::int64_t steps = RoundSingle(r * 1000.0);
    if (steps == 0)
        return;
    // Counts whole rasters, cutting towards zero: from 10 to 17.4 with raster 5 it is (17 - 10) *
    // 1000 / 5000 = 1, a displacement of 5.
    const std::int64_t sx = (RoundSingle(Cursor.x) - RoundSingle(FOldPoint.x)) * 1000 / steps;
    const std::int64_t sy = (RoundSingle(Cursor.y) - RoundSingle(FOldPoint.y)) * 1000 / steps;
    const TPoint3D d{static_cast<double>(sx) * r, static_cast<double>(sy) * r, 0.0};
    const long double x = FStartPointX + FHorzDiff + d.x;
    const long double y = FStartPointY + FVertDiff + d.y;
    bool moved = false;
    switch (MoveStyle) {
    case msAll:
        // Both axes must stay within the limits; if one would leave them, neither moves.
        moved = Within(Limits.X(), x) && Within(Limits.Y(), y);
        if (moved)
            Move(d);
        break;
    case msHorz:
        moved = Within(Limits.X(), std::trunc(x));
        if (moved)
            Move({d.x, 0.0, 0.0});
        break;
    case msVert:
        moved = Within(Limits.Y(), y);
        if (moved)
            Move({0.0, d.y, 0.0});
        break;
    }
    if (moved) {
        // Advances by the rasters moved, not to the cursor, so the remainder counts towards the
        // next step: the anchor goes from 10 to 15 and 2.4 of 17.4 is left. A refused step keeps
        // the anchor.
        FOldPoint.x += static_cast<double>(sx) * r;
        FOldPoint.y += static_cast<double>(sy) * r;
    }
}

void TCAD_Moving::Stop(TObject* Sender)
{
    if (FMoveStatus == msNone)
        return;
    // Cleared before the event, so a handler that calls Stop again returns at once and the event
    // is raised once per drag.
    FMoveStatus = msNone;
    if (OnMovingStopped)
        OnMovingStopped(Sender);
}

bool TCAD_Moving::StartMoving(TCAD_Document& Document, TCAD_Moving& Moving, const TPoint3D& Cursor,
                              TObject* Sender)
{
    const TIntegerList& selected = *Document.Fang->SelectedConstr;
    if (selected.Count() == 0 || !Document.Floors)
        return false;
    // The first selected construction alone decides whether the drag may begin.
    TUniversalCADObject* construction = Document.Floors->SearchObjectByID(selected[0], false);
    if (!construction || !construction->CanMove)
        return false;
    // The labels of a moved construction disappear while it moves.
    if (TCAD_EntityList* entities = construction->GetEntities()) {
        // Starts at 1, so entity 0 keeps its visibility.
        for (int i = 1; i < entities->Count(); ++i) {
            if (auto* text = dynamic_cast<TText_*>(entities->GetEntity(i)))
                text->SetVisibility(false);
        }
    }
    Moving.Start(Cursor, Sender);
    Document.Draw();
    return true;
}

void TCAD_Moving::MoveSelectedConstructions(TCAD_Document& Document, const TPoint3D& Relativ_dPoint)
{
    const TIntegerList& selected = *Document.Fang->SelectedConstr;
    for (int i = 0; i < selected.Count(); ++i) {
        TUniversalCADObject* construction =
            Document.Floors ? Document.Floors->SearchObjectByID(selected[i], false) : nullptr;
        // IDs that no longer lead to a construction, and constructions without entities, are
        // skipped; the rest of the selection still moves.
        if (!construction || !construction->GetEntities())
            continue;
        construction->GetEntities()->Move_AllEntities(Relativ_dPoint);
        Document.Draw();
    }
}
