/*
 * Runs the window selection as a small state machine. After ChooseFenster_Start the first left
 * click stores a corner, mouse moves go to PrepareZoomrect, and the second click runs the search
 * and ends the mode. ChooseFenster_Stop is the common exit for a finished and a cancelled
 * selection.
 */
#include "CADChoose.h"

#include "CADDocument.h"
#include "CADView.h"

#include <cmath>

TCAD_Choose::TCAD_Choose(TCAD_Document* Document)
    : TCustomZoomRect(Document)
    , FChooseSelection(std::make_unique<TCAD_ChooseList>())
{}

TCAD_Choose::~TCAD_Choose() = default;

void TCAD_Choose::ChooseFenster_Point(const TPoint3D& P1)
{
    const auto pixel = [](const TPoint3D& p) {
        return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    if (FChoose_Status == csWindow_FROM) {
        FP1 = P1;
        FZoomRect->ZoomStartPoint = pixel(P1);
        FChoose_Status = csWindow_TO;
        return;
    }
    if (FChoose_Status != csWindow_TO)
        return;
    // A rectangle without width or height searches nothing, yet the mode still ends below.
    if (P1.x != FP1.x && P1.y != FP1.y)
        ChooseFenster(pixel(FP1), pixel(P1));
    ChooseFenster_Stop();
}

void TCAD_Choose::ChooseFenster(const QPoint& P1, const QPoint& P2)
{
    TCAD_View* view = FDocument->CurrentView();
    const Matrix ocs = FDocument->CurrentOCS();
    // The context keeps a pointer to the local ocs, so it must not outlive this call.
    TFangContextInfo context;
    context.Fangrectwidth = FangRectWidth;
    context.OCS = &ocs;
    // Without a current view every point projects to a default QPoint.
    context.map_fn = view ? view->ScreenProjection()
                          : coord_convert([](const TPoint3D&, const Matrix*) { return QPoint(); });
    // From x 100 to x 40 counts as touching; equal x counts as inside.
    const bool touching = P2.x() < P1.x();
    const TIntegerList& picked = *FDocument->Fang->SelectedConstr;
    // Only the search over all floors starts from an empty selection. With constructions picked,
    // hits are added to the present list, and IDs that find no object are skipped.
    if (picked.Count() == 0) {
        FChooseSelection->Clear();
        if (touching)
            FDocument->Floors->FindEntities_TouchedRect(context, P1, P2, *FChooseSelection);
        else
            FDocument->Floors->FindEntities_InsideRect(context, P1, P2, *FChooseSelection);
        return;
    }
    for (int i = 0; i < picked.Count(); ++i) {
        TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(picked[i], false);
        if (!node)
            continue;
        if (touching)
            node->FindEntities_TouchedRect(context, P1, P2, *FChooseSelection);
        else
            node->FindEntities_InsideRect(context, P1, P2, *FChooseSelection);
    }
}

void TCAD_Choose::ChooseFenster_Stop()
{
    FChoose_Status = csNothing;
    if (TCAD_View* view = FDocument->CurrentView())
        view->SetViewStatus(vsNothing);
    FZoomRect->Enddrag();
    FDocument->Draw();
}

void TCAD_Choose::ChooseCancel()
{
    if (FChoose_Status == csWindow_FROM || FChoose_Status == csWindow_TO)
        ChooseFenster_Stop();
    FChoose_Status = csNothing;
}

void TCAD_Choose::DoNoSelection(bool /*_refresh*/)
{
    // Clearing also takes the chosen flag off the entities; no redraw follows here.
    FChooseSelection->Clear();
}

void TCAD_Choose::HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers /*Shift*/, int X, int Y,
                                  bool& Handled)
{
    if (Button != Qt::LeftButton)
        return;
    if (FChoose_Status == csWindow_FROM || FChoose_Status == csWindow_TO) {
        ChooseFenster_Point({static_cast<double>(X), static_cast<double>(Y), 0});
        // Handled is set but not reset, so a true value from the caller survives a click that is
        // ignored here.
        Handled = true;
    }
}

void TCAD_Choose::HandleMouseMove(Qt::KeyboardModifiers /*Shift*/, int x, int y, bool& Handled)
{
    if (FChoose_Status == csWindow_TO) {
        PrepareZoomrect(QPoint(x, y));
        Handled = true;
    }
}
