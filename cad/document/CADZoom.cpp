/*
 * Runs each mouse gesture as a small state machine kept in FZoom_Status. The Start and Activate
 * methods prepare a mode, HandleMouseDown, HandleMouseMove and HandleMouseUp carry it forward, and
 * the Stop methods put back what it changed. TMouseInteraction decides whether a pressed button
 * begins a direct pan or rotation, writes that status back into TCAD_Zoom, and keeps cursor and
 * axes in step with its own state. Window, button pan and arcball modes save the Fang options when
 * they start, so each must end through a stop that restores them. The current view can be null and
 * is looked up again for each step.
 */
#include "CADZoom.h"

#include "CADDocument.h"
#include "CADMatrices.h"
#include "GLSceneViewer.h"
#include "NumberLists.h"

#include <QGuiApplication>
#include <QToolButton>

#include <cmath>

namespace {
// A turn by degrees about a unit axis through the origin, for row vectors.
TMatrix4f AxisRotation(const TAffineVector& a, double degrees)
{
    // Check with 90 degrees about z: c is 0, s is 1 and t is 1, so the first row becomes (0, 1, 0)
    // and the row vector (1, 0, 0) turns into (0, 1, 0). The axis must have length 1, or the
    // matrix also distorts.
    const double r = degrees * M_PI / 180.0;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    const float t = 1.0f - c;
    const float x = a[0];
    const float y = a[1];
    const float z = a[2];
    // The transpose of the column-vector rotation.
    return {{{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0},
             {t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0},
             {t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0},
             {0, 0, 0, 1}}};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TMouseInteraction

TMouseInteraction::TMouseInteraction(TCAD_Document* aDocument, TCAD_Zoom* aZoom)
    : FCADDocument(aDocument)
    , FZoom(aZoom)
{}

// Only arms a mode: it sets the status that StartDirectModes reads straight afterwards in
// HandleMouseDown. While a sticky mode is on, the bindings are ignored, since that mode already
// claims the press.
void TMouseInteraction::MouseDown(int /*aX*/, int /*aY*/, Qt::MouseButton aButton)
{
    const bool sticky = FZoom->RotateNewSticky() || FZoom->PanNewSticky();
    if (!sticky && BindActions.Contains(baPan) && aButton == PanMouseButton) {
        FZoom->PanNew_Activate(false);
        FZoom->SetStatus(zsPanNew);
    }
    // The flags are read again because the pan branch may just have run. It activates without
    // sticky, so when both actions share one button the rotation takes over, its status being
    // written last.
    if (!(FZoom->RotateNewSticky() || FZoom->PanNewSticky()) && BindActions.Contains(baRotate)
        && aButton == RotationMouseButton) {
        FZoom->RotateNew_Activate(false);
        FZoom->SetStatus(zsRotateNew);
    }
}

void TMouseInteraction::EnablePan(Qt::MouseButton aPanButton)
{
    UpdateCursors.Include(csPan);
    BindActions.Include(baPan);
    PanMouseButton = aPanButton;
}

// Cursor states are only added here. Those of an earlier mode stay in the set until DisableRotate
// removes them.
void TMouseInteraction::EnableRotate(TRotateNewMode aRotateMode, Qt::MouseButton aRotateButton)
{
    if (aRotateMode == rmXandY) {
        UpdateCursors.Include(csRotateXandY);
    } else if (aRotateMode == rmXorY) {
        UpdateCursors.Include(csRotateX);
        UpdateCursors.Include(csRotateY);
    } else {
        UpdateCursors.Include(csRotateLimited);
    }
    BindActions.Include(baRotate);
    RotationMouseButton = aRotateButton;
    RotationMode = aRotateMode;
}

// The limits and the speed live in TCAD_Zoom, not here. RotateNew also uses the speed for the
// unlimited modes, so the value stays in force after a later plain EnableRotate.
void TMouseInteraction::EnableLimitedRotate(TRotateNewMode aRotateMode, double aMinX, double aMaxX,
                                            double aSpeedMod, Qt::MouseButton aRotateButton)
{
    EnableRotate(aRotateMode, aRotateButton);
    FZoom->RotateNewMinAngleX = aMinX;
    FZoom->RotateNewMaxAngleX = aMaxX;
    FZoom->RotateNewAngleMod = aSpeedMod;
}

void TMouseInteraction::EnableRotateXY(double aMinX, double aMaxX, double aMinY, double aMaxY,
                                       double aSpeedMod, Qt::MouseButton aRotateButton)
{
    EnableLimitedRotate(rmLimitedXY, aMinX, aMaxX, aSpeedMod, aRotateButton);
    FZoom->RotateNewMinAngleY = aMinY;
    FZoom->RotateNewMaxAngleY = aMaxY;
}

void TMouseInteraction::EnableRotateXZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ,
                                       double aSpeedMod, Qt::MouseButton aRotateButton)
{
    EnableLimitedRotate(rmLimitedXZ, aMinX, aMaxX, aSpeedMod, aRotateButton);
    FZoom->RotateNewMinAngleZ = aMinZ;
    FZoom->RotateNewMaxAngleZ = aMaxZ;
}

void TMouseInteraction::EnableRotateXNZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ,
                                        double aSpeedMod, Qt::MouseButton aRotateButton)
{
    EnableRotateXZ(aMinX, aMaxX, aMinZ, aMaxZ, aSpeedMod, aRotateButton);
    // Must follow the call above, which sets rmLimitedXZ. The two modes share limits and counters
    // and differ only in the sign of the roll in RotateNew.
    RotationMode = rmLimitedXNZ;
}

