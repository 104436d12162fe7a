// The roof view's editing: dialogs, mouse release, picking and the margin editor. What to do is
// the controller's; this file resolves pointer positions, picks and redraws.

#include "DachAnsicht.h"

#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADEntityTypes.h"
#include "CADFang.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "ModulMassketten.h"
#include "NumberLists.h"
#include "NumericEdit.h"
#include "ToteBereichKoerper.h"
#include "UniCADObject.h"

#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Picking and the hint tell what a construction is by comparing its SortOrder with these numbers,
// so the builders must give their constructions the same ones.
constexpr std::int32_t SortModul = 14;
constexpr std::int32_t SortToterBereich = 18;
constexpr std::int32_t SortKetteLinks = 25;
constexpr std::int32_t SortKetteUnten = 28;

// Climbs from the node to its list and on to the list's owner. Null in, or an owner that is not a
// group, gives null, so callers can pass a failed ID search straight in.
TUniversalCADObject* GruppeVon(const TUniversalCADObject* Knoten)
{
    TUniversalCADList* liste = Knoten ? Knoten->GetParentList() : nullptr;
    TUniversalCADObject* gruppe = liste ? liste->GetParentObject() : nullptr;
    return gruppe && gruppe->GetTypID() == CADTypGroup ? gruppe : nullptr;
}

// The place among the siblings, -1 without a parent list. Picking uses it only when a module's
// construction has no module number.
int IndexInGruppe(const TUniversalCADObject* Knoten)
{
    TUniversalCADList* liste = Knoten ? Knoten->GetParentList() : nullptr;
    return liste ? liste->IndexOfObject(Knoten) : -1;
}

// A module removed from the field keeps a placeholder drawn invisible.
bool IstPlatzhalter(const TUniversalCADObject* Knoten)
{
    // Reads the node without a null check, so callers test it first.
    if (Knoten->GetName() != QStringLiteral("Panel") || !Knoten->GetEntities())
        return false;
    // One invisible polyline is enough to make the whole construction a placeholder.
    for (const auto& e : *Knoten->GetEntities())
        if (e->GetEntityKind() == ekLWPolyline && e->GetPrivateBrush() == QStringLiteral("TexModulInvisible"))
            return true;
    return false;
}

// One dialog at a time, in the CAD window when there is one.
// In the planner's language: the view's text list.
TInsertToteBereicheForm* NeuerDialog(QPointer<TInsertToteBereicheForm>& Dialog, TCAD_View* View,
                                     const TLangList* Texte)
{
    // The dialog before is closed as no longer the view's: its closing gives up nothing.
    if (TInsertToteBereicheForm* vorher = std::exchange(Dialog, nullptr))
        vorher->close();
    Dialog = new TInsertToteBereicheForm(View ? View->window() : nullptr, Texte);
    return Dialog;
}

void Zeige(TInsertToteBereicheForm& Dialog)
{
    Dialog.Anzeigen();
    Dialog.show();
    Dialog.edtBreite->setFocus();
    // What the planner types first replaces the width shown.
    Dialog.edtBreite->selectAll();
}

// The chains' text height grows with the building's diagonal.
double Texthoehe(const THausParameterList& Haus)
{
    // The space diagonal divided by 40: a building of 12 by 16 by 15 has a diagonal of 25, which
    // gives a text height of 0.625.
    const double b = Haus.GetGebaeudebreite();
    const double l = Haus.GetGebaeudelaenge();
    const double h = Haus.GetGebaeudehoehe();
    return std::sqrt(b * b + l * l + h * h) / 40;
}

} // namespace

