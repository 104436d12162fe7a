// The roof view's camera steps: turning by the buttons and the zoom onto the first element of a
// group.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADView.h"
#include "DachAnsicht.h"
#include "UniCADObject.h"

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
