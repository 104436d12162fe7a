// The roof view's camera steps: turning by the buttons.
#include "CADView.h"
#include "DachAnsicht.h"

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
