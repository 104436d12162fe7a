/*
 * Shows a house in a widget, rebuilds its drawing from the parameters and adds dimension chains
 * for a side and a front view. The CAD view is made with the first showing; without one the
 * document is still built and only the painting is left out. A rebuild empties the document, draws
 * building, roof structure, roof and chains in turn and ends in the start orientation. Each chain
 * carries its number as SortOrder, and by it hovering, clicking and the value editor find what a
 * chain measures. The selection list of the document's snap object is shared by clicks, selection
 * from outside and the rebuild.
 */
#include "HausAnsicht.h"

#include "CADDocument.h"
#include "CADUtilities.h"
#include "CADView.h"
#include "GLSceneViewer.h"
#include "LangList.h"
#include "MainDimensions.h"
#include "MainIntEdit.h"
#include "NumberLists.h"
#include "TalbrixSolarMainForm.h"
#include "UniCADObject.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>

using namespace CADUtilities;

// The base gets a null parent, so that it makes no view yet; showEvent does that with this widget
// as the parent.
THausAnsicht::THausAnsicht(const THausParameterList& Params, const TGLMaterialLibrary* MaterialLib,
                           QWidget* Parent)
    : QWidget(Parent)
    , TGebaeudeAnsicht(Params, nullptr, MaterialLib, true)
{}

THausAnsicht::THausAnsicht(const THausParameterList& Params)
    : TGebaeudeAnsicht(Params, true)
{}

// A later showing ends at CreateView, which returns false then. Hooks and start orientation are
// set once, and the user's orientation survives hiding and showing.
void THausAnsicht::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // The CAD view comes with the first showing: a page never shown needs no OpenGL.
    if (!CreateView(this))
        return;
    HookMouse();
    // The size has to be right before the camera is reset and the drawing fitted, as the fit
    // depends on it.
    UpdateSize();
    View()->ReSetCamera(false);
    DoCADViewZoomOriginal();
}

void THausAnsicht::HookMouse()
{
    // The document routes the view's mouse to the snap and zoom objects first, then here.
    FDocument->OnMouseDown = [this](TObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        DoCADViewMouseDown(Button);
    };
    // The move event brings no buttons, so their state is asked from the application.
    FDocument->OnMouseMoving = [this](TObject*, Qt::KeyboardModifiers, int X, int Y) {
        OnCADViewMouseMove(QGuiApplication::mouseButtons(), X, Y);
    };
    FDocument->Fang->OnConstructionsSelected = [this](TObject*) {
        DoConstructionsSelected();
        if (TCAD_View* view = View())
            view->Invalidate();
    };
}

// Only -1 draws anew. Another index leaves the drawing as it is and just resets the camera.
void THausAnsicht::UpdateGrafik(int changedItem)
{
    if (changedItem == -1) {
        RebuildAll();
        return;
    }
    if (TCAD_View* view = View()) {
        view->BeginUpdate();
        view->ReSetCamera(false);
        view->EndUpdate();
    }
}

// Works without a view as well: the document is then rebuilt and the selection cleared, with
// nothing to paint.
void THausAnsicht::RebuildAll()
{
    TCAD_View* view = View();
    // Also when a step raised: no selection survives, the view paints again in its start
    // orientation.
    struct Finally
    {
        THausAnsicht& Ansicht;
        TCAD_View* CadView;
        ~Finally()
        {
            Ansicht.FDocument->Fang->SelectedConstr->Clear();
            if (CadView) {
                // The update ends before the zoom, so the fit works on the completed drawing.
                CadView->EndUpdate();
                Ansicht.DoCADViewZoomOriginal();
            }
        }
    };
    if (view)
        view->BeginUpdate();
    // Declared after BeginUpdate, so that its EndUpdate has a partner; it runs last, after the
    // camera reset at the end of the method.
    const Finally finally{*this, view};
    ++FUpdates;
    // The old drawing goes first, since the steps below only add to the document.
    FDocument->New(true);
    CreatePfetteBlock();
    BuildGebaeude();
    BuildDachkonstruktion();
    // The roof faces are drawn for fastening to rafters or purlins only; with another kind the
    // group is not built.
    const TBefestigungsArt art = FParams.GetBefestigungsArt();
    if (art == baSparren || art == baPfetten)
        BuildDach();
    DrawMassketten();
    UpdateSize();
    if (view)
        view->ReSetCamera(false);
}