// Returns while the dialog is still open; the rest happens in its callbacks. OK hands the measures
// to the controller, after which the preview follows the pointer; closing without OK gives the
// obstacle up. The dialog before must be gone before the controller begins the new obstacle.
void TDachAnsicht::InsertToterBereich(TToterBereichsTyp Typ)
{
    TInsertToteBereicheForm* dialog = NeuerDialog(FDialog, View(), Texte);
    TInsertToteBereichePresenter& p = dialog->Presenter();
    dialog->setWindowTitle(p.Caption(Typ));
    p.SetTyp(Typ);
    FEdit.ToterBereichBegonnen(Typ);
    // The reference to the presenter is kept inside the presenter's own callback, so it is not
    // used after the dialog is gone.
    p.OnConfirmed = [this, &p] {
        // A negative type means none was chosen in the dialog; the type the controller already
        // holds then stays.
        const int typ = p.Typ();
        FEdit.ToterBereichFinished(p.Masse,
                                   typ >= 0 ? static_cast<TToterBereichsTyp>(typ) : FEdit.BereichsTyp);
        if (OnPlatzierungChanged)
            OnPlatzierungChanged();
    };
    // Closed without OK: the obstacle is given up and the modules come back.
    QObject::connect(dialog, &QDialog::rejected, dialog, [this, dialog] {
        // A dialog replaced by a newer one fails the first test, because NeuerDialog empties
        // FDialog before closing it. In imStarted the obstacle is already being placed, and a
        // closing dialog must not end that.
        if (FDialog == dialog && FEdit.InsertToteBereicheMode != imStarted)
            PlatzierungBeendet();
    });
    if (OnPlatzierungChanged)
        OnPlatzierungChanged();
    Zeige(*dialog);
}

QString TDachAnsicht::Platzierungshinweis() const
{
    // The controller answers with a type only while a new obstacle is on its way in. The presenter
    // is a temporary, made just to turn that type into its caption.
    const std::optional<TToterBereichsTyp> typ = FEdit.NeuerToterBereich();
    return typ ? FEdit.Platzierungshinweis(TInsertToteBereichePresenter(Texte).Caption(*typ)) : QString();
}

// Shared by the dialog's rejection and a placement broken off with the mouse. The controller is
// reset before the event, so a listener asking for Platzierungshinweis gets the new state.
void TDachAnsicht::PlatzierungBeendet()
{
    FEdit.ToterBereichAufgegeben();
    ShowModule(FPlanungsParams.GetShowModule());
    if (OnPlatzierungChanged)
        OnPlatzierungChanged();
}

void TDachAnsicht::editToterBereich()
{
    if (!FEdit.HasToterBereich())
        return;
    TInsertToteBereicheForm* dialog = NeuerDialog(FDialog, View(), Texte);
    TInsertToteBereichePresenter& p = dialog->Presenter();
    double breite = 0;
    double laenge = 0;
    RoofEditController::EditLimits(FParams, breite, laenge);
    // The limits are divided by 1000 for the dialog: 8500 becomes 8.5.
    p.MaxBreite = breite / 1000;
    p.MaxLaenge = laenge / 1000;
    // Limits, measures and type must be in the presenter before Zeige, which fills and opens the
    // dialog.
    p.Masse = FEdit.EditMasse();
    p.SetTyp(FPlanungsParams.GetToteBereiche().getTotenBereich(FEdit.currentToterBereichID).GetTyp());
    p.OnConfirmed = [this, &p] {
        FEdit.ChangeToterBereich(p.Masse, p.Typ());
        if (OnPVFeldSizeChanged)
            OnPVFeldSizeChanged();
    };
    p.OnDeleted = [this] { deleteToterBereich(); };
    dialog->move(QCursor::pos());
    Zeige(*dialog);
}

void TDachAnsicht::deleteToterBereich()
{
    FEdit.DeleteToterBereich();
    // The picked IDs belong to the drawing that the full rebuild replaces, so they are dropped
    // first.
    FDocument->Fang->SelectedConstr->Clear();
    UpdateGrafik();
}

void TDachAnsicht::ClearPreview()
{
    // Also makes "Rect" the group that the following NewConstruction calls draw into, which is why
    // each preview starts with this call.
    if (TUniversalCADObject* rect = PrepareGroup(QStringLiteral("Rect"), true))
        rect->ShellFang = false;
}

void TDachAnsicht::DoDachMouseUp(Qt::MouseButton Button, int X, int Y)
{
    TPoint3D p;
    // Only a left release needs a point on the roof. The right button goes on without one, since
    // it can break off a placement or open the obstacle's popup anywhere.
    if (!ScreenToDachflaeche(X, Y, p) && Button == Qt::LeftButton)
        return;
    DachMouseUp(Button, p);
}