// Leaves the button assignments alone, so pan and rotation answer to whatever PanMouseButton and
// RotationMouseButton hold at that moment.
void TMouseInteraction::EnablePanAndRotate()
{
    UpdateCursors = {csPan, csRotateXandY, csRotateX, csRotateY, csRotateLimited};
    BindActions = {baPan, baRotate};
    RotationMode = rmXorY;
}

void TMouseInteraction::DisablePan()
{
    UpdateCursors.Exclude(csPan);
    BindActions.Exclude(baPan);
}

void TMouseInteraction::DisableRotate()
{
    for (const TCursorState state : {csRotateXandY, csRotateX, csRotateY, csRotateLimited})
        UpdateCursors.Exclude(state);
    BindActions.Exclude(baRotate);
}

void TMouseInteraction::SetCurrentState(TCursorState Value)
{
    if (Value == FCurrentState)
        return;
    const TCursorState old = FCurrentState;
    FCurrentState = Value;
    // State, cursor and axes are updated before the callback runs, so a listener already finds the
    // new state in place.
    UpdateCursorAndAxes();
    // Leaving a sticky mode at the end of one drag is not reported, because the mode itself is
    // still on. The Deactivate methods clear the flag before they stop, and so the final exit does
    // reach the callback.
    const bool quietRotation = FZoom->RotateNewSticky() && IsRotation(old) && !IsRotation(Value);
    const bool quietPan = FZoom->PanNewSticky() && old == csPan && Value != csPan;
    if (!quietRotation && !quietPan && OnCurrentStateChanged)
        OnCurrentStateChanged(old, Value);
}

Qt::CursorShape TMouseInteraction::CursorOfState() const
{
    if (!UpdateCursors.Contains(FCurrentState))
        return CursorDefault;
    switch (FCurrentState) {
    case csPan: return CursorPan;
    case csRotateXandY: return CursorRotateXandY;
    case csRotateX: return CursorRotateX;
    case csRotateY: return CursorRotateY;
    case csRotateXorYPending: return CursorRotateXorYPending;
    case csRotateLimited: return CursorRotateLimited;
    case csNone: break;
    }
    return CursorDefault;
}

void TMouseInteraction::UpdateCursor()
{
    // With an empty cursor set the widget's cursor is not touched at all, which leaves it to other
    // code.
    TCAD_View* view = FCADDocument->CurrentView();
    if (!view || !view->Initialized() || UpdateCursors.IsEmpty())
        return;
    view->ClientAreaGL()->setCursor(CursorOfState());
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber == view->ClientAreaGL())
        grabber->releaseMouse();
}

void TMouseInteraction::UpdateAxes()
{
    TCAD_View* view = FCADDocument->CurrentView();
    if (!view || !view->Initialized())
        return;
    // With the default ShowAxes of saRotate the axes appear for every rotation state, including
    // the pending one where no axis has been picked yet.
    FAxesShown = ShowAxes.Contains(saAllways) || (ShowAxes.Contains(saPan) && FCurrentState == csPan)
                 || (ShowAxes.Contains(saRotate) && IsRotation(FCurrentState));
    view->ClientAreaCamera().ShowAxes = FAxesShown;
    view->Invalidate();
}

void TMouseInteraction::UpdateCursorAndAxes()
{
    UpdateCursor();
    UpdateAxes();
}

// ---------------------------------------------------------------------------------------------
// TCAD_Zoom

