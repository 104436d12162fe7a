#pragma once

// The zoom object of a document: turns the view's buttons and mouse drags into camera changes
// (zoom in, out, previous, all, a dragged window, zoom to picked constructions, pan with the
// button, the arcball rotation, and the direct pan and rotation bound to mouse buttons).
// TMouseInteraction binds those to buttons and sets the cursor and the axis display.

#include "CADView.h"
#include "ZoomRect.h"

#include <Qt>

#include <functional>
#include <memory>

class TIntegerList;
class TCAD_Zoom;

enum TCADZoom_Status : std::uint8_t
{
    zsNothing,
    zsWindow_FROM,
    zsWindow_TO,
    zsPan_From,
    zsPan_TO,
    zsRotate_FROM,
    zsRotate_TO,
    zsRotateNew,
    zsPanNew,
};

enum TRotateNewMode : std::uint8_t
{
    rmXandY,
    rmXorY,
    rmLimitedXZ,
    rmLimitedXY,
    rmLimitedXNZ,
};

class TMouseInteraction
{
public:
    enum TCursorState : std::uint8_t
    {
        csNone,
        csPan,
        csRotateXandY,
        csRotateX,
        csRotateY,
        csRotateXorYPending,
        csRotateLimited,
    };
    using TUpdateCursors = TSmallSet<TCursorState>;
    enum TButtonAction : std::uint8_t
    {
        baPan,
        baRotate,
    };
    using TBindActions = TSmallSet<TButtonAction>;
    enum TShowAxes : std::uint8_t
    {
        saAllways,
        saPan,
        saRotate,
    };
    using TShowAxesOptions = TSmallSet<TShowAxes>;
    using TOnCurrentStateChanged = std::function<void(TCursorState aOldState, TCursorState aNewState)>;

    TMouseInteraction(TCAD_Document* aDocument, TCAD_Zoom* aZoom);

    void MouseDown(int aX, int aY, Qt::MouseButton aButton);
    void EnablePan(Qt::MouseButton aPanButton);
    void EnableRotate(TRotateNewMode aRotateMode, Qt::MouseButton aRotateButton);
    void EnableRotateXY(double aMinX, double aMaxX, double aMinY, double aMaxY, double aSpeedMod,
                        Qt::MouseButton aRotateButton);
    void EnableRotateXZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod,
                        Qt::MouseButton aRotateButton);
    void EnableRotateXNZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod,
                         Qt::MouseButton aRotateButton);
    void EnablePanAndRotate();
    void DisablePan();
    void DisableRotate();
    static bool IsRotation(TCursorState aState)
    {
        return aState >= csRotateXandY && aState <= csRotateLimited;
    }

    TCursorState GetCurrentState() const { return FCurrentState; }
    void SetCurrentState(TCursorState Value);
    void UpdateCursor();
    void UpdateAxes();
    void UpdateCursorAndAxes();
    // The cursor of the current state when the state is in the cursor set, else the default.
    Qt::CursorShape CursorOfState() const;

    TUpdateCursors UpdateCursors;
    TBindActions BindActions;
    TShowAxesOptions ShowAxes{saRotate};
    TRotateNewMode RotationMode = rmXandY;
    Qt::MouseButton PanMouseButton = Qt::MiddleButton;
    Qt::MouseButton RotationMouseButton = Qt::RightButton;
    Qt::CursorShape CursorDefault = Qt::ArrowCursor;
    Qt::CursorShape CursorPan = Qt::SizeAllCursor;
    Qt::CursorShape CursorRotateXandY = Qt::PointingHandCursor;
    Qt::CursorShape CursorRotateX = Qt::SizeVerCursor;
    Qt::CursorShape CursorRotateY = Qt::SizeHorCursor;
    Qt::CursorShape CursorRotateXorYPending = Qt::ArrowCursor;
    Qt::CursorShape CursorRotateLimited = Qt::PointingHandCursor;
    TOnCurrentStateChanged OnCurrentStateChanged;
    // Whether the camera shows its axes, as the last update decided.
    bool AxesShown() const { return FAxesShown; }

private:
    // A limited rotation: the mode, the x limits and the speed every limited kind sets.
    void EnableLimitedRotate(TRotateNewMode aRotateMode, double aMinX, double aMaxX, double aSpeedMod,
                             Qt::MouseButton aRotateButton);

    TCAD_Document* FCADDocument;
    TCAD_Zoom* FZoom;
    TCursorState FCurrentState = csNone;
    bool FAxesShown = false;
};

class TCAD_Zoom : public TCustomZoomRect
{
public:
    enum TRotateNewDirection : std::uint8_t
    {
        rdNone,
        rdX,
        rdY,
    };