// The base sets the common orientation, then the view's own turn is added. Centring and fitting
// come last because the visible extent depends on the orientation.
void THausAnsicht::DoCADViewZoomOriginal()
{
    TGebaeudeAnsicht::DoCADViewZoomOriginal();
    if (TCAD_View* view = View()) {
        view->RotateAxis(rotZ, StartDrehung());
        view->CenterPicture();
        view->Zoom_Alles(FDocument->CurrentSpace);
    }
}

// Turns by one degree from the present orientation; RotZRight undoes it exactly.
void THausAnsicht::RotZLeft()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotZ, 1);
}

void THausAnsicht::RotZRight()
{
    if (TCAD_View* view = View())
        view->RotateAxis(rotZ, -1);
}

void THausAnsicht::Zoom_All()
{
    TCAD_View* view = View();
    if (!view)
        return;
    // Fitted once at once and again after the waiting events, since a pending resize can change
    // the space to fit into.
    view->Zoom_Alles(FDocument->CurrentSpace);
    QCoreApplication::processEvents();
    // The view may have gone while events ran.
    if ((view = View()))
        view->Zoom_Alles(FDocument->CurrentSpace);
}

// The form takes the new size before the fit, which would otherwise measure the old one.
void THausAnsicht::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    UpdateSize();
    if (TCAD_View* view = View())
        view->Zoom_Alles(FDocument->CurrentSpace);
}