TCAD_Zoom::TCAD_Zoom(TCAD_Document* Document)
    : TCustomZoomRect(Document)
    , HeldButtons([] { return QGuiApplication::mouseButtons(); })
    , FMouseInteraction(std::make_unique<TMouseInteraction>(Document, this))
{}

TCAD_Zoom::~TCAD_Zoom() = default;

TCAD_View* TCAD_Zoom::View() const
{
    return FDocument->CurrentView();
}

void TCAD_Zoom::SetButtonDown(TCAD_View::TZoomButton Button, bool Down) const
{
    if (TCAD_View* view = View())
        view->Button(Button)->setChecked(Down);
}

// Does not cancel a running mode, unlike the button handler below. ZoomBoxOfSelection also uses it
// as its fallback.
void TCAD_Zoom::Zoom_Alles()
{
    if (TCAD_View* view = View()) {
        view->CenterPicture();
        view->Zoom_Alles(FDocument->CurrentSpace);
    }
}

void TCAD_Zoom::ZoomAllesBtnClick(TObject* /*Sender*/)
{
    Zoom_Cancel();
    Zoom_Alles();
}

void TCAD_Zoom::Zoom_Groesser()
{
    Zoom_Cancel();
    if (TCAD_View* view = View())
        view->Zoom_Groesser(FDocument->CurrentSpace);
}

void TCAD_Zoom::Zoom_Kleiner()
{
    Zoom_Cancel();
    if (TCAD_View* view = View())
        view->Zoom_Kleiner(FDocument->CurrentSpace);
}

void TCAD_Zoom::Zoom_Vorher()
{
    Zoom_Cancel();
    if (TCAD_View* view = View())
        view->Zoom_Vorher();
}

// Ends whatever mode is active, in the way that mode needs. The direct modes save no Fang options
// and fall to the default branch, where resetting the status is enough. The sticky flags survive,
// so a sticky pan or rotation starts again with the next press.
void TCAD_Zoom::Zoom_Cancel()
{
    switch (FZoom_Status) {
    case zsPan_From:
    case zsPan_TO:
        // A button pan is also ended through the window's stop, which restores the Fang options
        // that Pan_Start saved. It does not know about the cursor, hence the extra call.
        ZoomFenster_Stop();
        // The cursor the pan put up goes too.
        RestoreCursor();
        break;
    case zsWindow_FROM:
    case zsWindow_TO: ZoomFenster_Stop(); break;
    case zsRotate_FROM:
    case zsRotate_TO: Rotate_Stop(); break;
    default: break;
    }
    FZoom_Status = zsNothing;
    SetButtonDown(TCAD_View::zbPan, false);
    if (TCAD_View* view = View())
        view->ClientAreaCamera().Arcball().EndDrag();
    FMouseInteraction->SetCurrentState(TMouseInteraction::csNone);
}

void TCAD_Zoom::Ansicht(TViewDirection ViewDirection)
{
    if (TCAD_View* view = View())
        view->Ansicht(ViewDirection);
}

// For 100 the logarithm is about 4.605, the divisor 0.609 and the factor 1.64; for 50 the factor
// is about 1.99. The value must be at least 2: at 1 the divisor is -0.1 and the factor -10, which
// would turn the box inside out.
double TCAD_Zoom::SelectionMargin(std::uint16_t Brennweite)
{
    return 1.0 / (0.154 * std::log(static_cast<double>(Brennweite)) - 0.1);
}

bool TCAD_Zoom::SelectionBox(const TIntegerList& SelectionList, TPoint3D& emin, TPoint3D& emax,
                             double start) const
{
    // First finds out whether any listed node has entities at all. IDs that are not found are
    // skipped, and an empty list answers false with emin and emax untouched.
    bool any = false;
    for (int i = 0; i < SelectionList.Count(); ++i) {
        const TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(SelectionList[i], false);
        any = any || (node && node->HasObjectEntities(false));
    }
    if (!any)
        return false;
    // The box starts inside out so that the first real point can set both ends. For that, start
    // has to exceed every coordinate in the drawing.
    emax = {-start, -start, -start};
    emin = {start, start, start};
    for (int i = 0; i < SelectionList.Count(); ++i)
        if (const TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(SelectionList[i], false))
            node->UpdateLimits(emax, emin, true);
    // If no node widened the box, emin.x is still start and emax.x still -start, so the answer is
    // false.
    return emin.x <= emax.x;
}

