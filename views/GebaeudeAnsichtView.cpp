// The view services of a building view: the CAD view in its parent, the start orientation, the
// camera, picking on the roof plane and the keys and buttons it answers.

#include "GebaeudeAnsicht.h"

#include "CADCamera.h"
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADLimits.h"
#include "CADMainForm.h"
#include "CADUtilities.h"
#include "CADView.h"
#include "GLSceneViewer.h"
#include "GrafikDebugForm.h"
#include "NumberLists.h"
#include "UniCADObject.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <limits>

using namespace CADUtilities;

namespace {
// The building views' anti-aliasing.
constexpr TGLAntiAliasing ViewAntiAliasing = aa4xHQ;

// The low byte is red, so 0x0000FF comes out as pure red and 0xFF0000 as blue. The button face
// value is a marker and no mix of channels, so it is resolved through the palette before the bytes
// are split.
QColor FromBGR(std::int32_t Value)
{
    if (Value == TGebaeudeAnsicht::clBtnFace)
        return QApplication::palette().color(QPalette::Button);
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}
} // namespace

bool TGebaeudeAnsicht::DisplayShowsOpenGL()
{
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

int TGebaeudeAnsicht::ViewSamples()
{
    return TGLSceneViewer::SamplesOf(ViewAntiAliasing);
}

// The delegated constructor has to provide the document, as it is used here at once. With a null
// Parent no view is made; CreateView can then be called later, once there is a widget to hold it.
TGebaeudeAnsicht::TGebaeudeAnsicht(const THausParameterList& params, QWidget* Parent,
                                   const TGLMaterialLibrary* MaterialLib, bool ShowDachLatten)
    : TGebaeudeAnsicht(params, ShowDachLatten)
{
    FDocument->SetMaterialLibrary(MaterialLib);
    FDocument->Fang->SetSearchType(ftObject);
    FDocument->Fang->SetFangStyle(fsRed_and_Bold);
    if (Parent)
        CreateView(Parent);
}

// Returns true only for the call that made the view. A repeated call returns false, so a caller
// can hang its first-time setup on the result.
bool TGebaeudeAnsicht::CreateView(QWidget* Parent)
{
    // Every view on screen has its light editor, also where the display shows no OpenGL.
    if (!FLightKonfigurationForm)
        FLightKonfigurationForm = std::make_unique<TGrafikDebugForm>();
    if (View() || !DisplayShowsOpenGL())
        return false;
    // The CAD host form fills the parent and takes over the document; its view fills the form.
    // The parent frees the form with itself, unless the building view goes first.
    auto* form = new TCADMainForm(Parent);
    FCADMainForm = form;
    // The move empties FOwnDocument. FDocument stays the way to reach the document, whichever of
    // the two owns it.
    form->TakeDocument(std::move(FOwnDocument));
    if (Parent) {
        QLayout* layout = Parent->layout();
        // An existing layout is kept; a new one gets no margins, so that the form reaches the
        // edges of the parent.
        if (!layout) {
            layout = new QVBoxLayout(Parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(form);
        // Layouts otherwise wait for the event loop. Size and layout are forced here so that the
        // panel has its real extent when the document puts its view into it.
        form->setGeometry(Parent->rect());
        form->layout()->activate();
    }
    // This creates the view: View() is null before it and is dereferenced right after.
    FDocument->Initialize(form->CADViewPanel());
    TCAD_View& view = *View();
    // Focusing the form (the wheel over a view, a pan) gives the keys to the view.
    form->setFocusProxy(&view);
    SetBackgroundColor(0xFFFFFF);
    // Turns about different axes do not commute, so the order of these four is part of the
    // orientation.
    view.RotateAxis(rotX, 50);
    view.RotateAxis(rotZ, -65);
    view.RotateAxis(rotY, -10);
    view.RotateAxis(rotX, 5);
    view.ClientAreaGL()->SetAntiAliasing(ViewAntiAliasing);
    // The camera is perspective although PerspectiveView reads false until it is set.
    TCADCamera& camera = view.ClientAreaCamera();
    camera.CameraStyle = csPerspective;
    view.SetCameraFocallength(100);
    camera.SceneScale = 1;
    camera.CameraZDistance = 250;
    view.OnZoomOriginBtnClick = [this](TObject*) { DoCADViewZoomOriginal(); };
    // A click in the view gives it the keys, so that Escape reaches it.
    view.setFocusPolicy(Qt::ClickFocus);
    view.OnKeyDown = [this](TObject*, int Key, Qt::KeyboardModifiers) { DoCADViewKeyDown(Key); };
    // Picking goes by construction; a click draws nothing by itself.
    FDocument->Fang->DrawAfterSearchForConstruction = false;
    FDocument->Fang->SelectionPrioryList->NewItem(0);
    // Only the button is handed on, so the default of Beenden decides which buttons end the pan
    // mode.
    FDocument->OnMouseUp = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        DoCADViewMouseUp(Button);
    };
    view.show();
    form->show();
    return true;
}

TCAD_View* TGebaeudeAnsicht::View() const
{
    return FDocument->CurrentView();
}

void TGebaeudeAnsicht::ShowLightEditor()
{
    if (!FLightKonfigurationForm)
        return;
    // The dialog runs its own event loop, in which the view can be destroyed. The QPointer is null
    // then and EndUpdate is skipped; otherwise it closes the BeginUpdate from before the dialog.
    const QPointer<TCAD_View> view = View();
    if (view)
        view->BeginUpdate();
    FLightKonfigurationForm->exec();
    if (view)
        view->EndUpdate();
}

// One flag per node, depth first with a parent before its children: group A with a1 and a2, then
// group B, gives A, a1, a2, B. Children of a hidden node are listed too, with their own flag.
// Without floors the result is empty.
std::vector<bool> TGebaeudeAnsicht::ShownNodes() const
{
    std::vector<bool> shown;
    // A lambda cannot name itself, so it gets itself as an argument. The explicit void is needed
    // because the recursive call comes before a return type could be deduced.
    const auto walk = [&shown](const TUniversalCADList& list, const auto& self) -> void {
        for (const auto& node : list) {
            shown.push_back(node->GetVisible());
            if (const TUniversalCADList* children = node->GetChildList())
                self(*children, self);
        }
    };
    if (FDocument && FDocument->Floors)
        walk(*FDocument->Floors, walk);
    return shown;
}

// Reads the group's own flag. A missing group also gives false; HasGroup tells the two cases
// apart.
bool TGebaeudeAnsicht::IsGroupShown(const QString& Name) const
{
    const TUniversalCADObject* group =
        FDocument && FDocument->Floors ? FDocument->Floors->SearchObjectByName(Name, false, false) : nullptr;
    return group && group->GetVisible();
}

bool TGebaeudeAnsicht::HasGroup(const QString& Name) const
{
    return FDocument && FDocument->Floors && FDocument->Floors->SearchObjectByName(Name, false, false);
}

// Returns the group, or null when there is none to switch. The guard ends the update on leaving,
// after the visibility is set and also when a step throws.
TUniversalCADObject* TGebaeudeAnsicht::ShowGroup(const QString& Name, bool Value)
{
    TCAD_View* view = View();
    if (view)
        view->BeginUpdate();
    const auto update = qScopeGuard([view] {
        if (view)
            view->EndUpdate();
    });
    TUniversalCADObject* group = PrepareGroup(Name, false);
    if (group)
        group->SetVisible(Value);
    return group;
}

// The form follows its parent's size. An unchanged size is left alone, so repeated calls cost no
// new layout.
void TGebaeudeAnsicht::UpdateSize()
{
    if (!View() || !FCADMainForm || !FCADMainForm->parentWidget())
        return;
    const QSize size = FCADMainForm->parentWidget()->size();
    if (FCADMainForm->size() != size) {
        FCADMainForm->setGeometry(0, 0, size.width(), size.height());
        FCADMainForm->layout()->activate();
    }
}

// Intersects the pointer's ray with the plane through the first three roof points. The range test
// relies on the roof types from dtPultdach to dtWalmdach_Giebelseite being consecutive. On false,
// Point is left untouched.
bool TGebaeudeAnsicht::ScreenToDachflaeche(int X, int Y, TPoint3D& Point) const
{
    TCAD_View* view = View();
    const TDachtyp typ = FParams.GetDachtyp();
    if (!view || typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return false;
    const std::array<TPoint3D, 10> roof = FParams.DachPunkte();
    // The normal is the cross product of the edges 0 to 1 and 1 to 2. The factor 0.01 takes roof
    // points to drawing units, 5000 to 50; the plane's point below needs the same factor.
    const TPoint3D n = Normalize(CrossProduct((roof[1] - roof[0]) * 0.01, (roof[2] - roof[1]) * 0.01));
    // Three points that coincide or lie in line span no plane, and the zero vector shows it.
    if (n == TPoint3D{})
        return false;
    // The view intersects in drawing coordinates; its own coordinate system is taken care of.
    Point = view->Screen_to_CAD3D(QPoint(X, Y), roof[1] * 0.01, n);
    return true;
}

void TGebaeudeAnsicht::SetPerspectiveView(bool Value)
{
    if (Value == FPerspectiveView)
        return;
    // Stored before the view is looked up, so the choice is kept without a view too.
    FPerspectiveView = Value;
    TCAD_View* view = View();
    if (!view)
        return;
    view->ClientAreaCamera().CameraStyle = Value ? csPerspective : csOrthogonal;
    // The projection changes how large the drawing appears, so it is fitted again; the orthogonal
    // view is then enlarged one step more.
    view->Zoom_Alles(FDocument->CurrentSpace);
    if (!Value)
        view->Zoom_Groesser(FDocument->CurrentSpace);
}

// Rebuilds the building on white, records it into the picture and then gives the view the button
// colour. Without a view the picture stays as it was passed in.
void TGebaeudeAnsicht::DrawToMetafile(QPicture& ametafile)
{
    TCAD_View* view = View();
    if (!view)
        return;
    {
        // The inner block ends the update before the camera is set and the picture recorded, so
        // both work on the finished drawing.
        view->BeginUpdate();
        const auto update = qScopeGuard([view] { view->EndUpdate(); });
        FDocument->New(true);
        BuildGebaeude();
        SetBackgroundColor(0xFFFFFF);
    }
    // Only the first picture fits the view; later ones keep the zoom that is set by then.
    if (!FIsZoomed1) {
        view->Zoom_Alles(FDocument->CurrentSpace);
        view->Zoom_Groesser(FDocument->CurrentSpace);
        FIsZoomed1 = true;
    }
    view->ReSetCamera(false);
    FDocument->DrawMetafile(ametafile, 1.0);
    SetBackgroundColor(clBtnFace);
}

void TGebaeudeAnsicht::SetBackgroundColor(std::int32_t Value)
{
    FBackgroundColor = Value;
    if (TCAD_View* view = View())
        view->SetClientAreaColor(FromBGR(Value));
}

// The reset comes first, so that the quarter turn about X starts from the neutral orientation and
// repeated calls end in the same one.
void TGebaeudeAnsicht::DoCADViewZoomOriginal()
{
    TCAD_View* view = View();
    if (!view)
        return;
    view->Reset_Matrix();
    view->RotateAxis(rotX, 90);
}

// The two modes are tested separately, so one Escape can end both. The flags are not changed here;
// that is left to the callbacks.
void TGebaeudeAnsicht::DoCADViewKeyDown(int Key)
{
    if (Key != Qt::Key_Escape)
        return;
    if (PanModeOn && OnEndPan)
        OnEndPan();
    if (RotateModeOn && OnEndRotate)
        OnEndRotate();
}

// Pressing the middle button only prepares the pan. DoCADViewPanMove starts it with the first
// movement, and DoCADViewMouseUp ends it.
void TGebaeudeAnsicht::DoCADViewMouseDown(Qt::MouseButton Button)
{
    TCAD_View* view = View();
    if (!view || view->GetViewStatus() != vsNothing || Button != Qt::MiddleButton)
        return;
    view->ClientAreaGL()->setCursor(Qt::SizeAllCursor);
    PanModeOn = true;
}

// Returns true as long as the middle button is held, also without a view, so that the caller
// leaves out its work for the free pointer. The status test lets the setup run once per pan.
bool TGebaeudeAnsicht::DoCADViewPanMove(Qt::MouseButtons Buttons)
{
    if (!(Buttons & Qt::MiddleButton))
        return false;
    TCAD_View* view = View();
    if (view && view->GetViewStatus() != vsPan) {
        CADMainform()->setFocus();
        view->SetViewStatus(vsPan);
        view->ClientAreaGL()->setCursor(Qt::SizeAllCursor);
    }
    return true;
}

// Beenden is the set of buttons that end the pan mode. For a released button outside it, the
// bitwise test gives zero: the movement stops, but PanModeOn and the cursor stay for the next
// drag.
void TGebaeudeAnsicht::DoCADViewMouseUp(Qt::MouseButton Button, Qt::MouseButtons Beenden)
{
    TCAD_View* view = View();
    if (!view)
        return;
    if (view->GetViewStatus() == vsPan) {
        view->SetViewStatus(vsNothing);
        if (Beenden & Button) {
            view->ClientAreaGL()->unsetCursor();
            PanModeOn = false;
        }
    } else if (RotateModeOn) {
        // The rotation goes on: its button is pressed again.
        view->Button(TCAD_View::zbRotate)->click();
    }
}

void TGebaeudeAnsicht::RotateZLeft()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotZ, -90);
}

bool TGebaeudeAnsicht::Ausdehnung(const std::vector<const TUniversalCADObject*>& Knoten, TPoint3D& Emin,
                                  TPoint3D& Emax)
{
    // The box starts inside out, so the first entity replaces both limits: x values 2 and 5 turn
    // it into 2 to 5. If nothing is found it stays inside out, and the false result tells the
    // caller not to use it.
    constexpr double Unendlich = std::numeric_limits<double>::max();
    Emax = {-Unendlich, -Unendlich, -Unendlich};
    Emin = {Unendlich, Unendlich, Unendlich};
    bool gefunden = false;
    // Null nodes and nodes without entities are skipped. The result is gathered with |=, which
    // does not short-circuit, so each entity still widens the box after the first hit. The callee
    // takes the maximum first, unlike this method's own parameters.
    for (const TUniversalCADObject* k : Knoten)
        if (TCAD_EntityList* entities = k ? k->GetEntities() : nullptr)
            for (const auto& entity : *entities)
                gefunden |= entity->max_min_extents(Emax, Emin);
    return gefunden;
}

bool TGebaeudeAnsicht::ZoomAuf(const std::vector<const TUniversalCADObject*>& Knoten)
{
    TPoint3D emin;
    TPoint3D emax;
    TCAD_View* view = View();
    if (!view || !Ausdehnung(Knoten, emin, emax))
        return false;
    view->Zoom_Selected(FDocument->CurrentSpace, emin, emax);
    return true;
}

// Measures just the first entity of the group's first real element. Fails if the group is missing,
// has no such element, or the element has no entities.
bool TGebaeudeAnsicht::ErstesGruppenElement(const QString& GroupName, TPoint3D& Emin, TPoint3D& Emax) const
{
    const TUniversalCADObject* gruppe = FDocument->Floors->SearchObjectByName(GroupName, false, false);
    const TUniversalCADList* kinder = gruppe ? gruppe->GetChildList() : nullptr;
    if (!kinder || kinder->Count() == 0)
        return false;
    // A new group starts with its standard construction; the elements follow it. A group emptied
    // for a rebuild starts with its first element.
    const TUniversalCADObject* erstes = kinder->GetItem(0);
    // Status and name must both match, so an element that merely shares the name still counts as
    // the first one.
    if (erstes->GetStatus_StandardObject() && erstes->GetName() == CADLimits::DefaultConstructionName) {
        if (kinder->Count() < 2)
            return false;
        erstes = kinder->GetItem(1);
    }
    const TCAD_EntityList* entities = erstes->GetEntities();
    if (!entities || entities->Count() == 0)
        return false;
    constexpr double Unendlich = std::numeric_limits<double>::max();
    Emax = {-Unendlich, -Unendlich, -Unendlich};
    Emin = {Unendlich, Unendlich, Unendlich};
    return (*entities->begin())->max_min_extents(Emax, Emin);
}

// Fits the view to the box from ErstesGruppenElement; on false the camera is unchanged.
bool TGebaeudeAnsicht::ZoomFirstGroupElement(const QString& GroupName)
{
    TCAD_View* view = View();
    TPoint3D emin;
    TPoint3D emax;
    if (!view || !ErstesGruppenElement(GroupName, emin, emax))
        return false;
    TCubePoints element;
    element.Initialize(emin, emax);
    // Two boxes are needed: this one is turned into view coordinates, while the perspective fit
    // takes the unturned one together with the matrix.
    TCubePoints gesehen = element;
    const Matrix ocs = view->GetCurrentOCS();
    gesehen.Transform(ocs);
    const int breite = view->ClientAreaGL()->width();
    const int hoehe = view->ClientAreaGL()->height();
    TCADCamera& camera = view->ClientAreaCamera();
    // Saved before the camera is touched, so that the memory holds the view as it was.
    view->PushViewMemory();
    view->BeginUpdate();
    // Centred on the element first, so that a perspective fit measures it from where the camera
    // will look at it.
    camera.CenterCameraWithCubePoints(gesehen);
    // In a parallel projection the distance does not change the size, so the scale follows
    // directly from box and window. The factor 0.9 leaves a margin: a fit of 2.0 is set as 1.8.
    if (camera.CameraStyle == csOrthogonal || camera.CameraStyle == csOrtho2D) {
        camera.FocalLength = 1.0f;
        camera.SceneScale = static_cast<float>(SceneScaleWithCubePoints(gesehen, breite, hoehe) * 0.9);
    } else {
        camera.FocalLength = view->GetCameraFocallength();
        const coord_convert projektion = view->CameraProjection();
        const double f = ZoomFactorWithCubePoints(
            element, breite, hoehe, ocs,
            [&projektion](const TPoint3D& P, const Matrix& M) { return projektion(P, &M); });
        // The perspective factor is relative to the present scale and is multiplied onto it: scale
        // 1 and factor 2 give 1.9.
        camera.SceneScale = static_cast<float>(camera.SceneScale * f * 0.95);
    }
    // The depth covers the box, the camera's distance and a reserve of 1000: a box 20 deep at
    // distance 250 gives 1270.
    camera.DepthOfView =
        static_cast<float>((gesehen.MaxZ() - gesehen.MinZ()) + 1000.0 + camera.CameraZDistance);
    view->EndUpdate();
    view->Invalidate();
    return true;
}

void TGebaeudeAnsicht::DoCADViewZoomSpecialClick()
{
    // The rafters (7) and purlins (6) of both roof faces; the roof structure builder names its
    // groups by face.
    std::vector<const TUniversalCADObject*> knoten;
    for (const QString& name :
         {QStringLiteral("DachkonstruktionVorn"), QStringLiteral("DachkonstruktionHinten")}) {
        const TUniversalCADObject* gruppe = FDocument->Floors->SearchObjectByName(name, false, false);
        if (!gruppe || !gruppe->GetChildList())
            continue;
        for (const auto& kind : *gruppe->GetChildList())
            if (kind->SortOrder == 6 || kind->SortOrder == 7)
                knoten.push_back(kind.get());
    }
    // When neither group exists or has such members, the list is empty and the view stays as it
    // is.
    ZoomAuf(knoten);
}
