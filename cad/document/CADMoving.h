#pragma once

// Moving picked constructions with the mouse on a step raster, kept inside the drawing limits.
// The document routes the mouse: a construction pick starts the move, every mouse move is a step
// and the mouse-up ends it.

#include "CADLimits.h"
#include "CADTypes.h"
#include "ObjectBase.h"

#include <functional>

class TCAD_Document;

// The unit's own names: the model has a msNone of its own.
namespace CADDocument {
enum TMove_Status : std::uint8_t
{
    msNone,
    msMoving,
};

enum TMove_Style : std::uint8_t
{
    msAll,
    msHorz,
    msVert,
};
} // namespace CADDocument

class TCAD_Moving
{
public:
    CADDocument::TMove_Status Status() const { return FMoveStatus; }
    CADDocument::TMove_Style MoveStyle = CADDocument::msAll;
    // The step; 0 or less moves nothing.
    double MovingRaster = 1.0;
    double HorzDiff() const { return FHorzDiff; }
    double VertDiff() const { return FVertDiff; }
    const TPoint3D& OldPoint() const { return FOldPoint; }

    TNotifyEvent OnMovingStarted;
    TNotifyEvent OnMoving;
    TNotifyEvent OnMovingStopped;
    // Moves the picked constructions by an offset (the document's MoveSelectedConstructions).
    std::function<void(const TPoint3D&)> MoveConstructions;

    // Begins at the drawing point under the cursor, snapped to the raster.
    void Start(const TPoint3D& Cursor, TObject* Sender);
    // One mouse move: whole raster steps from the last point towards the cursor, each axis only
    // as the style allows, refused when the moved start point would leave the limits.
    void Step(const TPoint3D& Cursor, const TCAD_ViewDimensions& Limits, TObject* Sender);
    void Stop(TObject* Sender);

    // The document's routines around a move: hides the texts of the first picked construction
    // (but its first entity) and starts, unless nothing movable is picked; moves every picked
    // construction by an offset (the steps' MoveConstructions, which counts the totals itself).
    static bool StartMoving(TCAD_Document& Document, TCAD_Moving& Moving, const TPoint3D& Cursor,
                            TObject* Sender = nullptr);
    static void MoveSelectedConstructions(TCAD_Document& Document, const TPoint3D& Relativ_dPoint);

private:
    void Move(const TPoint3D& d);

    CADDocument::TMove_Status FMoveStatus = CADDocument::msNone;
    TPoint3D FOldPoint;
    double FStartPointX = 0.0;
    double FStartPointY = 0.0;
    double FHorzDiff = 0.0;
    double FVertDiff = 0.0;
};
