// The construction view in a window: its CAD view, the camera after a rebuild, zoom (also onto a
// group's first element), rotation and the pictures the report prints.

#include "CADDocument.h"
#include "CADPicture.h"
#include "CADView.h"
#include "FlaechenSkizze.h"
#include "KonstruktionsAnsicht.h"

#include <utility>

// A view that already sits in Parent is reused and only gets its camera laid again; otherwise one
// is created. False means that creation failed and nothing was hooked up.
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
    // The handler captures this object, so it must still exist whenever the button is clicked.
    View()->OnZoomSpecialBtnClick = [this](TObject*) { DoCADViewZoomSpecialClick(); };
    KameraAufDach();
    return true;
}

void TKonstruktionsAnsicht::KameraAufDach()
{
    TCAD_View* view = View();
    if (!view)
        return;
    // The size is updated first because the zoom depends on it. RotateAxis turns by a relative
    // angle, so the tilt follows the camera reset and includes the user's own turns: a Kippung of
    // 30 after three steps up gives 30 - 3 = 27.
    UpdateSize();
    view->ReSetCamera(false);
    DoCADViewZoomOriginal();
    view->RotateAxis(rotX, Kippung() + FDrehungX);
}

void TKonstruktionsAnsicht::RotateXDown()
{
    // Counted even without a view, so that the next KameraAufDach applies the turn.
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
    // The qualified name selects the base class's version; without it the method would call
    // itself.
    TGebaeudeAnsicht::ZoomFirstGroupElement(GroupName);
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
    // An existing view keeps its present camera. Without a view or a parent for pictures nothing
    // is created, and the callers go on to draw from the document anyway.
    if (!View() && FBildParent)
        ZeigeIn(FBildParent);
}

void TKonstruktionsAnsicht::DrawMetafile(QPicture& Metafile, QSize Size)
{
    // For an empty size Metafile keeps its former content.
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

void TKonstruktionsAnsicht::PreparePictures(QSize Tile)
{
    FDocument->PreparePictures(Tile, ViewSamples());
}

std::vector<QImage> TKonstruktionsAnsicht::DrawTiles(QSize Tile, int Cols, int Rows)
{
    if (Tile.isEmpty())
        return {};
    AnsichtFuerBilder();
    return FDocument->RenderTiles(Tile, Cols, Rows, 1.0);
}

QImage TKonstruktionsAnsicht::Skizze(QSize Size) const
{
    // The sketch is built from the parameters and the configuration, so no CAD view is created for
    // it. It starts complete, and then each hidden group loses its own list: with only "Rails"
    // hidden, Schienen is cleared and Kreuzschienen stays.
    TFlaechenSkizze skizze = TFlaechenSkizze::Aus(FParams, FKonfiguration);
    // What the view hides stays out of its sketch.
    const std::pair<const char*, void (*)(TFlaechenSkizze&)> gruppen[] = {
        {"Panels", [](TFlaechenSkizze& s) { s.Module.clear(); }},
        {"Rails", [](TFlaechenSkizze& s) { s.Schienen.clear(); }},
        {"XRails", [](TFlaechenSkizze& s) { s.Kreuzschienen.clear(); }},
        {"HakenMarkierungen", [](TFlaechenSkizze& s) { s.Befestiger.clear(); }},
    };
    for (const auto& [gruppe, weg] : gruppen)
        if (!IsGroupShown(QLatin1String(gruppe)))
            weg(skizze);
    return skizze.Draw(Size);
}
