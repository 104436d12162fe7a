#pragma once

// The roof view of the planning page: the building and its roof structure with the planning's
// modules, rails, cross rails, fasteners and clamps drawn onto the roof face. The drawing is built
// into the document of the building view whatever shows it; every rebuild starts a new document.
// Constructions of modules are found through their module number, not their place in the tree.

#include "DachAnsichtPort.h"
#include "ElementFormen.h"
#include "GebaeudeAnsicht.h"
#include "InsertToteBereicheForm.h"
#include "LangList.h"
#include "PlanungsParameter.h"
#include "RoofEditController.h"

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

class TDachAnsicht : public TGebaeudeAnsicht, public TDachAnsichtPort
{
public:
    TDachAnsicht(const THausParameterList& Haus, const TPlanungsParameterList& Planung);

    // Shows the drawing in a CAD view filling Panel, turned onto the roof face and fitted. Only the
    // first call makes the view, and only on a window system with OpenGL; false otherwise.
    bool ZeigeIn(QWidget* Panel);

    // TDachAnsichtPort. The full rebuild: building, roof structure and, for a planning that is not
    // a simple calculation, rails, modules, fasteners and clamps.
    void UpdateGrafik() override { UpdateGrafik(-1); }
    // -1 the full rebuild; any other value rebuilds only the building, the roof structure, the
    // modules and the rails, keeping obstacles, fasteners, clamps and dimension chains and the
    // view's orientation as they are.
    void UpdateGrafik(int ChangedItem);
    // Fits the drawing twice, the second time once pending input has been handled.
    void ZoomAlles() override;
    void ShowModule(bool Value) override;
    void ShowDachbereiche(bool Value) override { Show(QStringLiteral("Dachbereiche"), Value); }
    void ShowHaken(bool Value) override { Show(QStringLiteral("HakenList"), Value); }
    void ShowHalter(bool Value) override { Show(QStringLiteral("HalterList"), Value); }
    void ShowRails(bool Value) override { Show(QStringLiteral("Rails"), Value); }
    void ShowXRails(bool Value) override { Show(QStringLiteral("XRails"), Value); }
    void ShowXStones(bool Value) override { Show(QStringLiteral("XStoneList"), Value); }
    void ShowModulMassketten(bool Value) { Show(QStringLiteral("ModulMassketten"), Value); }
    void ShowHakenMarkierung(bool Value) { Show(QStringLiteral("HakenMarkierungen"), Value); }
    void ShowHalterMarkierung(bool Value) { Show(QStringLiteral("HalterMarkierungen"), Value); }
    void ShowXStoneMarkierung(bool Value) { Show(QStringLiteral("XStoneMarkierungen"), Value); }
    std::vector<int>& SelectedModule() override { return FSelectedModule; }
    void MarkiereModule() override { SelectOnlyModule = true; }
    void MarkiereUeberlappung(int ModulNummer) override;
    // Obstacles through the obstacle dialog; the next left release places a new one.
    void insertSchornstein() override { InsertToterBereich(tbSchornstein); }
    void insertDachfenster() override { InsertToterBereich(tbFenster); }
    void insertGaube() override { InsertToterBereich(tbGaube); }
    // The picked obstacle; with none picked, every obstacle once the planner agrees.
    void deleteToterBereich() override;
    // Opens the dialog on the picked obstacle; nothing without one.
    void editToterBereich() override;

    // Turns of the view by the buttons: 1 degree about X either way.
    void RotateXDown();
    void RotateXUp();
    // The turn about X that lays the roof face into the screen after the view's reset: -(90 - pitch)
    // for the pitched faces, 0 for a roof without one.
    double Kippung() const;

    // Builders of the element groups.
    void BuildPanels();
    void BuildRails();
    void BuildBefestiger();
    void BuildHalter();
    // Rebuilds "ToteBereiche": one construction "ToterBereich" per obstacle of the planning.
    void BuildToteBereiche();

    // The shapes of the elements, as the roof view draws them.
    TElementFormen& Formen() { return FFormen; }

    // Queries in model mm.
    void GetDachneigungsWinkel(double& CosDN, double& SinDN) const { GetNeigungCosSin(CosDN, SinDN); }
    void GetKoordsFromModulFeld(int ModulFeldNummer, double& Left, double& Right, double& Top,
                                double& Bottom) const;
    void GetRealKoordsFromModulFeld(int ModulFeldNummer, double& Left, double& Right, double& Top,
                                    double& Bottom) const;
    void GetRealKoordsFromAllModules(double& Left, double& Right, double& Top, double& Bottom) const;
    int GetSelectedModulStrangNumber() const;
    // The module field of the last selected module and its number (-1 and none without one).
    TModulFeld GetSelectedModulFeld(int& FeldIndex) const;
    static bool IsPointInQuader(const TPoint3D& QuaderPointP1, const TPoint3D& QuaderPointP2,
                                const TPoint3D& CheckPoint);
    // The module number of a construction of "Panels"; -1 for any other node.
    int ModulNummer(std::int32_t KonstruktionsID) const;
    // The construction of a module number; none when it has none.
    TUniversalCADObject* PanelKonstruktion(int ModulNummer) const;
    // The obstacle index (in the planning's list) of a construction of "ToteBereiche"; -1 for any
    // other node.
    int ToterBereichNummer(std::int32_t KonstruktionsID) const;

