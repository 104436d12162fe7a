// The construction view in a window: its CAD view, the camera after a rebuild, zoom and rotation.

#include "CADDocument.h"
#include "CADView.h"
#include "KonstruktionsAnsicht.h"

bool TKonstruktionsAnsicht::ZeigeIn(QWidget* Parent)
{
    if (!CreateView(Parent))
        return false;
    HookMouse();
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
