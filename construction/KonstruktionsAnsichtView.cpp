// The construction view in a window: its CAD view, the camera after a rebuild, zoom (also onto a
// group's first element), rotation and the pictures the report prints.

#include "CADCamera.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADPicture.h"
#include "CADView.h"
#include "KonstruktionsAnsicht.h"
#include "UniCADObject.h"

#include <algorithm>
#include <limits>

bool TKonstruktionsAnsicht::ZeigeIn(QWidget* Parent)
{
    if (View() && CADMainform() && CADMainform()->parentWidget() == Parent) {
        // Made while its parent was hidden: the camera is laid anew at the size now shown.
        KameraAufDach();
        return true;
    }
    if (!CreateView(Parent))
        return false;
    HookMouse();
    View()->OnZoomSpecialBtnClick = [this](TObject*) { DoCADViewZoomSpecialClick(); };
    KameraAufDach();
    return true;
}

void TKonstruktionsAnsicht::KameraAufDach()
{
    TCAD_View* view = View();
    if (!view)
        return;
    UpdateSize();
    view->ReSetCamera(false);
    DoCADViewZoomOriginal();
    view->RotateAxis(rotX, Kippung() + FDrehungX);
}

void TKonstruktionsAnsicht::RotateXDown()
{
    FDrehungX += 1;
    if (TCAD_View* view = View())
        view->RotateAxis(rotX, 1);
}

void TKonstruktionsAnsicht::RotateXUp()
{
    FDrehungX -= 1;
    if (TCAD_View* view = View())
        view->RotateAxis(rotX, -1);
}

void TKonstruktionsAnsicht::ZoomFirstGroupElement(const QString& GroupName)
{
    TCAD_View* view = View();
    const TUniversalCADObject* gruppe = FDocument->Floors->SearchObjectByName(GroupName, false, false);
    if (!view || !gruppe || !gruppe->GetChildList())
        return;
    const TUniversalCADObject* element = nullptr;
    for (const auto& kind : *gruppe->GetChildList())
        if (kind->GetEntities() && kind->GetEntities()->Count() > 0) {
            element = kind.get();
            break;
        }
    TPoint3D emin;
    TPoint3D emax;
    if (!element || !Ausdehnung({element}, emin, emax))
        return;
    // Centred on the box's eight corners as the camera sees them, and fitted.
    view->Zoom_Selected(FDocument->CurrentSpace, emin, emax);
    TCADCamera& camera = view->ClientAreaCamera();
    const bool orthogonal = camera.CameraStyle == csOrthogonal || camera.CameraStyle == csOrtho2D;
    camera.SceneScale = static_cast<float>(camera.SceneScale * (orthogonal ? 0.9 : 0.95));
    const Matrix ocs = view->GetCurrentOCS();
    double zmin = std::numeric_limits<double>::max();
    double zmax = -zmin;
    for (const double x : {emin.x, emax.x})
        for (const double y : {emin.y, emax.y})
            for (const double z : {emin.z, emax.z}) {
                const double t = CADUtilities::TransformPoint({x, y, z}, ocs).z;
                zmin = std::min(zmin, t);
                zmax = std::max(zmax, t);
            }
    camera.DepthOfView = static_cast<float>((zmax - zmin) + 1000.0 + camera.CameraZDistance);
    view->Invalidate();
}

void TKonstruktionsAnsicht::Zoom(TZoom Art)
{
    TCAD_View* view = View();
    if (!view)
        return;
    switch (Art) {
    case zAlles: view->Zoom_Alles(FDocument->CurrentSpace); break;
    case zGroesser: view->Zoom_Groesser(FDocument->CurrentSpace); break;
    case zKleiner: view->Zoom_Kleiner(FDocument->CurrentSpace); break;
    }
}

void TKonstruktionsAnsicht::AnsichtFuerBilder()
{
    if (!View() && FBildParent)
        ZeigeIn(FBildParent);
}

void TKonstruktionsAnsicht::DrawMetafile(QPicture& Metafile, QSize Size)
{
    if (Size.isEmpty())
        return;
    AnsichtFuerBilder();
    Metafile = CADPicture::NewMetafile(Size.width(), Size.height());
    FDocument->DrawMetafile(Metafile, 1.0);
}

void TKonstruktionsAnsicht::DrawMetafile(TMetafilePrint& Tiles)
{
    AnsichtFuerBilder();
    FDocument->DrawMetafile(Tiles, 1.0);
}
