/*
 * Turns mouse input in the view into selected constructions and snapped points. FFangState decides
 * what a click means: a corner of a pick window, a point asked for by the drawing code, or, when
 * idle with ftObject, a construction pick. Picks put node IDs into SelectedConstr, whose list
 * events notify the tree nodes and repaint, and then report through OnConstructionsSelected.
 * Snapping runs from DrawStart to DrawStop: mouse moves restart a timer, its search stores the
 * point found, and RenderFangPoint marks it in the frame. A pick can also start a move of the
 * selection.
 */
#include "CADFang.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMessages.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "SystemErrors.h"

#include <QApplication>
#include <QScopeGuard>

#include <GL/gl.h>

#include <cmath>

TCAD_Fang::TCAD_Fang(TCAD_Document* Document)
    : TCustomZoomRect(Document)
    , SelectedConstr(std::make_unique<TIntegerList>())
    , HighlightedConstr(std::make_unique<TIntegerList>())
    , SelectionPrioryList(std::make_unique<TIntegerList>())
    , FFangTimer(std::make_unique<QTimer>())
    , FPickOCS(IdentityMatrix)
{
    // The timer repeats by setting, but SearchSnapPoint stops it first thing, so each start yields
    // one search 200 ms later.
    FFangTimer->setInterval(200);
    FFangTimer->setSingleShot(false);
    QObject::connect(FFangTimer.get(), &QTimer::timeout, [this] { SearchSnapPoint(); });
    // SelectionPrioryList is left unconnected: changing it neither notifies nodes nor repaints.
    ConnectList(*SelectedConstr);
    ConnectList(*HighlightedConstr);
}

TCAD_Fang::~TCAD_Fang()
{
    // No tree node is touched while the lists go: the tree may be gone already.
    DisconnectList(*SelectedConstr);
    DisconnectList(*HighlightedConstr);
    FFangTimer->stop();
    SelectedConstr->Clear();
    HighlightedConstr->Clear();
    OnConstructionsSelected = nullptr;
    OnSeparationConstructionSelected = nullptr;
    OnFangPoint = nullptr;
}

// The handlers keep a reference to the list they are stored in, so the list object must stay the
// same until DisconnectList. OnDeleting reads the entry by its index, which works only while the
// entry is still in the list.
void TCAD_Fang::ConnectList(TIntegerList& List)
{
    List.OnNewItem = [this, &List](TObject*, int Index) { NotifyNode(List.GetItem(Index)); };
    List.OnDeleting = [this, &List](TObject*, int Index, bool& Allow) {
        NotifyNode(List.GetItem(Index));
        Allow = true;
    };
    List.OnChange = [this](TObject*) {
        if (FDocument)
            FDocument->Draw();
    };
}

void TCAD_Fang::DisconnectList(TIntegerList& List)
{
    List.OnNewItem = nullptr;
    List.OnDeleting = nullptr;
    List.OnChange = nullptr;
}

void TCAD_Fang::NotifyNode(std::int32_t ID) const
{
    // The document creates Floors after this object, so it can be null here.
    if (!FDocument || !FDocument->Floors)
        return;
    // The lists hold IDs, not pointers; an ID whose node is no longer in the tree is passed over.
    if (TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(ID, false))
        node->NotifyEntityLists();
}

// The selection is emptied only on a real change to ftEntities; setting ftEntities again keeps it.
void TCAD_Fang::SetSearchType(TCADSearch_Type Value)
{
    if (Value == FSearchType)
        return;
    FSearchType = Value;
    if (Value == ftEntities)
        SelectedConstr->Clear();
}

// ---------------------------------------------------------------------------------------------
// Context

coord_convert TCAD_Fang::ViewProjection() const
{
    TCAD_View* view = FDocument->CurrentView();
    // Without a view each point maps to pixel (0, 0), so callers always get a projection they can
    // call.
    if (!view)
        return [](const TPoint3D&, const Matrix*) { return QPoint(); };
    return view->ScreenProjection();
}