void TDachAnsicht::DachMouseUp(Qt::MouseButton Button, const TPoint3D& Punkt)
{
    // A release that belongs to panning or rotating must not place anything or open the popup.
    if (PanModeOn || RotateModeOn)
        return;
    const RoofEditController::TReleaseResult r = FEdit.Release(Button == Qt::LeftButton, Punkt);
    if (r == RoofEditController::rrNone) {
        if (Button == Qt::RightButton && FEdit.HasToterBereich() && OnPopupToterBereich)
            OnPopupToterBereich(FEdit.currentToterBereichID);
        return;
    }
    // Every result other than rrNone ends the rubber band or preview, so its drawing goes before
    // anything else is redrawn.
    ClearPreview();
    if (r == RoofEditController::rrAbgebrochen) {
        PlatzierungBeendet();
        return;
    }
    // Listeners run before the group is rebuilt: the placement is already made, but the drawing
    // still shows the old state.
    if (OnPVFeldSizeChanged)
        OnPVFeldSizeChanged();
    if (r == RoofEditController::rrPanelsPlaced)
        BuildPanels();
    else
        BuildToteBereiche();
    if (OnPlatzierungChanged)
        OnPlatzierungChanged();
}

// The handlers are set on the document itself, so a new document needs this call again before
// mouse and picking reach the editing.
void TDachAnsicht::HookMouse()
{
    // The document routes the view's mouse to the snap and zoom objects, then here. Every pick
    // reaches the selection handler, which chooses among the constructions found itself.
    FDocument->Fang->SetSearchType(ftObject);
    FDocument->Fang->SelectionPrioryList->Clear();
    FDocument->OnMouseDown = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        DoCADViewMouseDown(Button);
    };
    // The document's move event carries no buttons, so they are asked from the application.
    FDocument->OnMouseMoving = [this](TObject*, Qt::KeyboardModifiers, int X, int Y) {
        DoDachMouseMoving(QGuiApplication::mouseButtons(), X, Y);
    };
    // The placement sees a release before the pan ends, so a pan's release places nothing.
    FDocument->OnMouseUp = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        DoDachMouseUp(Button, X, Y);
        DoCADViewMouseUp(Button);
    };
    FDocument->Fang->OnConstructionsSelected = [this](TObject*) {
        DoDachConstructionsSelected();
        if (TCAD_View* view = View())
            view->Invalidate();
    };
}

void TDachAnsicht::DoDachMouseMoving(Qt::MouseButtons Buttons, int X, int Y)
{
    if (DoCADViewPanMove(Buttons))
        return;
    // Both phases count, waiting for the first press and drawing, so no hint appears while
    // something is being placed.
    const bool platziert = FEdit.InsertPanelsMode == imBegin || FEdit.InsertPanelsMode == imStarted
                           || FEdit.InsertToteBereicheMode == imBegin
                           || FEdit.InsertToteBereicheMode == imStarted;
    if (!platziert) {
        ZeigeHinweis(X, Y);
        return;
    }
    TPoint3D p;
    // Off the roof face nothing is called, and the last preview stays where it was.
    if (ScreenToDachflaeche(X, Y, p))
        DachMouseMoving(Buttons, p);
}