    // The next pick keeps modules only.
    bool SelectOnlyModule = false;

    // Editing (DachAnsichtBearbeitung.cpp). The state machines, clamping and margins live in the
    // controller; the view resolves pointer positions and redraws.
    RoofEditController& Bearbeitung() { return FEdit; }
    void InsertToterBereich(TToterBereichsTyp Typ);
    void insertPanelModeON() { FEdit.insertPanelModeON(); }
    // What the planner is to do while a new obstacle is on its way in (its dialog, then the click
    // that places it); empty otherwise.
    QString Platzierungshinweis() const;
    // The open obstacle dialog; none when it is closed.
    TInsertToteBereicheForm* ToterBereichDialog() const { return FDialog; }
    void DoDachMouseUp(Qt::MouseButton Button, int X, int Y);
    // The mouse-up with the roof point resolved (scene units).
    void DachMouseUp(Qt::MouseButton Button, const TPoint3D& Punkt);
    // Runs after every pick on the document's picked constructions.
    void DoDachConstructionsSelected();
    void RemoveAllFromSelectionbutModule();
    // The in-place editor of the margin chain Index (25 to 28); other indices hide it.
    void ShowMainValEdit(int Index);
    // Empties the group "Rect" of a rubber band or preview.
    void ClearPreview();
    // A pointer move: a middle-button pan, the module field's rubber band, an obstacle's drag start
    // or its preview with the four chains and its body, all in the group "Rect"; otherwise the hint
    // of the construction under the pointer.
    void DoDachMouseMoving(Qt::MouseButtons Buttons, int X, int Y);
    // The same with the roof point resolved (scene units).
    void DachMouseMoving(Qt::MouseButtons Buttons, const TPoint3D& Punkt);
    // The pointer's roof point (mm) during an obstacle's preview, before it is kept on the face.
    double CurrentX = 0;
    double CurrentY = 0;
    // The hint text and cursor of the construction under (X, Y): a module chain wins over what lies
    // beneath it; a removed module's placeholder shows nothing. Nothing changes during a rotation.
    void ZeigeHinweis(int X, int Y);
    // The texts of the hints; German without them.
    const TLangList* Texte = nullptr;
    // Rebuilds "ModulMassketten": the margin chains of the selected module's field, else of all
    // modules.
    void BuildModulMassketten();
    // The extents (mm) the margins measure: the selected module's field, else all modules.
    TModulAusdehnung Modulausdehnung() const;

    // Events of picking and placing on the roof; each may stay unset.
    // A module field or an obstacle was placed, or the obstacle dialog changed an obstacle.
    std::function<void()> OnPVFeldSizeChanged;
    std::function<void()> OnSelectionChanged;
    // A pick ended the marking of modules only.
    std::function<void()> OnEndMarkPanels;
    // The right button was released over nothing to place while the obstacle Index is picked.
    std::function<void(int Index)> OnPopupToterBereich;
    // Modules were moved on the roof (raised by the planning page's own steps).
    std::function<void()> OnPanelsMoved;
    // The pointer moved while an obstacle is placed.
    std::function<void()> OnUpdateKoords;
    std::function<void(int Index, const TMargeEdit& Edit)> OnMainValEdit;
    // A new obstacle's way in began, moved on or ended: Platzierungshinweis changed.
    std::function<void()> OnPlatzierungChanged;

private:
    // The new obstacle was given up: the modules show again as the planning says.
    void PlatzierungBeendet();
    // Routes the document's mouse and picking to the editing above.
    void HookMouse();
    void Show(const QString& Gruppe, bool Value);
    // Turns the shown view onto the roof face.
    void RichteAus();
    // The module with that number over all strings in order; none beyond the last.
    TKoord Modul(int Nummer, int* Strang = nullptr) const;
    double ModulBreiteInX() const;

    TPlanungsParameterList FPlanungsParams;
    TElementFormen FFormen;
    std::vector<int> FSelectedModule;
    // Construction IDs of the modules' drawings, by module number, and of the obstacles' bodies, by
    // obstacle index: picking maps back through them, not through places in the tree.
    std::vector<std::int32_t> FPanelKonstruktionen;
    std::vector<std::int32_t> FToterBereichKonstruktionen;
    RoofEditController FEdit;
    QPointer<TInsertToteBereicheForm> FDialog;
};