Matrix TCAD_Fang::ViewOCS() const
{
    return FDocument->CurrentOCS();
}

// The context is given the address of the matrix, so callers pass one that outlives the context: a
// local declared before it, or FPickOCS.
TFangContextInfo TCAD_Fang::PickContext(const coord_convert& mapfn, const Matrix* Mat) const
{
    TFangContextInfo context;
    context.Fangrectwidth = FangRectWidth;
    context.map_fn = mapfn;
    context.OCS = Mat;
    return context;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCAD_Fang::HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                bool& Handled)
{
    if (Button != Qt::LeftButton)
        return;
    switch (FFangState) {
    case fsWindow_FROM:
    case fsWindow_TO:
        FangFenster_Point({static_cast<double>(X), static_cast<double>(Y), 0}, Shift);
        Handled = true;
        break;
    // A snapped point takes precedence over the plain point under the cursor. Without a handler
    // the click stays unhandled.
    case fsExpectPoint:
        if (OnFangPoint) {
            OnFangPoint(FPunktGefangen ? FFangPunkt : PointUnderCursor(), ofsselect);
            Handled = true;
        }
        break;
    case fsNothing:
        if (FSearchType == ftObject) {
            // Without Ctrl the pick replaces the selection, with Ctrl it toggles the constructions
            // hit.
            SearchForConstr_FromCAD(!(Shift & Qt::ControlModifier), ViewProjection(), ViewOCS(),
                                    QPoint(X, Y));
            // Judged by the resulting selection, not by the hit: a Ctrl click on an empty spot can
            // count as handled because the old selection is still there.
            Handled = SelectedConstr->Count() > 0;
        }
        break;
    }
}

void TCAD_Fang::HandleMouseMove(Qt::KeyboardModifiers /*Shift*/, int x, int y, bool& Handled)
{
    if (FFangState == fsWindow_TO) {
        PrepareZoomrect(QPoint(x, y));
        Handled = true;
    } else if (FFangState == fsExpectPoint) {
        if (OnFangPoint)
            OnFangPoint(PointUnderCursor(), ofsMove);
        FangMouseMove(x, y);
        Handled = true;
    }
}