bool TCAD_Zoom::ZoomBoxOfSelection(const TIntegerList& SelectionList, TPoint3D& emin, TPoint3D& emax)
{
    if (!SelectionBox(SelectionList, emin, emax, 2147483647.0)) {
        Zoom_Alles();
        return false;
    }
    // Scales the box about its centre. With a factor of 1.64 an x range of 0 to 10 has its centre
    // at 5 and becomes -3.2 to 13.2.
    const double s = SelectionMargin(Brennweite);
    const TPoint3D m = (emin + emax) * 0.5;
    emin = m + (emin - m) * s;
    emax = m + (emax - m) * s;
    return true;
}

void TCAD_Zoom::Zoom_Selected(const TIntegerList& SelectionList, bool OnlyIfZoomDetailAvailable)
{
    // Returns before the box is computed, so in this case the fallback to the whole drawing does
    // not happen either.
    if (OnlyIfZoomDetailAvailable && !ZoomDetailAvailable)
        return;
    TPoint3D emin;
    TPoint3D emax;
    if (!ZoomBoxOfSelection(SelectionList, emin, emax))
        return;
    if (TCAD_View* view = View())
        view->Zoom_Selected(FDocument->CurrentSpace, emin, emax);
}

void TCAD_Zoom::Zoom_SelectedNew(const TIntegerList& SelectionList)
{
    TPoint3D emin;
    TPoint3D emax;
    if (!ZoomBoxOfSelection(SelectionList, emin, emax))
        return;
    if (TCAD_View* view = View())
        view->Zoom_SelectedNew(FDocument->CurrentSpace, emin, emax);
}

// An ID that finds nothing ends in a zoom to the whole drawing, as for a list.
void TCAD_Zoom::Zoom_SelectedNew(std::int32_t ID)
{
    TIntegerList list;
    list.NewItem(ID);
    Zoom_SelectedNew(list);
}

void TCAD_Zoom::Zoom_Bereich(int minx, int maxx, int miny, int maxy)
{
    // The corners are pixels already, as ZoomFenster_Point takes them.
    ZoomFenster_Start();
    ZoomFenster_Point({static_cast<double>(minx), static_cast<double>(miny), 0});
    // The second point completes the zoom and restores the Fang options. If the corners share an x
    // or a y, it ends the window without zooming.
    ZoomFenster_Point({static_cast<double>(maxx), static_cast<double>(maxy), 0});
}

// Keeps the scale and only shifts the picture when the selection fits the window. Otherwise it
// hands over to Zoom_Selected, which does nothing here unless ZoomDetailAvailable is set.
void TCAD_Zoom::Pan_ToConstructions(const TIntegerList& Selection)
{
    TCAD_View* view = View();
    TPoint3D emin;
    TPoint3D emax;
    if (!view || !SelectionBox(Selection, emin, emax, 1e10)) {
        Zoom_Selected(Selection, true);
        return;
    }
    const Matrix ocs = view->GetCurrentOCS();
    const QPoint a = view->CAD_to_Screen(emin, &ocs);
    const QPoint b = view->CAD_to_Screen(emax, &ocs);
    const int w = view->ClientAreaGL()->width();
    const int h = view->ClientAreaGL()->height();
    // Compares the projected corners with the window in pixels: 400 by 200 fits into 1000 by 600,
    // and the pan then gets (500, 300), the window's middle, as its target. The start point has to
    // be set before Pan is called.
    if (std::abs(b.x() - a.x()) <= w && std::abs(b.y() - a.y()) <= h) {
        view->AktPanStartpunkt = view->CAD_to_Screen({(emin.x + emax.x) / 2, (emin.y + emax.y) / 2, 0}, &ocs);
        view->Pan(w / 2, h / 2);
    } else {
        Zoom_Selected(Selection, true);
    }
}

void TCAD_Zoom::ZoomFenster_Start()
{
    SetButtonDown(TCAD_View::zbFenster, true);
    FZoom_Status = zsWindow_FROM;
    FDocument->SaveFangOptions();
    FDocument->Fang->SetSearchType(ftNone);
}

