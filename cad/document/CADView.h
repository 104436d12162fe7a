#pragma once

// The window in which a CAD document is seen: the GL viewer with the CAD camera and the root node
// the document draws under, a vertical scroll bar at the right, and a bottom strip with up to nine
// small command buttons followed by the horizontal scroll bar. The view converts between drawing
// points and pixels, fits, zooms, pans and rotates, keeps previous views in the camera's memory
// and guards the reading of its coordinate system with a lock. It owns no drawing data: the
// document connects its events.

#include "CADCamera.h"
#include "CADEntityTypes.h"
#include "CADLimits.h"
#include "GLTbxBaseRootClass.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <mutex>

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QToolButton;
class TGLLightSource;
class TGLScene;
class TGLSceneViewer;
class TObject;

enum TCADViewStatus : std::uint8_t
{
    vsNothing,
    vsPan,
};

// What a scroll bar reports: a step or drag, or the end of the user's scrolling.
enum TScrollCode : std::uint8_t
{
    scTrack,
    scEndScroll,
};

using TUpdateLimit = std::function<void(bool ATransformed, TCAD_ViewDimensions& ACADLimits)>;
using TCADMouseEvent =
    std::function<void(TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TCADMouseMoveEvent = std::function<void(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TCADNotifyEvent = std::function<void(TObject* Sender)>;
using TCADKeyEvent = std::function<void(TObject* Sender, int Key, Qt::KeyboardModifiers Shift)>;

// Asks every running drawing of the process to stop; nothing resets or waits on it.
void SignalStopDrawing();
bool StopDrawingSignalled();

class TCAD_View : public QWidget
{
public:
    // Button indices, in strip order; bit i of VisibleZoomButtons shows button i.
    enum TZoomButton : std::uint8_t
    {
        zbAlles,
        zbVorher,
        zbFenster,
        zbGroesser,
        zbKleiner,
        zbPan,
        zbRotate,
        zbOrigin,
        zbSpecial,
        zbCount,
    };

    explicit TCAD_View(QWidget* parent = nullptr);
    ~TCAD_View() override;

    bool Initialized() const { return FInitialized; }
    TGLSceneViewer* ClientAreaGL() const { return FClientAreaGL; }
    TCADCamera& ClientAreaCamera() const { return *FCamera; }
    TGLTbxBaseRootClass* RootGLObject() const { return FRootGLObject; }
    QToolButton* Button(TZoomButton b) const { return FButtons[b]; }
    QScrollBar* ScrollBar_rechts() const { return FScrollBar_rechts; }
    QScrollBar* ScrollBar_unten() const { return FScrollBar_unten; }
    QWidget* Scrollpanel_unten() const { return FScrollpanel_unten; }
    QWidget* Scrollpanel_rechts() const { return FScrollpanel_rechts; }

    // Update nesting: the last EndUpdate repaints.
    void BeginUpdate();
    void EndUpdate();
    int PaintLock() const { return FPaintLock; }
    // Repaints the viewer unless an update is open.
    void Invalidate();

    // The view lock: re-entrant per view; TryLock answers false at once while anyone holds it.
    void Lock();
    void UnLock();
    bool TryLock();

    // Arcball then root node, in double precision, read under the lock.
    Matrix GetCurrentOCS();
    // Pixel of a drawing point, y from the top; (0, 0) before the scene has been set up.
    QPoint CAD_to_Screen(const TPoint3D& P, const Matrix* M);
    // CAD_to_Screen with the camera as it stands now, for projecting many points at once.
    coord_convert ScreenProjection();
    // The same through the camera as the next frame will show it, also before the first frame:
    // fits measure the drawing with it, as a view is often fitted before it was ever drawn.
    coord_convert CameraProjection();
    // The camera-plane point under a pixel (y from the top as the mouse reports it).
    TPoint3D Screen_to_CAD3D(const QPoint& P1);
    // The drawing point under a pixel on a plane given in drawing coordinates.
    TPoint3D Screen_to_CAD3D(const QPoint& P1, const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal);

    void ReSetCamera(bool aDepthOfViewOnly);
    void Reset_Matrix();
    void Ansicht(TViewDirection ViewDirection);
    void RotateAxis(TArtRotation ArtRotation, double ArtAngle);
    void RotateAxis(const TPoint3D& Vector, double Angle);
    void Move(double Ax, double Ay, double Az);
    void Pan(int Ax, int Ay);
    void CenterPicture();
    void AddLightSource(std::unique_ptr<TGLLightSource> Light);
    void RemoveAllLightSources();
    // The camera, focal length and orientation of another view, with copies of its lights, so
    // that this view shows the same picture; this view's own drawing hook stays.
    void AssignScene(const TCAD_View& Source);
    QPoint AktPanStartpunkt;

    void Zoom(double Faktor);
    void Zoom_Groesser(TObject* CurrentSpace);
    void Zoom_Kleiner(TObject* Sender);
    void Zoom_Alles(TObject* CurrentSpace);
    void Zoom_Selected(TObject* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax);
    void Zoom_SelectedNew(TObject* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax);
    void Zoom_Vorher();
    // Pushes the camera, root orientation and arcball onto the view memory.
    void PushViewMemory();

    void ReSet_ScrollParams();
    void ScrollBars_Scroll(QScrollBar* Sender, TScrollCode ScrollCode, int ScrollPos);
    int ScrollPosRechts() const;
    int ScrollPosUnten() const;

    int GetVisibleZoomButtons() const;
    void SetVisibleZoomButtons(int Value);
    bool GetScrollsVisible() const { return FScrollsVisible; }
    void SetScrollsVisible(bool Value);
    TCADViewStatus GetViewStatus() const { return FSollViewStatus; }
    void SetViewStatus(TCADViewStatus Value);
    bool ForceMouseMoveEvent = false;
    void SetClientAreaColor(QColor Value);
    float GetCameraFocallength() const { return FCameraFocallength; }
    void SetCameraFocallength(float Value);
    double ZoomSchrittweite() const { return FZoomSchrittweite; }

    TUpdateLimit UpdateLimit;
    TCADMouseEvent OnMouseDown;
    TCADMouseMoveEvent OnMouseMove;
    TCADMouseEvent OnMouseUp;
    TGLOnBaseRootRender OnBeforeRender;
    TGLOnBaseRootRender OnRender;
    TGLOnBaseRootRender OnAfterRender;
    TCADNotifyEvent OnCancelZoom;
    TCADNotifyEvent OnPanClick;
    TCADNotifyEvent OnRotateClick;
    TCADNotifyEvent OnZoomAllesBtnClick;
    TCADNotifyEvent OnZoomFensterClick;
    TCADNotifyEvent OnZoomGroesserBtnClick;
    TCADNotifyEvent OnZoomKleinerBtnClick;
    TCADNotifyEvent OnZoomOriginBtnClick;
    TCADNotifyEvent OnZoomSpecialBtnClick;
    TCADNotifyEvent OnZoomVorherBtnClick;
    TCADNotifyEvent OnPaint;
    // Keys pressed while the view or its viewer has the focus; they go on to the parent as well.
    TCADKeyEvent OnKeyDown;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateButtons();
    void CreateScene();
    void LayoutButtons();
    void RenderHook(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
    void ViewerMouseDown(QMouseEvent* event);
    void ViewerMouseMove(QMouseEvent* event);
    void ViewerMouseUp(QMouseEvent* event);
    void ButtonClicked(TZoomButton b);
    // Limits from UpdateLimit; false when nobody supplies them.
    bool AskLimits(bool ATransformed, TCAD_ViewDimensions& Limits) const;
    // The scroll handlers are off between the two calls.
    void DetachScrollHandlers();
    void AttachScrollHandlers();
    // Fits a box of transformed limits into the viewer (Zoom_Alles and Zoom_Selected).
    void FitLimits(const TCAD_ViewDimensions& Transformed,
                   const std::function<bool(TCAD_ViewDimensions&)>& Plain, double Margin);
    // The drawing-to-view transform of the space: a paper space's own, else the current one.
    Matrix SpaceMatrix(TObject* CurrentSpace);
    int ViewerWidth() const;
    int ViewerHeight() const;

    bool FInitialized = false;
    bool FPanActive = false;
    Matrix FCurrentOCS;
    std::recursive_mutex FLock;
    int FLockCount = 0;
    int FPaintLock = 0;
    bool FScrollbarlocked = false;
    bool FScrollRechts_Scrolling = false;
    bool FScrollsVisible = true;
    bool FScrollUnten_Scrolling = false;
    bool FScrollHandlersAttached = true;
    TCADViewStatus FSollViewStatus = vsNothing;
    double FZoomSchrittweite = 1.25;
    float FCameraFocallength = 100.0f;
    QWidget* FScrollpanel_rechts = nullptr;
    QWidget* FScrollpanel_unten = nullptr;
    QScrollBar* FScrollBar_rechts = nullptr;
    QScrollBar* FScrollBar_unten = nullptr;
    std::array<QToolButton*, zbCount> FButtons{};
    TGLSceneViewer* FClientAreaGL = nullptr;
    std::unique_ptr<TGLScene> FClientAreaScene;
    TCADCamera* FCamera = nullptr;
    TGLTbxBaseRootClass* FRootGLObject = nullptr;
};