// Works from the position last stored by FangMouseMove. An orthogonal camera converts the pixel
// directly; other cameras send a ray through it and take its hit on the plane z = 0. Without a
// view or a hit the answer is the origin.
TPoint3D TCAD_Fang::PointUnderCursor() const
{
    TCAD_View* view = FDocument->CurrentView();
    if (!view)
        return {};
    const TGLCamera& camera = view->ClientAreaCamera();
    if (camera.CameraStyle == csOrthogonal)
        return view->Screen_to_CAD3D(QPoint(FMausX, FMausY));
    TPoint3D hit;
    const int h = view->ClientAreaGL()->height();
    // GL counts rows from the bottom, the mouse from the top: at height 600, row 100 becomes 500.
    if (view->ClientAreaGL()->Buffer().ScreenVectorIntersectWithPlane(FMausX, h - FMausY, {}, {0, 0, 1}, hit))
        return hit;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Point snapping

void TCAD_Fang::DrawStart()
{
    // From here on mouse moves feed the snap search. The timer starts at once, so a first search
    // runs even if the mouse rests. CurrentDrawEntity is cleared, so an entity to be left out of
    // snapping must be set after this call.
    FFangState = fsExpectPoint;
    FPunktGefangen = false;
    CurrentDrawEntity = nullptr;
    FFangTimer->start();
}

// Does not repaint: a marker already on screen goes with the next frame.
void TCAD_Fang::DrawStop()
{
    CurrentDrawEntity = nullptr;
    FPunktGefangen = false;
    FFangTimer->stop();
    FFangState = fsNothing;
}

void TCAD_Fang::FangMouseMove(int Maus_X, int Maus_Y)
{
    FMausX = Maus_X;
    FMausY = Maus_Y;
    // Restarting the countdown on each move delays the search until the mouse rests: moves at 0,
    // 100 and 150 ms give one search at 350 ms. With no snap mode set the position is still stored
    // for PointUnderCursor.
    if (FDocument->Globals->OSMode > 0) {
        FFangTimer->stop();
        FFangTimer->start();
    }
}

// Drops only the point caught; the state stays as it is, so the next search can snap again.
void TCAD_Fang::FangCancel()
{
    CADMessages::SendZV(FDocument->GetMainhandle(), zvAbortFang, 0, 0);
    FPunktGefangen = false;
}

void TCAD_Fang::SearchSnapPoint()
{
    FFangTimer->stop();
    if (FPunktGefangen)
        FDocument->Draw();
    FPunktGefangen = false;
    const Matrix ocs = ViewOCS();
    TFangContextInfo context = PickContext(ViewProjection(), &ocs);
    context.P = &LastPoint;
    context.ExcludeEntity = CurrentDrawEntity;
    TFangResult result;
    result.Distance = 1e10;
    const QPoint cursor(FMausX, FMausY);
    FDocument->Floors->PunktFang(cursor, context, result, false);
    // Bit 32 needs a second pass over the entities gathered in EList, since it is decided by
    // testing candidates through IsIntersection.
    if (FDocument->Globals->OSMode & 32) {
        auto& candidates = result.EList;
        // Entities that belong to a block's list take no part. The loop runs backwards so that
        // erasing does not shift entries still to be checked.
        for (int i = static_cast<int>(candidates.size()) - 1; i >= 0; --i) {
            const TCAD_EntityList* list = candidates[static_cast<std::size_t>(i)]->GetParentEntityList();
            if (list && list->ListType() == eltBlock)
                candidates.erase(candidates.begin() + i);
        }
        // Runs only while no entity has been found, so a snap from the first pass wins over an
        // intersection, and the first intersection found ends the loop.
        for (int i = 0; i < static_cast<int>(candidates.size()) && !result.Entity; ++i)
            candidates[static_cast<std::size_t>(i)]->IsIntersection(cursor, i, context, result);
    }
    context.Tag = result.OsModeFlag;
    result.EList.clear();
    // FPunktGefangen stays false here, so a click then takes the point under the cursor.
    if (!result.Entity)
        return;
    FPunktGefangen = true;
    FFangPunkt = result.closest_vertex;
    FFangTag = result.OsModeFlag;
    // Sent as a move, so the handler follows the snapped point before any click confirms it.
    if (OnFangPoint)
        OnFangPoint(FFangPunkt, ofsMove);
    FDocument->Draw();
}

// Draws the marker at a fixed pixel size whatever the zoom. The point is projected anew in each
// frame, and with both matrices set to identity the vertices are given directly in the range -1 to
// 1.
void TCAD_Fang::RenderFangPoint()
{
    TCAD_View* view = FDocument->CurrentView();
    if (!FPunktGefangen || !view)
        return;
    const Matrix ocs = ViewOCS();
    const QPoint p = view->CAD_to_Screen(FFangPunkt, &ocs);
    // At least 1, because the conversions below divide by both.
    const int w = std::max(1, view->ClientAreaGL()->width());
    const int h = std::max(1, view->ClientAreaGL()->height());
    // At a width of 800, pixel 200 becomes -0.5; at a height of 600, row 150 becomes 0.5 in vy.
    const auto vx = [w](double px) { return static_cast<float>(2.0 * px / w - 1.0); };
    // Up is toward the top of the screen.
    const auto vy = [h](double py) { return static_cast<float>(2.0 * (h - py) / h - 1.0); };
    const double x = p.x();
    const double y = p.y();
    // Half the marker's size in pixels, so the square is 10 pixels wide.
    constexpr double d = 5;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With lighting on, the colour set by glColor4f would normally not take effect.
    glDisable(GL_LIGHTING);
    glColor4f(0.5f, 0.5f, 1.0f, 0.0f);
    glLineWidth(1.0f);
    glPointSize(10.0f);
    const auto strip = [&](GLenum mode, std::initializer_list<std::pair<double, double>> points) {
        glBegin(mode);
        for (const auto& [px, py] : points)
            glVertex2f(vx(px), vy(py));
        glEnd();
    };
    const auto octagon = [&] {
        glBegin(GL_LINE_LOOP);
        // A corner each 45 degrees; the sine is subtracted because pixel rows count downward, so k
        // = 2 is the top.
        for (int k = 0; k < 8; ++k)
            glVertex2f(vx(x + d * std::cos(k * M_PI / 4)), vy(y - d * std::sin(k * M_PI / 4)));
        glEnd();
    };
    const auto diagonals = [&] {
        strip(GL_LINES, {{x - d, y - d}, {x + d, y + d}, {x + d, y - d}, {x - d, y + d}});
    };
    // The shape follows the snap mode that found the point. For 64 nothing is drawn although the
    // point is snapped; values without a case get the square.
    switch (FFangTag) {
    case 2: strip(GL_LINE_LOOP, {{x, y - d}, {x - d, y + d}, {x + d, y + d}}); break;
    case 4: octagon(); break;
    case 8:
        octagon();
        diagonals();
        break;
    case 16: strip(GL_LINE_LOOP, {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}}); break;
    case 32: diagonals(); break;
    case 64: break;
    case 128:
        strip(GL_LINE_STRIP, {{x - d, y - d}, {x - d, y + d}, {x + d, y + d}});
        strip(GL_LINE_STRIP, {{x - d, y}, {x, y}, {x, y + d}});
        break;
    default: strip(GL_LINE_LOOP, {{x - d, y - d}, {x + d, y - d}, {x + d, y + d}, {x - d, y + d}}); break;
    }
    // Afterwards lighting is on and the matrix mode is modelview, whatever they were before; both
    // matrix stacks are back to their earlier depth.
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Construction picking

void TCAD_Fang::RaiseSelected()
{
    if (OnConstructionsSelected)
        OnConstructionsSelected(this);
}

// Collects the hits in a square around P_, merges them with the old selection if that is kept, and
// then either reports the result or narrows it by the groups in SelectionPrioryList. The returned
// list is the member itself, not a copy.
TIntegerList* TCAD_Fang::SearchForConstr_FromCAD(bool DeleteOldSelection, const coord_convert& mapfn,
                                                 const Matrix& Mat, const QPoint& P_)
{
    TIntegerList old;
    old.Assign(SelectedConstr.get());
    // Runs on each return path below and compares the selection at entry with the final one.
    const auto redrawWhenEmptied = qScopeGuard([&] {
        if (old.Count() > 0 && SelectedConstr->Count() == 0)
            FDocument->Draw();
    });
    // Emptied even when the old selection is kept, so that the list first holds the hits alone.
    SelectedConstr->Clear();
    FPickOCS = Mat;
    const TFangContextInfo context = PickContext(mapfn, &FPickOCS);
    const int half = FangRectWidth / 2;
    FDocument->Floors->SearchConstruction_FromCAD3D(P_, context, QPoint(P_.x() - half, P_.y() - half),
                                                    QPoint(P_.x() + half, P_.y() + half), *SelectedConstr);
    if (!DeleteOldSelection) {
        // Old entries hit again are dropped, the others come back: old 4 and 7 with hits 7 and 9
        // leave 9 and 4. The copy is needed because SelectedConstr changes during the loop.
        TIntegerList hits;
        hits.Assign(SelectedConstr.get());
        for (int i = 0; i < old.Count(); ++i) {
            if (hits.IndexOfNumber(old[i]) >= 0)
                SelectedConstr->Remove(old[i]);
            else
                SelectedConstr->NewItem(old[i]);
        }
    }
    if (SelectionPrioryList->Count() == 0) {
        if (DrawAfterSearchForConstruction)
            MakeGrayAndHighlight(true, true);
        else
            RaiseSelected();
        if (SelectedConstr->Count() > 0) {
            if (OnSeparationConstructionSelected)
                OnSeparationConstructionSelected(this);
            // A move starts only while none is running.
            if (FDocument->VisibleMoving && FDocument->Moving->Status() == CADDocument::msNone)
                StartMoving(P_);
        }
        return SelectedConstr.get();
    }
    const auto groupOf = [this](std::int32_t id) -> const TUniversalCADObject* {
        const TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(id, false);
        return node ? node->ParentNode() : nullptr;
    };
    // The list holds group IDs in falling priority. With 20 before 30, a hit in group 20 wins over
    // one in group 30 wherever they stand in the selection.
    for (int g = 0; g < SelectionPrioryList->Count() && SelectedConstr->Count() > 0; ++g) {
        const std::int32_t group = (*SelectionPrioryList)[g];
        // Searched from the end, so among several hits in the same group the last one is the
        // match.
        for (int e = SelectedConstr->Count() - 1; e >= 0; --e) {
            const TUniversalCADObject* owner = groupOf((*SelectedConstr)[e]);
            if (!owner || owner->GetID() != group)
                continue;
            // Kept as an ID, since the changes below make index e unreliable.
            const std::int32_t match = (*SelectedConstr)[e];
            if (DeleteOldSelection) {
                SelectedConstr->Clear();
                SelectedConstr->NewItem(match);
            } else {
                for (int i = e - 1; i >= 0; --i) {
                    const TUniversalCADObject* other = groupOf((*SelectedConstr)[i]);
                    if (!other || other->GetID() != group)
                        SelectedConstr->Delete(i);
                }
            }
            RaiseSelected();
            // The construction that matched decides whether the selection may move.
            const TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(match, false);
            if (FDocument->VisibleMoving && FDocument->Moving->Status() == CADDocument::msNone && node
                && node->CanMove)
                StartMoving(P_);
            return SelectedConstr.get();
        }
    }
    // No selected construction belongs to a listed group. The nullptr means just that;
    // SelectedConstr may still hold other hits.
    MakeGrayAndHighlight(true, true);
    return nullptr;
}

// Selects the node with this ID and makes it current together with its parents, or its first
// children on the levels below. ID 0 selects the constructions of the whole tree and leaves the
// current entries alone.
bool TCAD_Fang::SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch,
                                       bool dozoom)
{
    try {
        if (DeleteOldSelection)
            SelectedConstr->Clear();
        if (ID != 0) {
            TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(ID, false);
            if (!node)
                throw EListError(QStringLiteral("No construction %1").arg(ID));
            // Two type numbers stand for each level; either is accepted.
            const std::uint8_t type = node->GetTypID();
            if (type == 1 || type == CADTypFloor) {
                FDocument->SetCurrentFloor(node);
                FDocument->SetCurrentGroup(node->GetChild(0));
                FDocument->SetCurrentConstruction(FDocument->GetCurrentGroup()->GetChild(0));
            } else if (type == 2 || type == CADTypGroup) {
                FDocument->SetCurrentGroup(node);
                FDocument->SetCurrentFloor(node->ParentNode());
                FDocument->SetCurrentConstruction(node->GetChild(0));
            } else if (type == 3 || type == CADTypConstruction) {
                FDocument->SetCurrentConstruction(node);
                FDocument->SetCurrentGroup(node->ParentNode());
                FDocument->SetCurrentFloor(node->ParentNode() ? node->ParentNode()->ParentNode() : nullptr);
            }
            SelectedConstr->NewItem(node->GetID());
        } else {
            for (const auto& floor : *FDocument->Floors)
                if (floor->GetChildList())
                    for (const auto& group : *floor->GetChildList())
                        if (group->GetChildList())
                            for (const auto& construction : *group->GetChildList())
                                SelectedConstr->NewItem(construction->GetID());
        }
        MakeGrayAndHighlight(DatabaseSearch, dozoom);
        return SelectedConstr->Count() > 0;
    } catch (const std::exception&) {
        // Failures end in a beep and false, not in an exception to the caller. A selection cleared
        // above stays cleared.
        QApplication::beep();
        return false;
    }
}

