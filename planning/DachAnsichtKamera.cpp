// The roof view's camera steps: turning by the buttons, the zoom onto the roof structure and onto
// the first element of a group.
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADView.h"
#include "DachAnsicht.h"
#include "UniCADObject.h"

#include <limits>

namespace {
constexpr double Unendlich = std::numeric_limits<double>::max();

// Widens the box by the visible entities of the node; false when none has extents.
bool Erweitere(const TUniversalCADObject& Knoten, TPoint3D& Emax, TPoint3D& Emin)
{
    bool gefunden = false;
    if (TCAD_EntityList* entities = Knoten.GetEntities())
        for (const auto& entity : *entities)
            gefunden |= entity->max_min_extents(Emax, Emin);
    return gefunden;
}
} // namespace

void TDachAnsicht::RotateXDown()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotX, 1);
}

void TDachAnsicht::RotateXUp()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotX, -1);
}

void TDachAnsicht::RotateZLeft()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotZ, -90);
}

bool TDachAnsicht::ZoomAuf(const std::vector<const TUniversalCADObject*>& Knoten)
{
    TPoint3D emax{-Unendlich, -Unendlich, -Unendlich};
    TPoint3D emin{Unendlich, Unendlich, Unendlich};
    bool gefunden = false;
    for (const TUniversalCADObject* k : Knoten)
        gefunden |= k && Erweitere(*k, emax, emin);
    TCAD_View* view = View();
    if (!gefunden || !view)
        return false;
    view->Zoom_Selected(FDocument->CurrentSpace, emin, emax);
    return true;
}

void TDachAnsicht::DoCADViewZoomSpecialClick()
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
    ZoomAuf(knoten);
}

bool TDachAnsicht::ZoomFirstGroupElement(const QString& GroupName)
{
    const TUniversalCADObject* gruppe = FDocument->Floors->SearchObjectByName(GroupName, false, false);
    if (!gruppe || !gruppe->GetChildList())
        return false;
    for (const auto& kind : *gruppe->GetChildList())
        if (kind->GetEntities() && kind->GetEntities()->Count() > 0)
            return ZoomAuf({kind.get()});
    return false;
}
