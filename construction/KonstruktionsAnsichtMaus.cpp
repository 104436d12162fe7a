// The construction view's mouse: the document routes the view's buttons and moves here after its
// snap and zoom objects. The pointer only informs (hint, hand cursor, roof point for the footer);
// a pick shows a rail's pieces or a margin, and nothing is changed in the model.

#include "CADDocument.h"
#include "CADFang.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "KonstruktionsAnsicht.h"
#include "NumberLists.h"
#include "UniCADObject.h"

#include <QGuiApplication>

namespace {

constexpr std::int32_t SortDachbereichKette = 70;

// Dimension chains lie in these groups, the zone chains among their zones.
bool IstMasskette(const TUniversalCADObject& Konstruktion)
{
    if (Konstruktion.SortOrder == SortDachbereichKette)
        return true;
    const TUniversalCADObject* gruppe = Konstruktion.ParentNode();
    if (!gruppe)
        return false;
    const QString name = gruppe->GetName();
    return name == QStringLiteral("ModulMassketten") || name == QStringLiteral("RailMassketten")
           || name == QStringLiteral("XRailMassketten") || name == QStringLiteral("MasskettenHaken");
}

} // namespace

void TKonstruktionsAnsicht::HookMouse()
{
    // Clicks pick constructions; every pick reaches the selection handler, which chooses among
    // the constructions found.
    FDocument->Fang->SetSearchType(ftObject);
    FDocument->Fang->SelectionPrioryList->Clear();
    FDocument->OnMouseDown = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        DoCADViewMouseDown(Button);
    };
    FDocument->OnMouseMoving = [this](TObject*, Qt::KeyboardModifiers, int X, int Y) {
        DoKonstruktionMouseMoving(QGuiApplication::mouseButtons(), X, Y);
    };
    // Only the end of a pan or the next rotation: the view places nothing.
    FDocument->OnMouseUp = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        DoKonstruktionMouseUp(Button);
    };
    FDocument->Fang->OnConstructionsSelected = [this](TObject*) { DoKonstruktionConstructionsSelected(); };
}

void TKonstruktionsAnsicht::DoKonstruktionMouseUp(Qt::MouseButton Button)
{
    DoCADViewMouseUp(Button, Qt::MiddleButton | Qt::RightButton);
}

void TKonstruktionsAnsicht::DoKonstruktionMouseMoving(Qt::MouseButtons Buttons, int X, int Y)
{
    if (!View() || DoCADViewPanMove(Buttons))
        return;
    TPoint3D p;
    // The drawing's units are 100 mm.
    if (ScreenToDachflaeche(X, Y, p))
        SetCurrentPoint(p.x * 100, p.y * 100);
    ZeigeHinweis(X, Y);
}

void TKonstruktionsAnsicht::ZeigeHinweis(int X, int Y)
{
    TCAD_View* view = View();
    const TCADZoom_Status zoom = FDocument->Zoom->ZoomStatus();
    if (!view || zoom == zsRotate_FROM || zoom == zsRotate_TO)
        return;
    TIntegerList unterZeiger;
    FDocument->Fang->IsConstructionAtPoint(X, Y, &unterZeiger);
    const TUniversalCADObject* konstruktion = WaehleKonstruktion(unterZeiger);
    TGLSceneViewer& gl = *view->ClientAreaGL();
    if (!konstruktion) {
        gl.setToolTip(QString());
        gl.setCursor(Qt::ArrowCursor);
        return;
    }
    // A zone without a known label still shows the hand: it is there, just unnamed.
    gl.setToolTip(HintFuer(konstruktion->GetID()));
    gl.setCursor(Qt::PointingHandCursor);
}

TUniversalCADObject* TKonstruktionsAnsicht::WaehleKonstruktion(const TIntegerList& Gefunden) const
{
    TUniversalCADObject* erste = nullptr;
    for (int i = 0; i < Gefunden.Count(); ++i) {
        TUniversalCADObject* k = Konstruktion(Gefunden[i]);
        if (!k)
            continue;
        if (IstMasskette(*k))
            return k;
        if (!erste)
            erste = k;
    }
    return erste;
}

void TKonstruktionsAnsicht::DoKonstruktionConstructionsSelected()
{
    if (OnShowValEdit)
        OnShowValEdit(-1);
    if (PanModeOn || RotateModeOn)
        return;
    TIntegerList& picked = *FDocument->Fang->SelectedConstr;
    if (picked.Count() == 0) {
        Picked(-1);
        return;
    }
    const TUniversalCADObject* konstruktion = WaehleKonstruktion(picked);
    if (!konstruktion)
        return;
    const std::int32_t id = konstruktion->GetID();
    picked.Clear();
    picked.NewItem(id);
    // A chain is shown picked with its lines.
    if (IstMasskette(*konstruktion))
        if (TUniversalCADList* liste = konstruktion->GetParentList()) {
            const int linien = liste->IndexOfName(konstruktion->GetName() + u'_');
            if (linien >= 0)
                picked.NewItem(liste->GetItem(linien)->GetID());
        }
    Picked(id);
    if (TCAD_View* view = View())
        view->Invalidate();
}