// Called twice per window: the first call stores a corner and waits, the second zooms. Points are
// widget pixels with y growing downwards; in any other status the call is ignored.
void TCAD_Zoom::ZoomFenster_Point(const TPoint3D& P1)
{
    if (FZoom_Status == zsWindow_FROM) {
        FP1 = P1;
        FZoomRect->ZoomStartPoint =
            QPoint(static_cast<int>(std::lround(P1.x)), static_cast<int>(std::lround(P1.y)));
        FZoom_Status = zsWindow_TO;
        return;
    }
    if (FZoom_Status != zsWindow_TO)
        return;
    // A window without width or height cannot give a scale, so it counts as a cancel.
    if (P1.x == FP1.x || P1.y == FP1.y) {
        ZoomFenster_Stop();
        return;
    }
    const double xmin = std::round(std::min(P1.x, FP1.x));
    const double xmax = std::round(std::max(P1.x, FP1.x));
    const double ymin = std::round(std::min(P1.y, FP1.y));
    const double ymax = std::round(std::max(P1.y, FP1.y));
    // Stops before the view is tested, so that status, button and Fang options are reset even when
    // there is no view to zoom.
    ZoomFenster_Stop();
    TCAD_View* view = View();
    if (!view)
        return;
    TCADCamera& camera = view->ClientAreaCamera();
    const int w = view->ClientAreaGL()->width();
    const int h = view->ClientAreaGL()->height();
    // Corners that differ by less than a pixel can round to the same value, and the test avoids
    // dividing by zero then.
    const double fx = xmax > xmin ? w / (xmax - xmin) : 1.0;
    const double fy = ymax > ymin ? h / (ymax - ymin) : 1.0;
    // Takes the smaller factor so the whole rectangle stays visible. In a 1000 by 600 window a 200
    // by 200 rectangle gives fx 5 and fy 3; 600 is less than 200 * 5, so fy is used. A 400 by 100
    // rectangle gives 2.5 and 6 and keeps fx.
    const double f = h < (ymax - ymin) * fx ? fy : fx;
    const double cx = std::round(xmin + (xmax - xmin) / 2);
    const double cy = std::round(ymin + (ymax - ymin) / 2);
    const TGLSceneBuffer& buffer = view->ClientAreaGL()->Buffer();
    if (camera.CameraStyle == csOrthogonal || camera.CameraStyle == csOrtho2D) {
        // Qt counts y from the top and OpenGL from the bottom, hence h - cy. The shift is the
        // world distance between the rectangle's centre and the window's centre.
        const auto w1 = buffer.ScreenToWorld(cx, h - cy);
        const auto w2 = buffer.ScreenToWorld(w / 2, h - h / 2);
        if (w1 && w2)
            camera.Translate(static_cast<float>(w1->x - w2->x), static_cast<float>(w1->y - w2->y), 0);
    } else {
        TPoint3D a;
        TPoint3D b;
        // Under perspective a pixel is a ray, so both centres are taken where their rays meet the
        // plane z = 0. If either ray misses it, the camera is not shifted but the scale still
        // changes.
        if (buffer.ScreenVectorIntersectWithPlane(cx, h - cy, {}, {0, 0, 1}, a)
            && buffer.ScreenVectorIntersectWithPlane(w / 2, h / 2, {}, {0, 0, 1}, b)) {
            Matrix root;
            const TMatrix4f& m = view->RootGLObject()->GetMatrix();
            for (std::size_t r = 0; r < 4; ++r)
                for (std::size_t c = 0; c < 4; ++c)
                    root.val[r][c] = m[r][c];
            // Subtracting the transformed origin removes the root's translation, leaving only its
            // turning and scaling to act on the difference.
            const TPoint3D d =
                CADUtilities::TransformPoint(a - b, root) - CADUtilities::TransformPoint({}, root);
            camera.Translate(static_cast<float>(d.x), static_cast<float>(d.y), 0);
        }
    }
    // The scale changes last because the points above were measured with the old one.
    camera.SceneScale = static_cast<float>(camera.SceneScale * f);
    view->ReSetCamera(false);
    view->Invalidate();
}

void TCAD_Zoom::ZoomFenster_Stop()
{
    SetButtonDown(TCAD_View::zbFenster, false);
    FZoom_Status = zsNothing;
    if (TCAD_View* view = View())
        view->SetViewStatus(vsNothing);
    FDocument->ContinueEvents();
    FDocument->RestoreFangOptions();
    FZoomRect->Enddrag();
}

// Call it once per gesture: a second call before RestoreCursor would store the pointing hand as
// the cursor to return to.
void TCAD_Zoom::SaveCursor()
{
    if (TCAD_View* view = View()) {
        FNotPanCursor = view->ClientAreaGL()->cursor();
        view->ClientAreaGL()->setCursor(Qt::PointingHandCursor);
    }
}

// Does nothing to the widget when no cursor is stored, so a stop may run twice, as it does for the
// arcball in HandleMouseUp.
void TCAD_Zoom::RestoreCursor()
{
    TCAD_View* view = View();
    if (view && FNotPanCursor)
        view->ClientAreaGL()->setCursor(*FNotPanCursor);
    FNotPanCursor.reset();
}

