#include "CADView.h"

#include "CADMatrices.h"
#include "CADSpaces.h"
#include "GLLightSource.h"
#include "GLScene.h"
#include "GLSceneViewer.h"
#include "ObjectBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Guards the holder counts of all views.
std::mutex& LockCountGuard()
{
    static std::mutex guard;
    return guard;
}

std::atomic<bool> StopDrawingFlag{false};

struct TButtonInfo
{
    const char* Glyph;
    const char* Hint;
    bool Checkable;
};

// Hints as "short|long"; the glyphs are our own placeholders.
constexpr std::array<TButtonInfo, TCAD_View::zbCount> ButtonInfos{{
    {"A", "Zoom Alles|Komplette Zeichnung anzeigen", false},
    {"V", "Zoom Vorher|Wiederherstellung des letzten Zoomfaktors", false},
    {"F", "Zoom Fenster|Darstellung eines wählbaren Bereiches", true},
    {"+", "Zoom größer|Vergrößerung der Ansicht", false},
    {"-", "Zoom kleiner|Verkleinerung der Ansicht", false},
    {"P", "Verschieben|Verschiebung des Anzeigebereiches", true},
    {"R", "Rotation|Rotation um X-,Y- und Z-Achse", true},
    {"O", "Zoom Original", false},
    {"S", "Zoom Ankerplatte", false},
}};

QIcon PlaceholderGlyph(const char* text)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 90));
    painter.drawRect(0, 0, 13, 13);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::fromLatin1(text));
    return QIcon(pixmap);
}

Matrix ToDouble(const TMatrix4f& m)
{
    Matrix result;
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            result.val[r][c] = m[r][c];
    return result;
}

bool IsIdentity(const TMatrix4f& m)
{
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

// Row vector times matrix with the translation row, no division.
TPoint3D RowTransform(const TPoint3D& p, const Matrix& m)
{
    return {p.x * m.val[0][0] + p.y * m.val[1][0] + p.z * m.val[2][0] + m.val[3][0],
            p.x * m.val[0][1] + p.y * m.val[1][1] + p.z * m.val[2][1] + m.val[3][1],
            p.x * m.val[0][2] + p.y * m.val[1][2] + p.z * m.val[2][2] + m.val[3][2]};
}

bool IsOrthogonal(const TGLCamera& camera)
{
    return camera.CameraStyle == csOrthogonal || camera.CameraStyle == csOrtho2D;
}

TCAD_ViewDimensions TransformedBox(const TPointList& corners, const Matrix& m)
{
    constexpr double big = 2147483647.0;
    TPoint3D tmax{-big, -big, -big};
    TPoint3D tmin{big, big, big};
    for (const TPoint3D& p : corners) {
        const TPoint3D t = RowTransform(p, m);
        tmax = {std::max(tmax.x, t.x), std::max(tmax.y, t.y), std::max(tmax.z, t.z)};
        tmin = {std::min(tmin.x, t.x), std::min(tmin.y, t.y), std::min(tmin.z, t.z)};
    }
    TCAD_ViewDimensions box;
    box.Init(tmax.x, tmax.y, tmax.z, tmin.x, tmin.y, tmin.z);
    return box;
}
} // namespace

void SignalStopDrawing()
{
    StopDrawingFlag = true;
}

bool StopDrawingSignalled()
{
    return StopDrawingFlag;
}

// ---------------------------------------------------------------------------------------------
// Construction

TCAD_View::TCAD_View(QWidget* parent)
    : QWidget(parent)
    , FCurrentOCS(IdentityMatrix)
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FScrollpanel_rechts = new QWidget(this);
    FScrollpanel_rechts->setFixedWidth(barWidth);
    FScrollpanel_unten = new QWidget(this);
    FScrollpanel_unten->setFixedHeight(barWidth);
    CreateButtons();

    FScrollBar_rechts = new QScrollBar(Qt::Vertical, FScrollpanel_rechts);
    FScrollBar_unten = new QScrollBar(Qt::Horizontal, FScrollpanel_unten);
    for (QScrollBar* bar : {FScrollBar_rechts, FScrollBar_unten}) {
        bar->setRange(0, 1000);
        bar->setValue(500);
        bar->setPageStep(917);
        bar->setFocusPolicy(Qt::NoFocus);
        QObject::connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int) {
            if (FScrollHandlersAttached)
                ScrollBars_Scroll(bar, scTrack, bar->sliderPosition());
        });
        QObject::connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
            if (FScrollHandlersAttached)
                ScrollBars_Scroll(bar, scEndScroll, bar->value());
        });
    }
    CreateScene();
    FInitialized = true;
    SetCameraFocallength(100.0f);
    LayoutButtons();
}