void TDachAnsicht::DachMouseMoving(Qt::MouseButtons Buttons, const TPoint3D& Punkt)
{
    if (Buttons & Qt::MiddleButton)
        return;
    // The module field has no first corner yet, so there is no rubber band to draw.
    if (FEdit.InsertPanelsMode == imBegin)
        return;
    const TPoint3D P = Punkt * RoofEditController::SceneMM;
    if (FEdit.InsertPanelsMode == imStarted) {
        ClearPreview();
        if (TUniversalCADObject* rect = NewConstruction(QStringLiteral("InsertModulRect"), 0))
            rect->ShellFang = false;
        // The band runs its length along X and falls down the roof in Y and Z. With P (1000, 5000,
        // 4000), length 3000, width 1500 and height 1000, the corners are P, (4000, 5000, 4000),
        // (4000, 3500, 3000) and (1000, 3500, 3000), in order around the face.
        const TPoint3D tief{0, -FEdit.BereichBreite, -FEdit.BereichHoehe};
        const TPoint3D lang{FEdit.BereichLaenge, 0, 0};
        TPointList ecken{P, P + lang, P + lang + tief, P + tief};
        AddFace(ecken, 30, true, ToteBereichKoerper::ColUmriss, QStringLiteral("TexMarkierung"), 0.0, 0.0);
        return;
    }
    if (FEdit.InsertToteBereicheMode == imBegin) {
        // The controller takes the point in scene units, so Punkt is passed and not the P in mm.
        FEdit.Move(Buttons & Qt::LeftButton, Punkt);
        return;
    }
    if (FEdit.InsertToteBereicheMode != imStarted)
        return;
    TPoint3D P1 = P;
    // Unlike the module band, an obstacle has its width along X and its length down Y. From P
    // (2000, 6000, 5000) with width 1000, length 800 and height 600, P2 is (3000, 5200, 4400).
    TPoint3D P2{P.x + FEdit.BereichBreite, P.y - FEdit.BereichLaenge, P.z - FEdit.BereichHoehe};
    CurrentX = P1.x;
    CurrentY = P1.y;
    if (OnUpdateKoords)
        OnUpdateKoords();
    ClearPreview();
    if (TUniversalCADObject* rect = NewConstruction(QStringLiteral("InsertModulRect"), 0))
        rect->ShellFang = false;
    const double textHoehe = Texthoehe(FParams);
    TPoint3D normale;
    const bool satteldach = FParams.GetDachtyp() == dtSatteldach;
    // The range is evaluated once before the first pass, so normale is already filled in when
    // AddMasskette reads it.
    for (const TMasskette& k : ModulMassketten::Sperrketten(FParams, P1, P2, normale)) {
        TUniversalCADObject* kette = NewConstruction(k.Name, k.SortOrder);
        if (kette && satteldach)
            kette->ShellFang = false;
        // The chain's value is in mm and its label in metres: 1250 is written as 1.25 m.
        AddMasskette(k.P1, k.P2, k.WertMM / 1000.0, k.Versatz, k.Richtung, normale, k.Attachment,
                     ModulMassketten::Ueberstand, textHoehe, QStringLiteral(" m"), ModulMassketten::Abstand);
    }
    // The body needs two slopes: that of the module surface, here turned from degrees into
    // radians, and that of the roof face, fetched below as cosine and sine.
    const double neigung = FParams.GetModulflaechenNeigung() * std::numbers::pi / 180;
    double cFlaeche = 1;
    double sFlaeche = 0;
    GetDachneigungsWinkel(cFlaeche, sFlaeche);
    for (ToteBereichKoerper::TFlaeche& f : ToteBereichKoerper::Vorschau(
             P1, P2, FEdit.BereichsTyp, std::cos(neigung), std::sin(neigung), cFlaeche, sFlaeche))
        AddFace(f.Punkte, f.Colour, f.Outline, ToteBereichKoerper::ColUmriss, f.Texture, 0.0, 0.0);
}