    explicit TCAD_Zoom(TCAD_Document* Document);
    ~TCAD_Zoom() override;

    TCADZoom_Status ZoomStatus() const { return FZoom_Status; }
    bool ZoomDetailAvailable = false;
    std::uint16_t Brennweite = 100;
    double RotateNewAngleMod = 1.5;
    double RotateNewMinAngleX = 0;
    double RotateNewMaxAngleX = 90;
    double RotateNewMinAngleY = -90;
    double RotateNewMaxAngleY = 90;
    double RotateNewMinAngleZ = -90;
    double RotateNewMaxAngleZ = 90;
    double RotateNewCurrentAngleX() const { return FRotateNewLimitedAngleX; }
    double RotateNewCurrentAngleY() const { return FRotateNewLimitedAngleY; }
    double RotateNewCurrentAngleZ() const { return FRotateNewLimitedAngleZ; }
    TRotateNewDirection RotateNewDirection() const { return FRotateNewDirection; }
    bool RotateNewSticky() const { return FRotateNewSticky; }
    bool PanNewSticky() const { return FPanNewSticky; }
    TRotateNewMode GetRotateNewMode() const { return FMouseInteraction->RotationMode; }
    void SetRotateNewMode(TRotateNewMode Value) { FMouseInteraction->RotationMode = Value; }
    TMouseInteraction& MouseInteraction() const { return *FMouseInteraction; }

    void Zoom_Alles();
    void ZoomAllesBtnClick(TObject* Sender);
    void Zoom_Groesser();
    void Zoom_Kleiner();
    void Zoom_Vorher();
    void Zoom_Cancel();
    void Ansicht(TViewDirection ViewDirection);

    // The listed constructions with a margin that shrinks as the focal length grows.
    void Zoom_Selected(const TIntegerList& SelectionList, bool OnlyIfZoomDetailAvailable);
    void Zoom_SelectedNew(const TIntegerList& SelectionList);
    void Zoom_SelectedNew(std::int32_t ID);
    // A zoom window over two pixel corners.
    void Zoom_Bereich(int minx, int maxx, int miny, int maxy);
    void Pan_ToConstructions(const TIntegerList& Selection);
    // The margin factor of Zoom_Selected for the focal length.
    static double SelectionMargin(std::uint16_t Brennweite);

    void ZoomFenster_Start();
    void ZoomFenster_Point(const TPoint3D& P1);
    void ZoomFenster_Stop();

    void Pan_Start();
    void Pan_Point(const TPoint3D& P1);
    void Pan_Stop();
    void Rotate_Start();
    void Rotate_Point(const QPoint& P);
    void Rotate_Move(int X, int Y);
    void Rotate_Stop();

    void PanNew_Activate(bool aSticky);
    void PanNew_Start();
    void PanNew_Stop();
    void PanNew_Deactivate();
    void RotateNew_Activate(bool aSticky);
    void RotateNew_Start(int aX, int aY);
    void RotateNew(int aX, int aY);
    void RotateNew_Stop();
    void RotateNew_Deactivate();
    void RotateNew_ResetAngles();

    void HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool& Handled);
    void HandleMouseMove(Qt::KeyboardModifiers Shift, int x, int y, bool& Handled);
    void HandleMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The held buttons; the platform's by default, replaceable for tests.
    std::function<Qt::MouseButtons()> HeldButtons;

private:
    friend class TMouseInteraction;
    TCAD_View* View() const;
    void SetButtonDown(TCAD_View::TZoomButton Button, bool Down) const;
    // The bounding box of the listed nodes' visible constructions.
    bool SelectionBox(const TIntegerList& SelectionList, TPoint3D& emin, TPoint3D& emax, double start) const;
    // The selection's box widened by the lens's margin; with nothing to frame it zooms to the
    // whole drawing instead and answers false.
    bool ZoomBoxOfSelection(const TIntegerList& SelectionList, TPoint3D& emin, TPoint3D& emax);
    void StartDirectModes(int X, int Y, bool& Handled);
    void SaveCursor();
    void RestoreCursor();
    void SetStatus(TCADZoom_Status Value) { FZoom_Status = Value; }
    TMouseInteraction::TCursorState StateOfMode() const;

    TCADZoom_Status FZoom_Status = zsNothing;
    std::optional<QCursor> FNotPanCursor;
    QPoint FRotateNewLastPos;
    TRotateNewDirection FRotateNewDirection = rdNone;
    double FRotateNewLimitedAngleX = 0;
    double FRotateNewLimitedAngleY = 0;
    double FRotateNewLimitedAngleZ = 0;
    std::unique_ptr<TMouseInteraction> FMouseInteraction;
    bool FRotateNewSticky = false;
    bool FPanNewSticky = false;
};