TCAD_View::~TCAD_View()
{
    UpdateLimit = nullptr;
    OnRender = nullptr;
    OnBeforeRender = nullptr;
    OnAfterRender = nullptr;
    if (FRootGLObject)
        RemoveAllLightSources();
    if (FClientAreaGL) {
        FClientAreaGL->SetCamera(nullptr);
        FClientAreaGL->Buffer().Scene = nullptr;
    }
    std::lock_guard guard(LockCountGuard());
    FLockCount = 0;
}

void TCAD_View::CreateButtons()
{
    for (int i = 0; i < zbCount; ++i) {
        auto* button = new QToolButton(FScrollpanel_unten);
        const TButtonInfo& info = ButtonInfos[static_cast<std::size_t>(i)];
        const QString hint = QString::fromUtf8(info.Hint);
        button->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        button->setStatusTip(hint.section(QLatin1Char('|'), -1));
        button->setAutoRaise(true);
        button->setCheckable(info.Checkable);
        button->setIcon(PlaceholderGlyph(info.Glyph));
        button->setIconSize(QSize(14, 14));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(15 * i, 0, 15, FScrollpanel_unten->height());
        const auto which = static_cast<TZoomButton>(i);
        QObject::connect(button, &QToolButton::clicked, this, [this, which] { ButtonClicked(which); });
        FButtons[static_cast<std::size_t>(i)] = button;
    }
}

void TCAD_View::CreateScene()
{
    try {
        FClientAreaGL = new TGLSceneViewer(this);
        FClientAreaScene = std::make_unique<TGLScene>();
        FCamera = FClientAreaScene->Objects().AddNewChild<TCADCamera>();
        FRootGLObject = FClientAreaScene->Objects().AddNewChild<TGLTbxBaseRootClass>();
        FRootGLObject->OnRender = [this](TRenderContextInfo& rci, bool self, bool children) {
            RenderHook(rci, self, children);
        };
        FCamera->Initialize();
        FClientAreaGL->Buffer().Scene = FClientAreaScene.get();
        FClientAreaGL->SetCamera(FCamera);
        FClientAreaGL->Buffer().BackgroundColor = {1, 1, 1, 1};
        FClientAreaGL->OnMouseDown = [this](QMouseEvent* e) { ViewerMouseDown(e); };
        FClientAreaGL->OnMouseMove = [this](QMouseEvent* e) { ViewerMouseMove(e); };
        FClientAreaGL->OnMouseUp = [this](QMouseEvent* e) { ViewerMouseUp(e); };
        FCamera->Arcball().SetXRadius(static_cast<float>(ViewerWidth()) / 2.0f);
        FCamera->Arcball().SetYRadius(static_cast<float>(ViewerHeight()) / 2.0f);
    } catch (const std::exception&) {
        // The view stays without a working scene.
    }
}