void TCAD_Zoom::Pan_Start()
{
    SetButtonDown(TCAD_View::zbPan, true);
    FZoom_Status = zsPan_From;
    FDocument->SaveFangOptions();
    FDocument->Fang->SetSearchType(ftNone);
    SaveCursor();
}

// The position is not needed: this step only moves from waiting to panning and tells the view. The
// next left press ends the pan through Pan_Stop.
void TCAD_Zoom::Pan_Point(const TPoint3D& /*P1*/)
{
    if (FZoom_Status != zsPan_From)
        return;
    FZoom_Status = zsPan_TO;
    if (TCAD_View* view = View())
        view->SetViewStatus(vsPan);
}

void TCAD_Zoom::Pan_Stop()
{
    SetButtonDown(TCAD_View::zbPan, false);
    FZoom_Status = zsNothing;
    if (TCAD_View* view = View())
        view->SetViewStatus(vsNothing);
    FDocument->RestoreFangOptions();
    RestoreCursor();
}

void TCAD_Zoom::Rotate_Start()
{
    FZoom_Status = zsRotate_FROM;
    FDocument->SaveFangOptions();
    FDocument->Fang->SetSearchType(ftNone);
    if (TCAD_View* view = View())
        view->Invalidate();
    SaveCursor();
}

// The first call begins the arcball drag and the second ends it, so press and release can both go
// through here.
void TCAD_Zoom::Rotate_Point(const QPoint& /*P*/)
{
    if (FZoom_Status == zsRotate_FROM) {
        if (TCAD_View* view = View())
            view->ClientAreaCamera().Arcball().BeginDrag();
        FZoom_Status = zsRotate_TO;
    } else if (FZoom_Status == zsRotate_TO) {
        Rotate_Stop();
    }
}

void TCAD_Zoom::Rotate_Move(int X, int Y)
{
    TCAD_View* view = View();
    if (!view)
        return;
    view->ClientAreaCamera().Arcball().MouseMove(X, Y);
    view->ReSetCamera(false);
    view->Invalidate();
}

void TCAD_Zoom::Rotate_Stop()
{
    SetButtonDown(TCAD_View::zbRotate, false);
    FZoom_Status = zsNothing;
    if (TCAD_View* view = View())
        view->ClientAreaCamera().Arcball().EndDrag();
    FDocument->RestoreFangOptions();
    if (TCAD_View* view = View())
        view->Invalidate();
    RestoreCursor();
}

// Leaves FZoom_Status alone. For a bound button MouseDown sets it next; for a sticky pan
// StartDirectModes begins a drag at each press.
void TCAD_Zoom::PanNew_Activate(bool aSticky)
{
    FPanNewSticky = aSticky;
    FMouseInteraction->SetCurrentState(TMouseInteraction::csPan);
    if (TCAD_View* view = View())
        view->ForceMouseMoveEvent = true;
}

void TCAD_Zoom::PanNew_Start()
{
    FZoom_Status = zsPanNew;
    if (TCAD_View* view = View())
        view->SetViewStatus(vsPan);
    FMouseInteraction->SetCurrentState(TMouseInteraction::csPan);
}

void TCAD_Zoom::PanNew_Stop()
{
    FZoom_Status = zsNothing;
    if (TCAD_View* view = View()) {
        view->SetViewStatus(vsNothing);
        view->ForceMouseMoveEvent = false;
    }
    // A sticky pan keeps csPan, and with it the cursor, between drags. PanNew_Deactivate clears
    // the flag first so that this branch runs.
    if (!FPanNewSticky)
        FMouseInteraction->SetCurrentState(TMouseInteraction::csNone);
}

void TCAD_Zoom::PanNew_Deactivate()
{
    FPanNewSticky = false;
    PanNew_Stop();
}

TMouseInteraction::TCursorState TCAD_Zoom::StateOfMode() const
{
    switch (GetRotateNewMode()) {
    case rmXandY: return TMouseInteraction::csRotateXandY;
    case rmXorY: return TMouseInteraction::csRotateXorYPending;
    default: return TMouseInteraction::csRotateLimited;
    }
}

void TCAD_Zoom::RotateNew_Activate(bool aSticky)
{
    FRotateNewSticky = aSticky;
    FMouseInteraction->SetCurrentState(StateOfMode());
}