void TDachAnsicht::ZeigeHinweis(int X, int Y)
{
    TCAD_View* view = View();
    const TCADZoom_Status zoom = FDocument->Zoom->ZoomStatus();
    if (!view || zoom == zsRotate_FROM || zoom == zsRotate_TO)
        return;
    TIntegerList unterZeiger;
    const TUniversalCADObject* knoten = nullptr;
    if (FDocument->Fang->IsConstructionAtPoint(X, Y, &unterZeiger)) {
        // The first construction found is kept as a fallback while the search goes on for a chain.
        // An ID that no longer resolves gives null and is passed over.
        for (int i = 0; i < unterZeiger.Count(); ++i) {
            const TUniversalCADObject* k = FDocument->Floors->SearchObjectByID(unterZeiger[i], false);
            const TUniversalCADObject* gruppe = GruppeVon(k);
            if (gruppe && gruppe->GetName() == QStringLiteral("ModulMassketten")) {
                knoten = k;
                break;
            }
            if (!knoten)
                knoten = k;
        }
    }
    TGLSceneViewer& gl = *view->ClientAreaGL();
    // Clears what the construction before left behind, so its text and hand cursor do not stick.
    if (!knoten || IstPlatzhalter(knoten)) {
        gl.setToolTip(QString());
        gl.setCursor(Qt::ArrowCursor);
        return;
    }
    // Only an obstacle has an index here; anything else passes a default obstacle to the hint.
    const int bereich = knoten->SortOrder == SortToterBereich ? ToterBereichNummer(knoten->GetID()) : -1;
    const TToteBereiche bereiche = FPlanungsParams.GetToteBereiche();
    const TToterBereich b = bereich >= 0 ? bereiche.getTotenBereich(bereich) : TToterBereich();
    double c = 1;
    double s = 0;
    GetDachneigungsWinkel(c, s);
    gl.setToolTip(ModulMassketten::Hinweis(knoten->SortOrder, knoten->GetName(),
                                           FPlanungsParams.GetModultyp(), b, c, Texte));
    gl.setCursor(Qt::PointingHandCursor);
}

void TDachAnsicht::RemoveAllFromSelectionbutModule()
{
    TIntegerList& picked = *FDocument->Fang->SelectedConstr;
    // Runs backwards because Delete moves later entries up; forwards, the entry after a deleted
    // one would be skipped.
    for (int i = picked.Count() - 1; i >= 0; --i) {
        const TUniversalCADObject* k = FDocument->Floors->SearchObjectByID(picked[i], false);
        // IDs that do not resolve and constructions outside a group stay in the list.
        if (k && GruppeVon(k) && k->SortOrder != SortModul)
            picked.Delete(i);
    }
}

void TDachAnsicht::DoDachConstructionsSelected()
{
    // Each pick first hides the margin editor; only a picked margin chain brings it back, at the
    // end.
    ShowMainValEdit(-1);
    if (PanModeOn || RotateModeOn)
        return;
    TIntegerList& picked = *FDocument->Fang->SelectedConstr;
    // A pick on nothing drops the obstacle and the modules. The chains are rebuilt after the
    // selection is cleared, so they measure all modules again.
    if (picked.Count() == 0) {
        FEdit.currentToterBereichID = -1;
        FSelectedModule.clear();
        BuildModulMassketten();
        BuildPanels();
        if (OnSelectionChanged)
            OnSelectionChanged();
        return;
    }
    // The flag holds for one pick that found something; an empty pick returned above and leaves it
    // set.
    if (SelectOnlyModule) {
        RemoveAllFromSelectionbutModule();
        SelectOnlyModule = false;
        if (OnEndMarkPanels)
            OnEndMarkPanels();
    }
    // The first module or margin chain decides; otherwise the last construction found.
    TUniversalCADObject* kandidat = nullptr;
    bool kette = false;
    for (int i = 0; i < picked.Count(); ++i) {
        TUniversalCADObject* k = FDocument->Floors->SearchObjectByID(picked[i], false);
        if (!k)
            continue;
        // Set in the same pass as kette, so after the loop kette describes this construction,
        // whether the loop broke off or ran out.
        kandidat = k;
        const TUniversalCADObject* gruppe = GruppeVon(k);
        kette = gruppe && gruppe->GetName() == QStringLiteral("ModulMassketten");
        if (kette || k->SortOrder == SortModul)
            break;
    }
    // Nothing left to decide on, for example when the marking of modules removed everything
    // picked; the earlier module selection then stays.
    if (!kandidat)
        return;
    // The selection shrinks to the chain and its partner, the sibling with the same name plus "_",
    // so both are marked together.
    if (kette) {
        const std::int32_t id = kandidat->GetID();
        picked.Clear();
        picked.NewItem(id);
        TUniversalCADList* liste = kandidat->GetParentList();
        const int partner = liste ? liste->IndexOfName(kandidat->GetName() + QStringLiteral("_")) : -1;
        if (partner >= 0)
            picked.NewItem(liste->GetItem(partner)->GetID());
    }
    const std::int32_t sort = kandidat->SortOrder;
    if (sort == 9) {
        FDocument->Fang->SetFangStyle(fsFangBold);
    } else if (sort == SortModul) {
        FSelectedModule.clear();
        for (int i = 0; i < picked.Count(); ++i) {
            const TUniversalCADObject* k = FDocument->Floors->SearchObjectByID(picked[i], false);
            // The pick can hold other constructions beside the modules, and placeholders must not
            // count as selected.
            if (!k || k->SortOrder != SortModul || IstPlatzhalter(k))
                continue;
            const int nummer = ModulNummer(k->GetID());
            FSelectedModule.push_back(nummer >= 0 ? nummer : IndexInGruppe(k));
        }
        // Needs the finished FSelectedModule, since the extents come from the last selected
        // module's field.
        BuildModulMassketten();
        // From here FSelectedModule carries the selection; the picked IDs would point at drawings
        // that BuildPanels replaces.
        picked.Clear();
        BuildPanels();
        if (OnSelectionChanged)
            OnSelectionChanged();
    } else if (sort == SortToterBereich) {
        // The ID is turned into an obstacle index before the rebuild, which gives the obstacles
        // new constructions.
        FEdit.PickToterBereich(ToterBereichNummer(kandidat->GetID()));
        BuildToteBereiche();
    } else if (sort >= SortKetteLinks && sort <= SortKetteUnten) {
        ShowMainValEdit(sort);
    }
}