// Turns the constructions under the pointer into a tool tip and a hand cursor. During a pan
// DoCADViewPanMove has already dealt with the movement, so no hint is looked up.
void THausAnsicht::OnCADViewMouseMove(Qt::MouseButtons Buttons, int X, int Y)
{
    TCAD_View* view = View();
    if (!view || DoCADViewPanMove(Buttons))
        return;
    TIntegerList unterZeiger;
    std::optional<QString> hinweis;
    if (FDocument->Fang->IsConstructionAtPoint(X, Y, &unterZeiger)) {
        std::vector<std::int32_t> ids;
        for (int i = 0; i < unterZeiger.Count(); ++i)
            ids.push_back(unterZeiger[i]);
        // The captions are the main window's language texts.
        auto* main = dynamic_cast<TTalbrixSolarMainForm*>(window());
        // Outside the main window the cast gives null, and the hint is made with an empty list of
        // texts.
        const TLangList keine;
        hinweis = Hinweis(ids, main ? main->LangList() : keine);
    }
    // Without a hint the empty text removes the tool tip left from the previous position.
    view->ClientAreaGL()->setToolTip(hinweis.value_or(QString()));
    view->ClientAreaGL()->setCursor(hinweis ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void THausAnsicht::ShowDachflaeche(bool Value)
{
    ShowGroup(QStringLiteral("Dach"), Value);
}

void THausAnsicht::ShowDachkonstruktion(bool Value)
{
    for (const QString& name :
         {QStringLiteral("DachkonstruktionVorn"), QStringLiteral("DachkonstruktionHinten")})
        ShowGroup(name, Value);
}

// Marks a chain from outside by its number; -1 takes the mark away. Numbers outside the list are
// ignored, so 7 changes nothing.
void THausAnsicht::SelectMasskette(int Typ)
{
    TIntegerList& selection = *FDocument->Fang->SelectedConstr;
    if (Typ == -1) {
        FSelected = -1;
        selection.Clear();
        if (TCAD_View* view = View())
            view->Invalidate();
        return;
    }
    static constexpr int ids[] = {3, 4, 5, 10, 11, 12, 30, 39, 40, 60};
    if (std::find(std::begin(ids), std::end(ids), Typ) == std::end(ids))
        return;
    // Remembered before the chain is looked up. A number this view does not draw, such as 39 in
    // the side view, is kept although nothing gets selected.
    FSelected = Typ;
    TUniversalCADObject* chain = FDocument->Floors->SearchObjectBySortOrder(Typ, false);
    if (!chain)
        return;
    selection.NewItem(chain->GetID());
    TUniversalCADList* list = chain->GetParentList();
    // A chain's lines are a sibling with an underscore added to the name: MassketteHoehe and
    // MassketteHoehe_. Both are selected so that they are marked together; a negative index means
    // there are no separate lines.
    const int lines = list->IndexOfName(chain->GetName() + u'_');
    if (lines >= 0)
        selection.NewItem(list->GetItem(lines)->GetID());
}

// A set OnShowValEdit replaces the built-in editor altogether. Otherwise the main window is told
// whether a value can be edited; if not, the numbers passed along are just defaults.
void THausAnsicht::ShowMainValEdit(int index)
{
    if (OnShowValEdit) {
        OnShowValEdit(index);
        return;
    }
    // The editor belongs to the main window the view is shown in.
    const std::optional<HausAnsichtPresenter::TEditor> editor = HausAnsichtPresenter::Editor(index, FParams);
    const HausAnsichtPresenter::TEditor e = editor.value_or(HausAnsichtPresenter::TEditor{});
    TTalbrixSolarMainForm::ShowValEditAtPointer(this, editor.has_value(), e.Wert, e.Minimum, e.Maximum,
                                                MainDimensions::OfSortOrder(index));
}

// Turns a node into plain data, so that the presenter can decide without the document. An unknown
// ID gives a result in which only the ID is set.
HausAnsichtPresenter::TKonstruktion THausAnsicht::Konstruktion(std::int32_t ID) const
{
    HausAnsichtPresenter::TKonstruktion k;
    k.ID = ID;
    const TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(ID, false);
    if (!node)
        return k;
    k.Name = node->GetName();
    k.SortOrder = node->SortOrder;
    // Only the direct parent counts: a chain belongs to the group that PrepareMassketten sets up
    // under this same name.
    const TUniversalCADObject* group = node->ParentNode();
    k.InMassketten = group && group->GetName() == QStringLiteral("Massketten");
    const int lines = node->GetParentList()->IndexOfName(k.Name + u'_');
    if (lines >= 0)
        k.LinienID = node->GetParentList()->GetItem(lines)->GetID();
    return k;
}

// Starts with -1, which is no chain's number, before the new selection is evaluated. The presenter
// then decides from the selected constructions what stays selected and whether a value is edited.
void THausAnsicht::DoConstructionsSelected()
{
    ShowMainValEdit(-1);
    TIntegerList& selection = *FDocument->Fang->SelectedConstr;
    std::vector<HausAnsichtPresenter::TKonstruktion> ausgewaehlt;
    for (int i = 0; i < selection.Count(); ++i)
        ausgewaehlt.push_back(Konstruktion(selection[i]));
    // A running pan or rotation is passed along, so that the presenter can tell a click made in
    // such a mode from an ordinary one.
    const HausAnsichtPresenter::TKlick klick =
        HausAnsichtPresenter::Klick(ausgewaehlt, PanModeOn || RotateModeOn);
    if (klick.Auswahl.empty())
        return;
    // The presenter's choice replaces the raw hits; with an empty choice the method has already
    // returned and they stay. The editor opens last, when the selection is final.
    selection.Clear();
    for (std::int32_t id : klick.Auswahl)
        selection.NewItem(id);
    if (klick.Bearbeiten)
        ShowMainValEdit(*klick.Bearbeiten);
}

std::optional<QString> THausAnsicht::Hinweis(const std::vector<std::int32_t>& UnterZeiger,
                                             const TLangList& Texte) const
{
    std::vector<HausAnsichtPresenter::TKonstruktion> kandidaten;
    for (std::int32_t id : UnterZeiger)
        kandidaten.push_back(Konstruktion(id));
    // The index refers to the order of UnterZeiger, which the loop has kept. A negative one means
    // no hint, and the caller shows the plain arrow.
    const int index = HausAnsichtPresenter::Waehle(kandidaten);
    if (index < 0)
        return std::nullopt;
    return HausAnsichtPresenter::Hinweis(kandidaten[std::size_t(index)], FParams, Texte);
}

// Both chain views call this before their first chain, so that the group is ready to take them.
void THausAnsicht::PrepareMassketten()
{
    if (TUniversalCADObject* group = PrepareGroup(QStringLiteral("Massketten"), true))
        group->ShellFang = true;
}

// The label shows ValueMM in metres, 8500 as 8.5 m, and does not measure the distance from P1 to
// P2; a caller has to keep the two in step. If no construction can be made, the chain is left out.
void THausAnsicht::Masskette(int Id, const QString& Name, const TPoint3D& P1, const TPoint3D& P2,
                             double ValueMM, const TPoint3D& U, const TPoint3D& V, const TPoint3D& E,
                             int Attachment, double TextHeight)
{
    TUniversalCADObject* chain = NewConstruction(Name, 0);
    if (!chain)
        return;
    AddMasskette(P1, P2, ValueMM / 1000.0, U, V, E, Attachment, 500, TextHeight, QStringLiteral(" m"), 500);
    chain->SortOrder = Id;
}

// L1 and L2 are the directions of the two legs from Apex. Angle is the labelled value in degrees,
// given separately from them.
void THausAnsicht::WinkelMasskette(int Id, const QString& Name, const TPoint3D& Apex, const TPoint3D& L1,
                                   const TPoint3D& L2, double Angle, const TPoint3D& E, int Kind,
                                   double TextHeight)
{
    TUniversalCADObject* chain = NewConstruction(Name, 0);
    if (!chain)
        return;
    AddWinkelMasskette(Apex, L1, L2, Angle, E, Kind, 500, TextHeight);
    chain->SortOrder = Id;
}

namespace {
// Unit vectors of the axes, with p for the positive and m for the negative direction.
const TPoint3D Xp{1, 0, 0}, Xm{-1, 0, 0}, Yp{0, 1, 0}, Ym{0, -1, 0}, Zp{0, 0, 1}, Zm{0, 0, -1};
} // namespace

// The side view's chains: lengths along x, and the slope length along the roof's fall. The roof
// type decides which chains exist and at which corners they start.
void THausAnsichtSide::DrawMassketten()
{
    THausAnsicht::DrawMassketten();
    PrepareMassketten();
    const THausParameterList& p = FParams;
    const double L = p.GetGebaeudelaenge(), B = p.GetGebaeudebreite(), H = p.GetGebaeudehoehe();
    // The text grows with the building: a twentieth of the diagonal, so a height of 3000 and a
    // length of 4000 give 250.
    const double h = std::sqrt(H * H + L * L) / 20;
    const std::array<TPoint3D, 10> G = p.GebaeudePunkte();
    const std::array<TPoint3D, 10> D = p.DachPunkte();
    const double UO = p.GetUeberhangOrt(), UT = p.GetUeberhangTraufe();
    const double c = std::cos(p.GetDachneigung() * DegToRad), s = std::sin(p.GetDachneigung() * DegToRad);
    // A unit vector down the slope in the yz plane: at 30 degrees about (0, -0.87, -0.5).
    const TPoint3D ortV{0, -c, -s};
    const QString ort = QStringLiteral("MassketteUeberhangOrt"),
                  flaeche = QStringLiteral("Dachflaechenlaenge");
    const QString ortgang = QStringLiteral("MassketteOrtgangLaenge"),
                  laenge = QStringLiteral("MassketteLaenge");

    switch (p.GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite: {
        const TDachtyp typ = p.GetDachtyp();
        Masskette(10, ort, G[6] - TPoint3D{UO, 0, 0}, G[6], UO, Zm, Xm, Ym, 2, h);
        // The first two cases measure between the same corners and differ only in the value: a
        // length of 10000 with an overhang of 500 on each side gives 11000. The hipped roof's
        // upper corners are set inwards, so its points take their x from the lower ones.
        if (typ == dtPultdach)
            Masskette(60, flaeche, D[3], D[2], p.GetDachflaechenlaenge(), Zp, Xm, Ym, 8, h);
        else if (typ == dtSatteldach)
            Masskette(60, flaeche, D[3], D[2], L + 2 * UO, Zp, Xm, Ym, 8, h);
        else
            Masskette(60, flaeche, {D[0].x, D[3].y, D[3].z}, {D[1].x, D[2].y, G[2].z},
                      p.GetDachflaechenlaenge(), Zp, Xm, Ym, 8, h);
        // On the hipped roof D[2] is shifted in x as well. With the x of D[1] the chain runs
        // straight up the slope and not along the hip.
        const TPoint3D ortgangEnde = typ == dtWalmdach_Laengsseite ? TPoint3D{D[1].x, D[2].y, D[2].z} : D[2];
        Masskette(30, ortgang, D[1], ortgangEnde, p.GetOrtganglaenge(), Xp, ortV, Ym, 4, h);
        Masskette(4, laenge, G[6], G[7], L, Zm, Xm, Ym, 2, h);
        // Only the hipped roof has a sloping gable. The leg has no y part, so that the angle lies
        // in the xz plane.
        if (typ == dtWalmdach_Laengsseite)
            WinkelMasskette(40, QStringLiteral("MassketteGiebelneigung"), D[0],
                            Normalize({D[0].x - D[3].x, 0, D[0].z - D[3].z}), Xm, p.GetGiebelneigung(), Ym, 6,
                            h);
        break;
    }
    case dtTrogdach:
        Masskette(10, ort, G[3] - TPoint3D{UO, 0, 0}, G[3], UO, Zp, Xm, Ym, 8, h);
        Masskette(30, ortgang, D[2], D[5], p.GetOrtganglaenge(), Xp, ortV, Ym, 4, h);
        // In the ground plane, offset outwards.
        Masskette(4, laenge, G[6], G[7], L, Ym, Xm, Zp, 2, h);
        break;
    // Here the side view looks at the hip end, so width and eaves overhang take the place of
    // length and verge overhang; those two are drawn in the front view.
    case dtWalmdach_Giebelseite:
        Masskette(12, QStringLiteral("MassketteUeberhangTraufe"), {G[4].x - UT, G[2].y, G[4].z},
                  {G[4].x, G[2].y, G[4].z}, UT, Zp, Xm, Ym, 8, h);
        Masskette(30, ortgang, D[0], {D[0].x, D[3].y, D[3].z}, p.GetOrtganglaenge(), Xp, ortV, Ym, 4, h);
        Masskette(3, QStringLiteral("MassketteBreite"), G[9], G[6], B, Zm, Xm, Ym, 2, h);
        break;
    default:
        // No building points (none, flat roof and unknown types): no chains.
        break;
    }
}

// The front view's chains: width, height, roof pitch and the overhangs across the building. The
// text height comes from height and width here, so it can differ from the side view's.
void THausAnsichtFront::DrawMassketten()
{
    THausAnsicht::DrawMassketten();
    PrepareMassketten();
    const THausParameterList& p = FParams;
    const double L = p.GetGebaeudelaenge(), B = p.GetGebaeudebreite(), H = p.GetGebaeudehoehe();
    const double h = std::sqrt(H * H + B * B) / 20;
    const std::array<TPoint3D, 10> G = p.GebaeudePunkte();
    const std::array<TPoint3D, 10> D = p.DachPunkte();
    const double UO = p.GetUeberhangOrt(), UF = p.GetUeberhangFirst(), UT = p.GetUeberhangTraufe();
    const QString traufe = QStringLiteral("MassketteUeberhangTraufe"),
                  breite = QStringLiteral("MassketteBreite");
    const QString hoehe = QStringLiteral("MassketteHoehe"), neigung = QStringLiteral("MassketteDachneigung");
    const TDachtyp typ = p.GetDachtyp();

    switch (typ) {
    case dtPultdach:
    case dtTrogdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
        // Both cases cover the same stretch; the saddle roof runs through it from the other end,
        // with the direction reversed to match.
        if (typ == dtSatteldach)
            Masskette(12, traufe, G[6], G[6] - TPoint3D{0, UT, 0}, UT, Zm, Yp, Xm, 2, h);
        else
            Masskette(12, traufe, G[6] - TPoint3D{0, UT, 0}, G[6], UT, Zm, Ym, Xm, 2, h);
        if (typ == dtPultdach)
            Masskette(11, QStringLiteral("MassketteUeberhangFirst"), G[9] + TPoint3D{0, UF, 0}, G[9], UF, Zm,
                      Yp, Xm, 2, h);
        if (typ == dtTrogdach)
            // In the ground plane, offset outwards.
            Masskette(3, breite, G[9], G[6], B, Xm, Yp, Zp, 6, h);
        else
            Masskette(3, breite, G[9], G[6], B, Zm, Yp, Xm, 2, h);
        // The hipped roof's leg drops its x part, since the slanting hip edge would give a flatter
        // angle than the pitch. Saddle and trough roofs get no pitch chain here.
        if (typ == dtPultdach)
            WinkelMasskette(39, neigung, D[0], Normalize(D[0] - D[3]), Ym, p.GetDachneigung(), Xm, 4, h);
        else if (typ == dtWalmdach_Laengsseite)
            WinkelMasskette(39, neigung, D[0], Normalize({0, D[0].y - D[3].y, D[0].z - D[3].z}), Ym,
                            p.GetDachneigung(), Xm, 4, h);
        // On the hipped roof the foot takes its x from G[3], so that both ends lie in one plane
        // across the building.
        if (typ == dtTrogdach)
            Masskette(5, hoehe, G[9], G[4], H, Yp, Zm, Xm, 6, h);
        else if (typ == dtWalmdach_Laengsseite)
            Masskette(5, hoehe, {G[3].x, G[9].y, G[9].z}, G[3], H, Yp, Zm, Xm, 6, h);
        else
            Masskette(5, hoehe, G[9], G[3], H, Yp, Zm, Xm, 6, h);
        break;
    // The counterpart of the side view's case: length and verge overhang appear here, on the y
    // axis. The height again takes its foot's x from G[3].
    case dtWalmdach_Giebelseite:
        Masskette(10, QStringLiteral("MassketteUeberhangOrt"), {G[3].x, G[0].y - UO, G[0].z},
                  {G[3].x, G[0].y, G[0].z}, UO, Zp, Ym, Xm, 8, h);
        Masskette(4, QStringLiteral("MassketteLaenge"), G[8], G[9], L, Zm, Yp, Xm, 2, h);
        Masskette(5, hoehe, {G[3].x, G[8].y, G[8].z}, G[3], H, Yp, Zm, Xm, 6, h);
        break;
    default: break;
    }
}
