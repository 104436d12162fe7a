#pragma once

// The editing decisions of the roof view, free of any window: the two insert state machines (a
// module field, an obstacle), keeping a placed rectangle on its roof face, the size limits of the
// obstacle dialog and the margins of the module field that the in-place editor shows. The view
// feeds it roof points (scene units, as the pointer's roof point comes) and carries out what it
// answers; all lengths it keeps are millimetres.

#include "HausParameterList.h"
#include "Modulflaeche.h"
#include "PlanungsParameter.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

enum TInsertMode : std::uint8_t
{
    imOff,
    imBegin,
    imStarted,
    imEnd,
};

// The module field's extents in mm: left and right x, top and bottom y of the modules' upper edges.
using TModulAusdehnung = Modulflaeche::TModulBox;

// What the in-place value editor shows for a margin chain.
struct TMargeEdit
{
    bool Visible = false;
    double Value = 0;
    double Maximum = 0;
};

// The measures of the obstacle dialog, in metres as it shows them.
struct TToterBereichMasse
{
    double Breite = 1;
    double BreiteUnten = 1;
    double Laenge = 1;
    double Hoehe = 1;
};

class RoofEditController
{
public:
    // One scene unit is this many millimetres.
    static constexpr double SceneMM = 100.0;

    RoofEditController(const THausParameterList& Haus, const TPlanungsParameterList& Planung);

    // Moves the rectangle from P1 (upper left) to P2 (lower right), in mm, onto the planned face by
    // its roof type, never resizing it: a rectangle wider than the face ends at its right edge, one
    // longer ends at its lower edge. Types without a face of their own keep it where it is.
    static void KlemmeAufDachflaeche(const THausParameterList& Haus, TPoint3D& P1, TPoint3D& P2);
    // The four margins (left, right, top, bottom) in metres of the modules in A to the edges of the
    // planned face; all 0 for roof types without margins.
    static std::array<double, 4> Modulabstaende(const THausParameterList& Haus,
                                                const TPlanungsParameterList& Planung,
                                                const TModulAusdehnung& A);
    // The editor of the chain of sort order Index (25 left, 26 right, 27 top, 28 bottom): the own
    // margin, at most the own and the opposite one together. Other indices hide it.
    static TMargeEdit MargeEdit(const std::array<double, 4>& Abstaende, int Index);
    // The largest width and slope length (mm) an obstacle on the planned face can have.
    static void EditLimits(const THausParameterList& Haus, double& Breite, double& Laenge);

    // The module field: pending extents from the planning's field size, then placement.
    void insertPanelModeON();
    // Places the field with its upper left corner at the roof point (scene units); the planning's
    // PVFeldSize gets both corners in mm.
    void PlacePanels(const TPoint3D& Punkt);

    // A new obstacle of that kind is on its way in: its dialog shows, then it waits for the click on
    // the roof that places it, until it is placed or given up (a release of another button, or the
    // dialog cancelled: ToterBereichAufgegeben).
    void ToterBereichBegonnen(TToterBereichsTyp Typ);
    void ToterBereichAufgegeben();
    // The kind of the new obstacle on its way in; none otherwise.
    std::optional<TToterBereichsTyp> NeuerToterBereich() const { return FNeuerBereich; }
    // What the planner is to do while a new obstacle is on its way in, Name being its kind's name;
    // empty otherwise.
    QString Platzierungshinweis(const QString& Name) const;

    // The obstacle dialog confirmed a new obstacle of that kind: the next left release places it.
    void ToterBereichFinished(const TToterBereichMasse& Masse, TToterBereichsTyp Typ);
    // Places the pending obstacle with its upper left corner at the roof point (scene units), kept
    // on the face; returns its index.
    int PlaceToterBereich(const TPoint3D& Punkt);
    // The pick of the obstacle at Index: its measures become the pending ones.
    void PickToterBereich(int Index);
    // The dialog's values for the picked obstacle, applied to it: size (the upper left corner
    // stays), height and kind. False when no obstacle is picked.
    bool ChangeToterBereich(const TToterBereichMasse& Masse, int Typ);
    // The dialog's preset for editing the picked obstacle, in metres.
    TToterBereichMasse EditMasse() const;
    // Deletes the picked obstacle, or every obstacle when none is picked; nothing is picked after.
    void DeleteToterBereich();

    // A release of the left (or another) button while a placement runs: true when it placed
    // something. Another button ends the placement without placing.
    enum TReleaseResult : std::uint8_t
    {
        rrNone,
        rrPanelsPlaced,
        rrToterBereichPlaced,
        rrAbgebrochen,
    };
    TReleaseResult Release(bool LeftButton, const TPoint3D& Punkt);

    // Whether a valid obstacle is picked.
    bool HasToterBereich() const;

    // A pointer move (roof point in scene units) while an obstacle is picked: without the left
    // button the pick's drag ends; with it the obstacle starts to follow the pointer once it is
    // more than DragSchwelle from the first point after the pick. True when the drag started.
    bool Move(bool LeftHeld, const TPoint3D& Punkt);
    // Scene units (1 m on the roof).
    static constexpr double DragSchwelle = 10.0;
    // The obstacle being dragged; -1 while a new one is placed.
    int DragIndex() const { return FDragIndex; }

    TInsertMode InsertPanelsMode = imOff;
    TInsertMode InsertToteBereicheMode = imOff;
    int currentToterBereichID = -1;
    double BereichBreite = 0;
    double BereichBreiteUnten = 0;
    double BereichLaenge = 0;
    double BereichHoehe = 0;
    double BereichAufbau = 0;
    TToterBereichsTyp BereichsTyp = tbLotSenk;

private:
    THausParameterList FHaus;
    TPlanungsParameterList FPlanung;
    std::optional<TPoint3D> FDragStart;
    int FDragIndex = -1;
    std::optional<TToterBereichsTyp> FNeuerBereich;
};