bool TCAD_Fang::SearchForConstr_FromIDs(const TIntegerList& aList, bool DeleteOldSelection,
                                        bool DatabaseSearch, bool dozoom)
{
    // With DeleteOldSelection, aList must not be SelectedConstr itself, as it would be emptied
    // before it is read.
    try {
        if (DeleteOldSelection)
            SelectedConstr->Clear();
        for (int i = 0; i < aList.Count(); ++i) {
            TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(aList[i], false);
            // The last ID decides the current construction; an unknown one sets it to null and is
            // not selected. Floor and group are not changed.
            FDocument->SetCurrentConstruction(node);
            if (node)
                SelectedConstr->NewItem(node->GetID());
        }
        MakeGrayAndHighlight(DatabaseSearch, dozoom);
        return SelectedConstr->Count() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Reports the selection unless it has entries and DatabaseSearch is false; an empty selection is
// always reported, so listeners learn that nothing is selected. When detail zoom is unavailable,
// dozoom only repaints.
void TCAD_Fang::MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom)
{
    if (SelectedConstr->Count() > 0) {
        if (dozoom) {
            if (FDocument->Zoom->ZoomDetailAvailable)
                FDocument->Zoom->Zoom_Selected(*SelectedConstr, true);
            else
                FDocument->Draw();
        }
        if (!DatabaseSearch)
            return;
    }
    RaiseSelected();
}

// Tests the spot with the same square as a click but collects into a local list, so the selection
// and its events stay untouched. AList is overwritten even when nothing is found.
bool TCAD_Fang::IsConstructionAtPoint(int x, int y, TIntegerList* AList)
{
    TIntegerList found;
    const Matrix ocs = ViewOCS();
    const TFangContextInfo context = PickContext(ViewProjection(), &ocs);
    const int half = FangRectWidth / 2;
    FDocument->Floors->SearchConstruction_FromCAD3D(QPoint(x, y), context, QPoint(x - half, y - half),
                                                    QPoint(x + half, y + half), found);
    if (AList)
        AList->Assign(&found);
    return found.Count() > 0;
}

void TCAD_Fang::StartMoving(const QPoint& P)
{
    TCAD_Moving::StartMoving(*FDocument, *FDocument->Moving, FDocument->CursorDrawingPoint(P), this);
}

// ---------------------------------------------------------------------------------------------
// Pick window

void TCAD_Fang::FangFenster_Point(const TPoint3D& P1, Qt::KeyboardModifiers ShiftState)
{
    // The first corner also becomes the start of the rubber band that HandleMouseMove then
    // stretches.
    if (FFangState == fsWindow_FROM) {
        FP1 = P1;
        FZoomRect->ZoomStartPoint =
            QPoint(static_cast<int>(std::lround(P1.x)), static_cast<int>(std::lround(P1.y)));
        FFangState = fsWindow_TO;
        return;
    }
    if (FFangState != fsWindow_TO)
        return;
    // Both coordinates must differ: from (10, 10) to (10, 80) nothing is searched and the
    // selection stays, yet the window mode still ends.
    if (P1.x != FP1.x && P1.y != FP1.y)
        FangFenster(QPoint(static_cast<int>(std::lround(FP1.x)), static_cast<int>(std::lround(FP1.y))),
                    QPoint(static_cast<int>(std::lround(P1.x)), static_cast<int>(std::lround(P1.y))),
                    ShiftState);
    FangFenster_Stop();
}

// Unlike a click, a window with Ctrl only adds to the selection and does not toggle. The corners
// are passed on as clicked, so P1 may lie right of or below P2.
void TCAD_Fang::FangFenster(const QPoint& P1, const QPoint& P2, Qt::KeyboardModifiers Shiftstate)
{
    FPickOCS = ViewOCS();
    const TFangContextInfo context = PickContext(ViewProjection(), &FPickOCS);
    if (!(Shiftstate & Qt::ControlModifier))
        SelectedConstr->Clear();
    FDocument->Floors->SearchConstruction_FromCAD3D(P1, context, P1, P2, *SelectedConstr);
    RaiseSelected();
}
