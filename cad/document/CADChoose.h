#pragma once

// Window selection of single entities: the user drags a rectangle in the view and the entities
// inside it (dragged to the right) or touching it (dragged to the left) enter the selection list.
// With constructions picked, only those are searched.

#include "CADChooseList.h"
#include "ZoomRect.h"

#include <Qt>

#include <memory>

enum TCADChoose_Status : std::uint8_t
{
    csNothing,
    csWindow_FROM,
    csWindow_TO,
};

class TCAD_Choose : public TCustomZoomRect
{
public:
    explicit TCAD_Choose(TCAD_Document* Document);
    ~TCAD_Choose() override;

    TCADChoose_Status ChooseStatus() const { return FChoose_Status; }
    TCAD_ChooseList& ChooseSelection() const { return *FChooseSelection; }

    void ChooseFenster_Start() { FChoose_Status = csWindow_FROM; }
    void ChooseFenster_Point(const TPoint3D& P1);
    void ChooseFenster(const QPoint& P1, const QPoint& P2);
    void ChooseFenster_Stop();
    void ChooseObject_Stop() { FChoose_Status = csNothing; }
    void ChooseCancel();
    void DoNoSelection(bool _refresh);

    void HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool& Handled);
    void HandleMouseMove(Qt::KeyboardModifiers Shift, int x, int y, bool& Handled);
    void HandleMouseUp(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

private:
    TCADChoose_Status FChoose_Status = csNothing;
    std::unique_ptr<TCAD_ChooseList> FChooseSelection;
};