void TCAD_Zoom::RotateNew_Start(int aX, int aY)
{
    FZoom_Status = zsRotateNew;
    // The press position becomes the reference, so the first move turns only by the distance
    // covered since the press.
    FRotateNewLastPos = QPoint(aX, aY);
    FRotateNewDirection = rdNone;
    FMouseInteraction->SetCurrentState(StateOfMode());
}

// Works in steps: each call turns by the movement since the previous call. The free modes multiply
// the root's matrix, while the limited modes also keep a running angle per axis.
void TCAD_Zoom::RotateNew(int aX, int aY)
{
    const double k = RotateNewAngleMod;
    const int lx = FRotateNewLastPos.x();
    const int ly = FRotateNewLastPos.y();
    const TRotateNewMode mode = GetRotateNewMode();
    TCAD_View* view = View();
    TGLTbxBaseRootClass* root = view ? view->RootGLObject() : nullptr;
    if (mode == rmXorY && FRotateNewDirection == rdNone) {
        // The first move fixes the axis until the stop. A move of 3 across and 8 down picks rdX;
        // equal distances, or none, pick rdY.
        if (std::abs(aX - lx) < std::abs(aY - ly)) {
            FRotateNewDirection = rdX;
            FMouseInteraction->SetCurrentState(TMouseInteraction::csRotateX);
        } else {
            FRotateNewDirection = rdY;
            FMouseInteraction->SetCurrentState(TMouseInteraction::csRotateY);
        }
    }
    const auto turnAbout = [root](const TAffineVector& axis, double degrees) {
        // With row vectors the factor on the right acts last, so the model turns about the fixed
        // outer axis and not about its own turned one.
        if (root)
            root->SetMatrix(GLVectors::Multiply(root->GetMatrix(), AxisRotation(axis, degrees)));
    };
    // Vertical movement turns about x and horizontal movement about y. At the default speed of
    // 1.5, ten pixels make 15 degrees.
    if (mode == rmXandY || (mode == rmXorY && FRotateNewDirection == rdX))
        turnAbout({1, 0, 0}, (aY - ly) * k);
    if (mode == rmXandY || (mode == rmXorY && FRotateNewDirection == rdY))
        turnAbout({0, 1, 0}, (aX - lx) * k);
    // Limits the step, not the angle, so that current plus step stays between lo and hi. An angle
    // left outside by changed limits is pulled back on the next move. lo must not exceed hi.
    const auto clamp = [](double value, double current, double lo, double hi) {
        return std::min(hi - current, std::max(lo - current, value));
    };
    if (mode == rmLimitedXZ || mode == rmLimitedXNZ || mode == rmLimitedXY) {
        // Moving up increases the angle. At speed 1.5 a pixel is 0.9 degrees: ten pixels up from
        // 85 ask for 9, the limit of 90 allows 5, and the counter ends at 90.
        const double ax =
            clamp(0.6 * k * (ly - aY), FRotateNewLimitedAngleX, RotateNewMinAngleX, RotateNewMaxAngleX);
        if (root)
            root->RotateAbsolute({1, 0, 0}, static_cast<float>(ax));
        FRotateNewLimitedAngleX += ax;
        if (mode == rmLimitedXY) {
            const double ay =
                clamp(0.6 * k * (lx - aX), FRotateNewLimitedAngleY, RotateNewMinAngleY, RotateNewMaxAngleY);
            if (root)
                root->Turn(static_cast<float>(ay));
            FRotateNewLimitedAngleY += ay;
        } else {
            const double az =
                clamp(0.6 * k * (lx - aX), FRotateNewLimitedAngleZ, RotateNewMinAngleZ, RotateNewMaxAngleZ);
            // Only the applied roll is reversed for rmLimitedXNZ. The counter keeps the unreversed
            // sign, and the z limits refer to that.
            if (root)
                root->Roll(static_cast<float>(mode == rmLimitedXNZ ? -az : az));
            FRotateNewLimitedAngleZ += az;
        }
    }
    // Moves on even when a limit swallowed the step, so reversing the mouse turns the model back
    // at once.
    FRotateNewLastPos = QPoint(aX, aY);
    if (view) {
        view->ReSetCamera(true);
        view->Invalidate();
    }
}

void TCAD_Zoom::RotateNew_Stop()
{
    FZoom_Status = zsNothing;
    FRotateNewDirection = rdNone;
    // A sticky rmXorY goes back to pending so the next drag can choose its axis anew. The other
    // modes drop to csNone, and RotateNew_Start sets their state again.
    if (FRotateNewSticky && GetRotateNewMode() == rmXorY)
        FMouseInteraction->SetCurrentState(TMouseInteraction::csRotateXorYPending);
    else
        FMouseInteraction->SetCurrentState(TMouseInteraction::csNone);
}