TModulAusdehnung TDachAnsicht::Modulausdehnung() const
{
    TModulAusdehnung a;
    // The extents of all modules are the starting value and stay when no module is selected or no
    // field is found for it. The chains and the margin editor both measure through here, so their
    // numbers agree.
    GetRealKoordsFromAllModules(a.Left, a.Right, a.Top, a.Bottom);
    int feld = -1;
    if (!FSelectedModule.empty() && GetSelectedModulStrangNumber() != -1) {
        GetSelectedModulFeld(feld);
        if (feld >= 0)
            GetRealKoordsFromModulFeld(feld, a.Left, a.Right, a.Top, a.Bottom);
    }
    return a;
}

void TDachAnsicht::BuildModulMassketten()
{
    // Emptied before the early return, so no old chains remain when the planning has no strings.
    if (TUniversalCADObject* gruppe = PrepareGroup(QStringLiteral("ModulMassketten"), true))
        gruppe->ShellFang = true;
    if (!FPlanungsParams || FPlanungsParams.GetModulstraenge().Count() < 1)
        return;
    const double textHoehe = Texthoehe(FParams);
    const TModultyp modul = FPlanungsParams.GetModultyp();
    // The module's side that runs down the roof: for a module of 1700 by 1000 mm it is 1700 when
    // vertical and 1000 when horizontal. Any other orientation leaves 0.
    double tiefe = 0;
    if (FPlanungsParams.GetModulausrichtung() == marVertikal)
        tiefe = modul.GetLaengeMM();
    else if (FPlanungsParams.GetModulausrichtung() == marHorizontal)
        tiefe = modul.GetBreiteMM();
    TPoint3D normale;
    for (const TMasskette& k : ModulMassketten::Modulketten(FParams, Modulausdehnung(), tiefe, normale)) {
        // The sort order given here is what a later pick compares with 25 to 28 to open the margin
        // editor.
        NewConstruction(k.Name, k.SortOrder);
        AddMasskette(k.P1, k.P2, k.WertMM / 1000.0, k.Versatz, k.Richtung, normale, k.Attachment,
                     ModulMassketten::Ueberstand, textHoehe, QStringLiteral(" m"), ModulMassketten::Abstand);
    }
}

void TDachAnsicht::ShowMainValEdit(int Index)
{
    // The margins are worked out anew on every call, and the event is raised for hiding too, so
    // the listener must handle -1.
    const TMargeEdit edit = RoofEditController::MargeEdit(
        RoofEditController::Modulabstaende(FParams, FPlanungsParams, Modulausdehnung()), Index);
    if (OnMainValEdit)
        OnMainValEdit(Index, edit);
}