void TCAD_View::ButtonClicked(TZoomButton b)
{
    const auto raise = [](const TCADNotifyEvent& event) {
        if (event)
            event(nullptr);
    };
    switch (b) {
    case zbAlles: raise(OnZoomAllesBtnClick); break;
    case zbVorher: raise(OnZoomVorherBtnClick); break;
    case zbFenster:
        PushViewMemory();
        raise(OnCancelZoom);
        raise(OnZoomFensterClick);
        break;
    case zbGroesser: raise(OnZoomGroesserBtnClick); break;
    case zbKleiner: raise(OnZoomKleinerBtnClick); break;
    case zbPan:
        PushViewMemory();
        raise(OnCancelZoom);
        raise(OnPanClick);
        break;
    case zbRotate:
        PushViewMemory();
        raise(OnCancelZoom);
        raise(OnRotateClick);
        break;
    case zbOrigin:
        PushViewMemory();
        raise(OnZoomOriginBtnClick);
        break;
    case zbSpecial: raise(OnZoomSpecialBtnClick); break;
    case zbCount: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Update, painting and locks

void TCAD_View::BeginUpdate()
{
    ++FPaintLock;
    if (FClientAreaGL)
        FClientAreaGL->Buffer().BeginUpdate();
}

void TCAD_View::EndUpdate()
{
    if (FPaintLock > 0)
        --FPaintLock;
    if (FClientAreaGL)
        FClientAreaGL->Buffer().EndUpdate();
    if (FPaintLock == 0)
        Invalidate();
}

void TCAD_View::Invalidate()
{
    if (FPaintLock > 0 || !FInitialized || !FClientAreaGL)
        return;
    if (OnPaint)
        OnPaint(nullptr);
    FClientAreaGL->update();
}

void TCAD_View::Lock()
{
    {
        std::lock_guard guard(LockCountGuard());
        ++FLockCount;
    }
    FLock.lock();
}

void TCAD_View::UnLock()
{
    FLock.unlock();
    std::lock_guard guard(LockCountGuard());
    --FLockCount;
}

bool TCAD_View::TryLock()
{
    std::lock_guard guard(LockCountGuard());
    if (FLockCount != 0)
        return false;
    ++FLockCount;
    FLock.lock();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Coordinates

Matrix TCAD_View::GetCurrentOCS()
{
    if (!FRootGLObject || !FCamera)
        return FCurrentOCS;
    Lock();
    const Matrix result = CADUtilities::MultiplyMatrix(ToDouble(FCamera->Arcball().Matrix()),
                                                       ToDouble(FRootGLObject->GetMatrix()));
    UnLock();
    return result;
}

QPoint TCAD_View::CAD_to_Screen(const TPoint3D& P, const Matrix* M)
{
    return ScreenProjection()(P, M);
}

coord_convert TCAD_View::ScreenProjection()
{
    // Before the first frame the scene has not been set up.
    if (!FClientAreaGL
        || (IsIdentity(FClientAreaGL->Buffer().ProjectionMatrix())
            && IsIdentity(FClientAreaGL->Buffer().ViewMatrix())))
        return [](const TPoint3D&, const Matrix*) { return QPoint(); };
    return CameraProjection();
}

coord_convert TCAD_View::CameraProjection()
{
    if (!FClientAreaGL)
        return [](const TPoint3D&, const Matrix*) { return QPoint(); };
    const TGLSceneBuffer& buffer = FClientAreaGL->Buffer();
    const Matrix current = GetCurrentOCS();
    const TMatrix4d view = buffer.CurrentViewMatrix();
    const TMatrix4d projection = buffer.CurrentProjectionMatrix();
    const GLProjection::TViewport viewport = buffer.Viewport();
    const int height = ViewerHeight();
    return [this, current, view, projection, viewport, height](const TPoint3D& P, const Matrix* M) {
        const TPoint3D p = RowTransform(P, M ? *M : current);
        const TPoint3D single{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
        const auto screen =
            viewport.IsEmpty() ? std::nullopt : GLProjection::Project(single, view, projection, viewport);
        if (!screen) {
            Zoom_Vorher();
            return QPoint();
        }
        // A point far outside the view (a scale gone wild) stays a pixel, not an overflowed int.
        const auto pixel = [](double v) {
            constexpr double limit = 1 << 30;
            return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
        };
        return QPoint(pixel(screen->x), height - pixel(screen->y));
    };
}

TPoint3D TCAD_View::Screen_to_CAD3D(const QPoint& P1)
{
    if (!FClientAreaGL)
        return {};
    const auto world = FClientAreaGL->Buffer().ScreenToWorld(P1.x(), ViewerHeight() - P1.y(), 0.0);
    return world ? *world : TPoint3D{};
}

TPoint3D TCAD_View::Screen_to_CAD3D(const QPoint& P1, const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal)
{
    if (!FClientAreaGL)
        return {};
    const Matrix ocs = GetCurrentOCS();
    const TPoint3D point = CADUtilities::TransformPoint(PlanePoint, ocs);
    // The normal as a direction: the origin's image is taken off.
    const TPoint3D normal =
        CADUtilities::TransformPoint(PlaneNormal, ocs) - CADUtilities::TransformPoint({}, ocs);
    TPoint3D hit;
    if (!FClientAreaGL->Buffer().ScreenVectorIntersectWithPlane(P1.x(), ViewerHeight() - P1.y(), point,
                                                                normal, hit))
        return {};
    return CADUtilities::InverseTransformPoint(ocs, hit);
}

int TCAD_View::ViewerWidth() const
{
    return FClientAreaGL ? FClientAreaGL->width() : 0;
}

int TCAD_View::ViewerHeight() const
{
    return FClientAreaGL ? FClientAreaGL->height() : 0;
}

// ---------------------------------------------------------------------------------------------
// Camera and view

bool TCAD_View::AskLimits(bool ATransformed, TCAD_ViewDimensions& Limits) const
{
    if (!UpdateLimit)
        return false;
    UpdateLimit(ATransformed, Limits);
    return true;
}

void TCAD_View::ReSetCamera(bool aDepthOfViewOnly)
{
    TCAD_ViewDimensions limits;
    if (FCamera && AskLimits(true, limits))
        FCamera->ReSetCameraWithLimits(limits, aDepthOfViewOnly);
}

void TCAD_View::Reset_Matrix()
{
    FCurrentOCS = IdentityMatrix;
    FCurrentOCS.val[1][1] = -1;
    FCurrentOCS.val[2][2] = -1;
    if (FRootGLObject) {
        FRootGLObject->ResetMatrix();
        FCurrentOCS = GetCurrentOCS();
    }
    if (FCamera)
        FCamera->Arcball().Init(static_cast<float>(ViewerWidth()) / 2.0f);
}

void TCAD_View::Ansicht(TViewDirection ViewDirection)
{
    if (!FRootGLObject)
        return;
    PushViewMemory();
    FClientAreaGL->Buffer().BeginUpdate();
    FCamera->Arcball().Init(static_cast<float>(ViewerWidth()) / 2.0f);
    FRootGLObject->ResetMatrix();
    switch (ViewDirection) {
    case vdFront: FRootGLObject->Pitch(90); break;
    case vdBack:
        FRootGLObject->Pitch(90);
        FRootGLObject->Roll(180);
        break;
    case vdLeft:
        FRootGLObject->Pitch(90);
        FRootGLObject->Roll(-90);
        break;
    case vdRight:
        FRootGLObject->Pitch(90);
        FRootGLObject->Roll(90);
        break;
    case vdTop: break;
    case vdBottom:
        FRootGLObject->Pitch(180);
        FRootGLObject->Roll(180);
        break;
    }
    ReSetCamera(false);
    FCurrentOCS = GetCurrentOCS();
    FClientAreaGL->Buffer().EndUpdate();
    if (OnZoomAllesBtnClick)
        OnZoomAllesBtnClick(nullptr);
}

void TCAD_View::RotateAxis(TArtRotation ArtRotation, double ArtAngle)
{
    if (!FRootGLObject)
        return;
    FClientAreaGL->Buffer().BeginUpdate();
    const auto angle = static_cast<float>(ArtAngle);
    if (ArtRotation == rotX)
        FRootGLObject->Pitch(angle);
    else if (ArtRotation == rotY)
        FRootGLObject->Turn(angle);
    else if (ArtRotation == rotZ)
        FRootGLObject->Roll(angle);
    ReSetCamera(false);
    FCurrentOCS = GetCurrentOCS();
    FClientAreaGL->Buffer().EndUpdate();
    ReSet_ScrollParams();
}

void TCAD_View::RotateAxis(const TPoint3D& Vector, double Angle)
{
    if (!FRootGLObject)
        return;
    FClientAreaGL->Buffer().BeginUpdate();
    FRootGLObject->RotateAbsolute(
        {static_cast<float>(Vector.x), static_cast<float>(Vector.y), static_cast<float>(Vector.z)},
        static_cast<float>(Angle));
    ReSetCamera(false);
    FCurrentOCS = GetCurrentOCS();
    FClientAreaGL->Buffer().EndUpdate();
    ReSet_ScrollParams();
}

void TCAD_View::Move(double Ax, double Ay, double Az)
{
    if (!FCamera)
        return;
    FCamera->Translate(static_cast<float>(Ax), static_cast<float>(Ay), static_cast<float>(Az));
    ReSetCamera(false);
    FCurrentOCS = GetCurrentOCS();
}

void TCAD_View::Pan(int Ax, int Ay)
{
    try {
        if (FCamera && FClientAreaGL) {
            const TGLSceneBuffer& buffer = FClientAreaGL->Buffer();
            const int h = ViewerHeight();
            if (IsOrthogonal(*FCamera)) {
                const auto s = buffer.ScreenToWorld(AktPanStartpunkt.x(), h - AktPanStartpunkt.y());
                const auto e = buffer.ScreenToWorld(Ax, h - Ay);
                if (s && e)
                    FCamera->Translate(static_cast<float>(s->x - e->x), static_cast<float>(s->y - e->y),
                                       static_cast<float>(s->z - e->z));
            } else {
                TPoint3D s;
                TPoint3D e;
                if (buffer.ScreenVectorIntersectWithPlane(AktPanStartpunkt.x(), h - AktPanStartpunkt.y(), {},
                                                          {0, 0, 1}, s)
                    && buffer.ScreenVectorIntersectWithPlane(Ax, h - Ay, {}, {0, 0, 1}, e))
                    FCamera->Translate(static_cast<float>(s.x - e.x), static_cast<float>(s.y - e.y),
                                       static_cast<float>(s.z - e.z));
            }
            ReSet_ScrollParams();
            Invalidate();
        }
    } catch (const std::exception&) {
        // A failed pan leaves the camera where it was.
    }
    AktPanStartpunkt = QPoint(Ax, Ay);
}

void TCAD_View::CenterPicture()
{
    FScrollBar_rechts->setValue(500);
    FScrollBar_unten->setValue(500);
}

void TCAD_View::AddLightSource(std::unique_ptr<TGLLightSource> Light)
{
    if (FRootGLObject)
        FRootGLObject->AddChild(std::move(Light));
}

void TCAD_View::RemoveAllLightSources()
{
    for (int i = FRootGLObject->Count() - 1; i >= 0; --i)
        if (dynamic_cast<TGLLightSource*>(FRootGLObject->Children(i)))
            FRootGLObject->Remove(FRootGLObject->Children(i));
}

void TCAD_View::AssignScene(const TCAD_View& Source)
{
    if (!FCamera || !FRootGLObject || !Source.FCamera || !Source.FRootGLObject)
        return;
    FCamera->Assign(*Source.FCamera);
    FCameraFocallength = Source.FCameraFocallength;
    FRootGLObject->Assign(*Source.FRootGLObject);
    FRootGLObject->OnRender = [this](TRenderContextInfo& rci, bool self, bool children) {
        RenderHook(rci, self, children);
    };
    FCurrentOCS = GetCurrentOCS();
}

void TCAD_View::PushViewMemory()
{
    if (FCamera && FRootGLObject)
        FCamera->AddViewMemoryItem(*FRootGLObject);
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TCAD_View::Zoom(double Faktor)
{
    if (!FInitialized || !FCamera)
        return;
    PushViewMemory();
    FCamera->SceneScale = static_cast<float>(FCamera->SceneScale * Faktor);
    ReSet_ScrollParams();
    Invalidate();
}

void TCAD_View::Zoom_Groesser(TObject* /*CurrentSpace*/)
{
    if (OnCancelZoom)
        OnCancelZoom(nullptr);
    Zoom(FZoomSchrittweite);
}

void TCAD_View::Zoom_Kleiner(TObject* /*Sender*/)
{
    if (OnCancelZoom)
        OnCancelZoom(nullptr);
    Zoom(1.0 / FZoomSchrittweite);
}

void TCAD_View::DetachScrollHandlers()
{
    FScrollHandlersAttached = false;
}

void TCAD_View::AttachScrollHandlers()
{
    FScrollHandlersAttached = true;
}

void TCAD_View::FitLimits(const TCAD_ViewDimensions& Transformed,
                          const std::function<bool(TCAD_ViewDimensions&)>& Plain, double Margin)
{
    FCurrentOCS = GetCurrentOCS();
    FCamera->CenterCameraWithLimits(Transformed);
    const TGLSceneBuffer& buffer = FClientAreaGL->Buffer();
    TCAD_ViewDimensions plain;
    if (!IsOrthogonal(*FCamera) && buffer.Width() >= 1 && buffer.Height() >= 1 && Plain(plain)) {
        FCamera->FocalLength = FCameraFocallength;
        const coord_convert project = CameraProjection();
        const double f = CADUtilities::ZoomFactorWithLimits(
            plain, ViewerWidth(), ViewerHeight(), FCurrentOCS,
            [&project](const TPoint3D& p, const Matrix& M) { return project(p, &M); });
        FCamera->SceneScale = static_cast<float>(FCamera->SceneScale * f * Margin);
    } else {
        FCamera->FocalLength = 1.0f;
        FCamera->SceneScale = static_cast<float>(
            CADUtilities::SceneScaleWithLimits(Transformed, ViewerWidth(), ViewerHeight()) * Margin);
    }
    FCurrentOCS = GetCurrentOCS();
}

void TCAD_View::Zoom_Alles(TObject* /*CurrentSpace*/)
{
    if (!FCamera)
        return;
    PushViewMemory();
    if (OnCancelZoom)
        OnCancelZoom(nullptr);
    BeginUpdate();
    DetachScrollHandlers();
    FScrollBar_rechts->setValue(500);
    FScrollBar_unten->setValue(500);
    FClientAreaGL->Buffer().BeginUpdate();
    TCAD_ViewDimensions limits;
    FCurrentOCS = GetCurrentOCS();
    if (AskLimits(true, limits))
        FitLimits(
            limits, [this](TCAD_ViewDimensions& plain) { return AskLimits(false, plain); }, 0.95);
    FClientAreaGL->Buffer().EndUpdate();
    AttachScrollHandlers();
    EndUpdate();
}

Matrix TCAD_View::SpaceMatrix(TObject* CurrentSpace)
{
    if (const auto* paper = dynamic_cast<const TCAD_PaperSpace*>(CurrentSpace))
        return paper->OCS();
    return GetCurrentOCS();
}

void TCAD_View::Zoom_Selected(TObject* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax)
{
    if (!FCamera)
        return;
    PushViewMemory();
    if (OnCancelZoom)
        OnCancelZoom(nullptr);
    BeginUpdate();
    DetachScrollHandlers();
    FScrollBar_rechts->setValue(500);
    FScrollBar_unten->setValue(500);
    FClientAreaGL->Buffer().BeginUpdate();
    TPointList corners;
    CADUtilities::BoxCornerPoints(Myemax, Myemin, corners);
    const TCAD_ViewDimensions box = TransformedBox(corners, SpaceMatrix(CurrentSpace));
    FitLimits(
        box,
        [&](TCAD_ViewDimensions& plain) {
            plain = TransformedBox(corners, SpaceMatrix(CurrentSpace));
            return true;
        },
        1.0);
    FClientAreaGL->Buffer().EndUpdate();
    AttachScrollHandlers();
    EndUpdate();
}

void TCAD_View::Zoom_SelectedNew(TObject* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax)
{
    if (!FCamera)
        return;
    PushViewMemory();
    if (OnCancelZoom)
        OnCancelZoom(nullptr);
    BeginUpdate();
    DetachScrollHandlers();
    FScrollBar_rechts->setValue(500);
    FScrollBar_unten->setValue(500);
    FClientAreaGL->Buffer().BeginUpdate();
    TCubePoints cube;
    cube.Initialize(Myemin, Myemax);
    cube.Transform(SpaceMatrix(CurrentSpace));
    FCurrentOCS = GetCurrentOCS();
    FCamera->CenterCameraWithCubePoints(cube);
    const TGLSceneBuffer& buffer = FClientAreaGL->Buffer();
    if (!IsOrthogonal(*FCamera) && buffer.Width() >= 1 && buffer.Height() >= 1) {
        cube.Initialize(Myemin, Myemax);
        FCamera->FocalLength = FCameraFocallength;
        const coord_convert project = CameraProjection();
        const double f = CADUtilities::ZoomFactorWithCubePoints(
            cube, buffer.Width(), buffer.Height(), FCurrentOCS,
            [&project](const TPoint3D& p, const Matrix& M) { return project(p, &M); });
        FCamera->SceneScale = static_cast<float>(FCamera->SceneScale * f);
    } else {
        FCamera->FocalLength = 1.0f;
        FCamera->SceneScale =
            static_cast<float>(CADUtilities::SceneScaleWithCubePoints(cube, ViewerWidth(), ViewerHeight()));
    }
    FCurrentOCS = GetCurrentOCS();
    FClientAreaGL->Buffer().EndUpdate();
    AttachScrollHandlers();
    EndUpdate();
}

void TCAD_View::Zoom_Vorher()
{
    if (!FCamera || FCamera->Viewmemory().Count() < 2)
        return;
    const std::unique_ptr<TViewMemoryItem> item = FCamera->Viewmemory().Pop();
    FCamera->Arcball().LoadFromUniobject(&item->ArcballInfo());
    FCamera->SetPosition(item->Position);
    FCamera->SetUp(item->Up);
    FCamera->SetDirection(item->Direction);
    FCamera->FocalLength = item->Focallength;
    FCamera->DepthOfView = item->DepthOfView;
    FCamera->SceneScale = item->Scenescale;
    FCamera->CameraStyle = item->CameraStyle;
    FRootGLObject->SetUp(item->RootGLaobjectUp);
    FRootGLObject->SetDirection(item->RootGLaobjectDir);
    ReSetCamera(false);
    ReSet_ScrollParams();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and buttons

void TCAD_View::ReSet_ScrollParams()
{
    DetachScrollHandlers();
    const auto restore = qScopeGuard([this] { AttachScrollHandlers(); });
    if (!FClientAreaGL || !FClientAreaGL->HasRenderingContext())
        return;
    const int w = ViewerWidth();
    const int h = ViewerHeight();
    const int cx = w / 2;
    const int cy = h / 2;
    TCAD_ViewDimensions limits;
    if (!AskLimits(false, limits) || !FScrollsVisible)
        return;
    TPointList corners;
    CADUtilities::LimitsCornerPoints(limits, corners);
    const Matrix ocs = GetCurrentOCS();
    int minX = 2147483647, minY = 2147483647, maxX = -2147483647, maxY = -2147483647;
    for (const TPoint3D& p : corners) {
        const QPoint s = CAD_to_Screen(p, &ocs);
        minX = std::min(minX, s.x());
        maxX = std::max(maxX, s.x());
        minY = std::min(minY, s.y());
        maxY = std::max(maxY, s.y());
    }
    minX = std::min(minX, cx);
    maxX = std::max(maxX, cx);
    minY = std::min(minY, cy);
    maxY = std::max(maxY, cy);
    const auto inside = [](int lo, int hi, int extent) {
        return lo >= 0.1 * extent && lo <= 0.9 * extent && hi >= 0.1 * extent && hi <= 0.9 * extent;
    };
    const bool horizontal = !inside(minX, maxX, w);
    FScrollBar_unten->setVisible(horizontal);
    if (horizontal != FScrollpanel_unten->isVisible())
        LayoutButtons();
    const bool vertical = !inside(minY, maxY, h);
    FScrollBar_rechts->setVisible(vertical);
    if (vertical != FScrollpanel_rechts->isVisible()) {
        FScrollpanel_rechts->setVisible(vertical);
        resizeEvent(nullptr);
    }
    const auto position = [](int lo, int hi, int c) {
        double d = hi - lo;
        if (d < 1e-10)
            d = 1;
        const auto product = static_cast<float>(1000.0 / d * (hi - c));
        return 1000 - static_cast<int>(std::trunc(product));
    };
    if (horizontal)
        FScrollBar_unten->setValue(position(minX, maxX, cx));
    if (vertical)
        FScrollBar_rechts->setValue(position(minY, maxY, cy));
}

void TCAD_View::ScrollBars_Scroll(QScrollBar* Sender, TScrollCode ScrollCode, int ScrollPos)
{
    try {
        if (ScrollCode != scEndScroll)
            FScrollbarlocked = true;
        double dx = 0.0;
        double dy = 0.0;
        int delta = 0;
        TCAD_ViewDimensions limits;
        if (Sender == FScrollBar_unten) {
            FScrollUnten_Scrolling = true;
            delta = ScrollPos - Sender->value();
            if (delta != 0 && AskLimits(true, limits))
                dx = -delta * static_cast<double>(limits.X().GetMax() - limits.X().GetMin()) / 1000.0;
        } else if (Sender == FScrollBar_rechts) {
            FScrollRechts_Scrolling = true;
            delta = ScrollPos - Sender->value();
            if (delta != 0 && AskLimits(true, limits))
                dy = -delta * static_cast<double>(limits.Y().GetMax() - limits.Y().GetMin()) / 1000.0;
        }
        if (ScrollCode == scEndScroll) {
            FScrollbarlocked = false;
            FScrollUnten_Scrolling = false;
            FScrollRechts_Scrolling = false;
            ReSet_ScrollParams();
        }
        if (delta != 0) {
            Move(-dx, dy, 0);
            if (FClientAreaGL)
                FClientAreaGL->repaint();
        }
    } catch (const std::exception&) {
        // A failed scroll leaves the camera where it was.
    }
}

int TCAD_View::ScrollPosRechts() const
{
    return FScrollBar_rechts->value();
}

int TCAD_View::ScrollPosUnten() const
{
    return FScrollBar_unten->value();
}

int TCAD_View::GetVisibleZoomButtons() const
{
    int mask = 0;
    for (int i = 0; i < zbCount; ++i)
        if (!FButtons[static_cast<std::size_t>(i)]->isHidden())
            mask |= 1 << i;
    return mask;
}

void TCAD_View::SetVisibleZoomButtons(int Value)
{
    for (int i = 0; i < zbCount; ++i)
        FButtons[static_cast<std::size_t>(i)]->setVisible((Value & (1 << i)) != 0);
    LayoutButtons();
}

void TCAD_View::LayoutButtons()
{
    int shown = 0;
    for (QToolButton* button : FButtons) {
        if (button->isHidden())
            continue;
        button->setGeometry(15 * shown, 0, 15, FScrollpanel_unten->height());
        ++shown;
    }
    FScrollpanel_unten->setVisible(FScrollsVisible || GetVisibleZoomButtons() > 0);
    const int left = 19 * (shown + 1);
    const int rightWidth = FScrollpanel_rechts->isHidden() ? 0 : FScrollpanel_rechts->width();
    FScrollBar_unten->setGeometry(left, 0, std::max(0, width() - rightWidth - left),
                                  FScrollpanel_unten->height());
}

void TCAD_View::SetScrollsVisible(bool Value)
{
    FScrollsVisible = Value;
    FScrollBar_rechts->setVisible(Value);
    FScrollBar_unten->setVisible(Value);
    FScrollpanel_rechts->setVisible(Value);
    FScrollpanel_unten->setVisible(Value);
    LayoutButtons();
    resizeEvent(nullptr);
}

void TCAD_View::SetViewStatus(TCADViewStatus Value)
{
    FSollViewStatus = Value;
    FPanActive = false;
    ReSet_ScrollParams();
}

void TCAD_View::SetClientAreaColor(QColor Value)
{
    if (FClientAreaGL)
        FClientAreaGL->Buffer().BackgroundColor = {static_cast<float>(Value.redF()),
                                                   static_cast<float>(Value.greenF()),
                                                   static_cast<float>(Value.blueF()), 1.0f};
}

void TCAD_View::SetCameraFocallength(float Value)
{
    FCameraFocallength = Value;
    if (FCamera)
        FCamera->FocalLength = Value;
}

void TCAD_View::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int rightWidth = FScrollpanel_rechts->isHidden() ? 0 : FScrollpanel_rechts->width();
    const int bottomHeight = FScrollpanel_unten->isHidden() ? 0 : FScrollpanel_unten->height();
    FScrollpanel_unten->setGeometry(0, height() - FScrollpanel_unten->height(), width(),
                                    FScrollpanel_unten->height());
    FScrollpanel_rechts->setGeometry(width() - FScrollpanel_rechts->width(), 0, FScrollpanel_rechts->width(),
                                     height() - bottomHeight);
    FScrollBar_rechts->setGeometry(0, 0, FScrollpanel_rechts->width(), FScrollpanel_rechts->height());
    if (FClientAreaGL) {
        FClientAreaGL->setGeometry(0, 0, std::max(0, width() - rightWidth),
                                   std::max(0, height() - bottomHeight));
        FCamera->Arcball().SetXRadius(static_cast<float>(ViewerWidth()) / 2.0f);
        FCamera->Arcball().SetYRadius(static_cast<float>(ViewerHeight()) / 2.0f);
    }
    LayoutButtons();
    ReSet_ScrollParams();
}

// ---------------------------------------------------------------------------------------------
// Rendering and the mouse

void TCAD_View::RenderHook(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    glPushMatrix();
    const TMatrix4f& arcball = FCamera->Arcball().Matrix();
    glMultMatrixf(&arcball[0][0]);
    if (OnBeforeRender)
        OnBeforeRender(rci, renderSelf, renderChildren);
    if (OnRender)
        OnRender(rci, renderSelf, renderChildren);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    FCamera->Arcball().Render();
    if (FCamera->ShowAxes)
        FCamera->RenderAxes(ViewerWidth(), ViewerHeight());
    if (OnAfterRender)
        OnAfterRender(rci, renderSelf, renderChildren);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}

void TCAD_View::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown)
        OnKeyDown(nullptr, event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void TCAD_View::ViewerMouseDown(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(nullptr, event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TCAD_View::ViewerMouseMove(QMouseEvent* event)
{
    if (!FInitialized)
        return;
    const QPoint p = event->position().toPoint();
    if (ForceMouseMoveEvent && OnMouseMove)
        OnMouseMove(nullptr, event->modifiers(), p.x(), p.y());
    if (FSollViewStatus == vsPan) {
        if (!FPanActive) {
            AktPanStartpunkt = p;
            FPanActive = true;
        } else {
            Pan(p.x(), p.y());
        }
    } else if (!ForceMouseMoveEvent && OnMouseMove) {
        OnMouseMove(nullptr, event->modifiers(), p.x(), p.y());
    }
}

void TCAD_View::ViewerMouseUp(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(nullptr, event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
}
