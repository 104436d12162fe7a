#pragma once

// The snap and pick object of a CAD document: a click or a dragged window picks the constructions
// under the cursor (their IDs are kept in SelectedConstr and drawn in the selection style), and,
// while a drawing command expects a point, the nearest snap point under the resting cursor is
// marked and reported. It also holds the selection colours the entities resolve.

#include "CADEntityTypes.h"
#include "NumberLists.h"
#include "ZoomRect.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class TCAD_Document;

enum TCADFang_Style : std::uint8_t
{
    fsFangBold,
    fsRedAndGrey,
    fsBlinking,
    fsRed_and_Bold,
    fsBlendedAndBold,
    fsBlendedAndBold_OnlyBlendTextures,
};

enum TCADSearch_Type : std::uint8_t
{
    ftNone,
    ftObject,
    ftEntities,
    ftObjectAndEntities,
};

enum TCADFang_Status : std::uint8_t
{
    fsNothing,
    fsWindow_FROM,
    fsWindow_TO,
    fsExpectPoint,
};

enum TOnFangState : std::uint8_t
{
    ofsMove,
    ofsselect,
};

using TOnFangPoint = std::function<void(const TPoint3D& P, TOnFangState State)>;

class TCAD_Fang : public TCustomZoomRect
{
public:
    explicit TCAD_Fang(TCAD_Document* Document);
    ~TCAD_Fang() override;

    TCADFang_Style GetFangStyle() const { return FFangStyle; }
    void SetFangStyle(TCADFang_Style Value) { FFangStyle = Value; }
    TCADSearch_Type GetSearchType() const { return FSearchType; }
    // A new type ftEntities empties the construction selection.
    void SetSearchType(TCADSearch_Type Value);
    TCADFang_Status Fangstatus() const { return FFangState; }
    const TPoint3D& FangPunkt() const { return FFangPunkt; }
    std::int32_t FangTag() const { return FFangTag; }
    bool PunktGefangen() const { return FPunktGefangen; }
    const QTimer& FangTimer() const { return *FFangTimer; }

    void HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool& Handled);
    void HandleMouseMove(Qt::KeyboardModifiers Shift, int x, int y, bool& Handled);
    void HandleMouseUp(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

    // Point snapping while a drawing command expects a point.
    void DrawStart();
    void DrawStop();
    void FangMouseMove(int Maus_X, int Maus_Y);
    void ResetFang() { FPunktGefangen = false; }
    void FangCancel();
    // The snap search the timer runs, 200 ms after the cursor came to rest.
    void SearchSnapPoint();
    void RenderFangPoint();

    // Picks the constructions under a pixel into SelectedConstr; nullptr when a priority list
    // matched nothing.
    TIntegerList* SearchForConstr_FromCAD(bool DeleteOldSelection, const coord_convert& mapfn,
                                          const Matrix& Mat, const QPoint& P_);
    bool SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch, bool dozoom);
    bool SearchForConstr_FromIDs(const TIntegerList& aList, bool DeleteOldSelection, bool DatabaseSearch,
                                 bool dozoom);
    void MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom);
    void DoSelectionConstrCancel() { SelectedConstr->Clear(); }
    // Begins moving the picked constructions with the mouse from the pixel of the pick (the
    // document's VisibleMoving).
    void StartMoving(const QPoint& P);
    // Whether a construction lies under the pixel; AList, when given, gets their IDs.
    bool IsConstructionAtPoint(int x, int y, TIntegerList* AList);

    void FangFenster_Start() { FFangState = fsWindow_FROM; }
    void FangFenster_Point(const TPoint3D& P1, Qt::KeyboardModifiers ShiftState);
    void FangFenster(const QPoint& P1, const QPoint& P2, Qt::KeyboardModifiers Shiftstate);
    void FangFenster_Stop() { FFangState = fsNothing; }

    std::uint8_t SelectionColorBlendIntensity = 128;
    // Colour-table indices.
    std::int32_t SelectionColor = 1;
    std::int32_t HighlightColor = 11;
    std::int32_t NotSelectionColor = 9;
    // IDs of the picked and of the highlighted constructions.
    std::unique_ptr<TIntegerList> SelectedConstr;
    std::unique_ptr<TIntegerList> HighlightedConstr;
    // Group IDs that win when a click hits constructions of several groups.
    std::unique_ptr<TIntegerList> SelectionPrioryList;
    bool DrawAfterSearchForConstruction = true;
    TPoint3D LastPoint;
    const TCAD_Entity* CurrentDrawEntity = nullptr;
    TNotifyEvent OnConstructionsSelected;
    TNotifyEvent OnSeparationConstructionSelected;
    TOnFangPoint OnFangPoint;

private:
    void ConnectList(TIntegerList& List);
    void DisconnectList(TIntegerList& List);
    void NotifyNode(std::int32_t ID) const;
    TFangContextInfo PickContext(const coord_convert& mapfn, const Matrix* Mat) const;
    // The view's projection and coordinate system; an empty projection without a view.
    coord_convert ViewProjection() const;
    Matrix ViewOCS() const;
    TPoint3D PointUnderCursor() const;
    void RaiseSelected();

    TPoint3D FFangPunkt;
    std::int32_t FFangTag = 0;
    bool FPunktGefangen = false;
    std::unique_ptr<QTimer> FFangTimer;
    int FMausX = 0;
    int FMausY = 0;
    TCADFang_Style FFangStyle = fsRedAndGrey;
    TCADSearch_Type FSearchType = ftNone;
    TCADFang_Status FFangState = fsNothing;
    Matrix FPickOCS;
};
