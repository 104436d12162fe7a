#pragma once

// The house form's front and side elevations: the building with its roof faces and structure, and
// the dimension chains of the main dimensions, each a construction in the group "Massketten" whose
// sort order is the id of the value it shows (and of its in-place edit).

#include "GebaeudeAnsicht.h"
#include "HausAnsichtPresenter.h"

#include <QWidget>

class TLangList;

// The view is the panel widget the house form lays out; the CAD view fills it.
class THausAnsicht : public QWidget, public TGebaeudeAnsicht
{
public:
    // Battens are shown in the house views. The CAD view is made when the widget is first shown.
    THausAnsicht(const THausParameterList& Params, const TGLMaterialLibrary* MaterialLib, QWidget* Parent);
    // Without a view: the scene alone.
    explicit THausAnsicht(const THausParameterList& Params);

    // -1: the whole scene is rebuilt; any other value only refits the camera.
    void UpdateGrafik(int changedItem);
    void ShowDachflaeche(bool Value);
    // Shows or hides both roof-structure groups.
    void ShowDachkonstruktion(bool Value);
    // Adds the chain of that id and its lines to the selection; -1 clears it. A chain the roof type
    // does not draw, and any other id, change nothing.
    void SelectMasskette(int Typ);

    // Opens the main window's in-place editor on the value of a chain, or hands the index to
    // OnShowValEdit when that is set; -1 and the chains not edited only hide the editor.
    void ShowMainValEdit(int index);
    // After a click selected constructions: a chain wins and is selected with its lines; the
    // length chains open their editor.
    void DoConstructionsSelected();
    // The hint for the constructions under the pointer; none when there are none.
    std::optional<QString> Hinweis(const std::vector<std::int32_t>& UnterZeiger,
                                   const TLangList& Texte) const;
    // A construction of the tree as the decisions see it.
    HausAnsichtPresenter::TKonstruktion Konstruktion(std::int32_t ID) const;

    // The chain last asked for by SelectMasskette (-1 after clearing) and the number of rebuilds.
    int SelectedMasskette() const { return FSelected; }
    int UpdateCount() const { return FUpdates; }
    // Turn the view by one degree about Z.
    void RotZLeft();
    void RotZRight();
    // Zoom all, let pending events run, zoom all again.
    void Zoom_All();
    void ZoomAll() { Zoom_All(); }
    // The base orientation, turned about Z per view.
    void DoCADViewZoomOriginal() override;

    // Full rebuild: body, roof structure, roof faces (rafters and purlins only) and chains; the
    // selection is cleared also when a step raised.
    void RebuildAll();
    // Builds the dimension chains of the view into the group "Massketten".
    virtual void DrawMassketten() {}

protected:
    // The turn about Z of the start orientation.
    virtual double StartDrehung() const { return 0.0; }
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // A middle-button drag pans; otherwise the pointer shows the hint of the construction under it
    // (a chain wins) with a hand cursor.
    void OnCADViewMouseMove(Qt::MouseButtons Buttons, int X, int Y);

    // The group "Massketten", emptied and pickable.
    void PrepareMassketten();
    // A chain construction of that name and id with a linear chain; the value is in millimetres and
    // shown in metres.
    void Masskette(int Id, const QString& Name, const TPoint3D& P1, const TPoint3D& P2, double ValueMM,
                   const TPoint3D& U, const TPoint3D& V, const TPoint3D& E, int Attachment,
                   double TextHeight);
    void WinkelMasskette(int Id, const QString& Name, const TPoint3D& Apex, const TPoint3D& L1,
                         const TPoint3D& L2, double Angle, const TPoint3D& E, int Kind, double TextHeight);

private:
    void HookMouse();

    int FSelected = -1;
    int FUpdates = 0;
};

// Seen from the eaves (the x-z plane).
class THausAnsichtSide : public THausAnsicht
{
public:
    using THausAnsicht::THausAnsicht;
    void DrawMassketten() override;
};

// Seen from the gable (the y-z plane).
class THausAnsichtFront : public THausAnsicht
{
public:
    using THausAnsicht::THausAnsicht;
    void DrawMassketten() override;

protected:
    double StartDrehung() const override { return -90.0; }
};