void TCAD_Zoom::RotateNew_Deactivate()
{
    FRotateNewSticky = false;
    RotateNew_Stop();
}

// Clears the counters only and leaves the root's matrix as it is. The limits then count from the
// present orientation, so call it together with resetting that orientation.
void TCAD_Zoom::RotateNew_ResetAngles()
{
    FRotateNewLimitedAngleX = 0;
    FRotateNewLimitedAngleY = 0;
    FRotateNewLimitedAngleZ = 0;
}

// Overwrites Handled either way. Rotation is tested first and wins when both sticky flags are set.
void TCAD_Zoom::StartDirectModes(int X, int Y, bool& Handled)
{
    Handled = true;
    if (FZoom_Status == zsRotateNew || FRotateNewSticky)
        RotateNew_Start(X, Y);
    else if (FZoom_Status == zsPanNew || FPanNewSticky)
        PanNew_Start();
    else
        Handled = false;
}

void TCAD_Zoom::HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers /*Shift*/, int X, int Y,
                                bool& Handled)
{
    // Other buttons can only drive the direct modes; the modes started from the view's buttons
    // listen to the left one.
    if (Button != Qt::LeftButton) {
        FMouseInteraction->MouseDown(X, Y, Button);
        StartDirectModes(X, Y, Handled);
        return;
    }
    Handled = true;
    // Tested before the bindings, so a pan or rotation bound to the left button cannot replace the
    // status of an open window.
    if (FZoom_Status == zsWindow_FROM || FZoom_Status == zsWindow_TO) {
        ZoomFenster_Point({static_cast<double>(X), static_cast<double>(Y), 0});
        return;
    }
    FMouseInteraction->MouseDown(X, Y, Button);
    if (FZoom_Status == zsPan_TO)
        Pan_Stop();
    else if (FZoom_Status == zsPan_From)
        Pan_Point({static_cast<double>(X), static_cast<double>(Y), 0});
    else if (FZoom_Status == zsRotate_FROM || FZoom_Status == zsRotate_TO)
        Rotate_Point(QPoint(X, Y));
    else
        StartDirectModes(X, Y, Handled);
}

void TCAD_Zoom::HandleMouseMove(Qt::KeyboardModifiers Shift, int x, int y, bool& Handled)
{
    const Qt::MouseButtons held = HeldButtons ? HeldButtons() : Qt::MouseButtons();
    // A release may never arrive here, so a direct drag that is not sticky also ends on the first
    // move with no button held. An empty HeldButtons counts as none held.
    const bool anyHeld = (held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0;
    if (FZoom_Status == zsRotateNew && !FRotateNewSticky && !anyHeld)
        RotateNew_Stop();
    if (FZoom_Status == zsPanNew && !FPanNewSticky && !anyHeld)
        PanNew_Stop();
    // Handled is set only when a branch acts; during either kind of pan it keeps the caller's
    // value.
    if (FZoom_Status == zsRotate_TO && (held & Qt::LeftButton)) {
        Rotate_Move(x, y);
        Handled = true;
    } else if (FZoom_Status == zsWindow_TO) {
        PrepareZoomrect(QPoint(x, y));
        Handled = true;
    } else if (FZoom_Status == zsRotateNew) {
        RotateNew(x, y);
        Handled = true;
    }
    (void)Shift;
}

// The button is not looked at, so releasing any of them ends the drag.
void TCAD_Zoom::HandleMouseUp(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers /*Shift*/, int X, int Y)
{
    if (FZoom_Status == zsRotate_FROM || FZoom_Status == zsRotate_TO) {
        Rotate_Point(QPoint(X, Y));
        Rotate_Stop();
    }
    if (FZoom_Status == zsWindow_TO) {
        const TPoint3D p{static_cast<double>(X), static_cast<double>(Y), 0};
        // A release on the spot of the press leaves the window open for a second click, while a
        // release elsewhere completes it. Dragging and clicking twice therefore both work.
        if (std::abs(p.x - FP1.x) > 1e-10 || std::abs(p.y - FP1.y) > 1e-10)
            ZoomFenster_Point(p);
    }
    if (FZoom_Status == zsRotateNew)
        RotateNew_Stop();
    if (FZoom_Status == zsPanNew)
        PanNew_Stop();
}
