/*
 * Draws a roof and its planned solar modules into a CAD document and answers questions about the
 * drawn modules. UpdateGrafik drives the drawing: the builders read the house and planning
 * parameters, open named groups and constructions, and let FFormen draw the shapes. While panels
 * and ToteBereiche are built, the construction IDs are noted in lists whose index is the running
 * number of the item, so a picked construction can be traced back to its module and the reverse.
 * Those lists hold good only until the next rebuild. Module numbers run through the strings in
 * order, and the selection, the lookups and the panel builder all count that way.
 */
#include "DachAnsicht.h"

#include "BlockArena.h"
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADEntityTypes.h"
#include "CADFang.h"
#include "CADMatrices.h"
#include "CADView.h"
#include "Modulflaeche.h"
#include "NumberLists.h"
#include "PVFeld.h"
#include "PlanungsTexturen.h"
#include "ToteBereichKoerper.h"
#include "UniCADObject.h"

#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Start value for the minimum and maximum searches, close to the largest double, so that the first
// real coordinate replaces it.
constexpr double KeinWert = 1.7e308;
} // namespace

TDachAnsicht::TDachAnsicht(const THausParameterList& Haus, const TPlanungsParameterList& Planung)
    : TGebaeudeAnsicht(Haus, false)
    , FPlanungsParams(Planung)
    , FFormen(*this, TElementFormen::vDachansicht, Planung)
    , FEdit(Haus, Planung)
{
    PlanungsTexturen::Fuelle(FDocument->MaterialLibrary());
}

// Extra turn about the x axis that brings a pitched roof face square to the viewer. A pitch of 30
// degrees gives -60, which together with the 90 degrees in RichteAus leaves a turn of 30. Roof
// types outside the range compared here are not tilted. The test relies on the order of the enum
// values.
double TDachAnsicht::Kippung() const
{
    const double neigung = Modulflaeche::Neigung(FParams);
    const TDachtyp typ = FParams.GetDachtyp();
    return typ >= dtPultdach && typ <= dtWalmdach_Giebelseite ? -(90.0 - neigung) : 0.0;
}

bool TDachAnsicht::ZeigeIn(QWidget* Panel)
{
    // Without a view there is nothing to hook up, so the caller gets false and the steps below are
    // skipped.
    if (!CreateView(Panel))
        return false;
    View()->OnZoomSpecialBtnClick = [this](TObject*) { DoCADViewZoomSpecialClick(); };
    HookMouse();
    // Align first, then zoom: the zoom has to fit the drawing as it lies after the rotation.
    RichteAus();
    ZoomAlles();
    return true;
}

// Redraws after a parameter change. Any ChangedItem other than -1 takes the short way, which
// renews the building, roof, panels and rails but leaves the document, the view's rotation and the
// remaining groups as they are. With -1 everything is drawn from scratch.
void TDachAnsicht::UpdateGrafik(int ChangedItem)
{
    // The entities of a rebuild are made and freed together: from pages, not one by one.
    const UniObject::TBlockArenaScope seiten;
    if (ChangedItem != -1) {
        AddLight();
        BuildGebaeude();
        BuildDachkonstruktion();
        // The rail builder appends to its groups.
        PrepareGroup(QStringLiteral("Rails"), true);
        PrepareGroup(QStringLiteral("XRails"), true);
        BuildPanels();
        BuildRails();
        if (TCAD_View* view = View())
            view->ReSetCamera(false);
        return;
    }
    // The whole drawing: the document starts anew.
    struct TAbschluss
    {
        TDachAnsicht& Ansicht;
        // Runs on every way out of the full rebuild, including the early return for a simple
        // calculation. It also runs before the page scope above ends, because locals are destroyed
        // in reverse order.
        ~TAbschluss()
        {
            Ansicht.FDocument->Fang->SelectedConstr->Clear();
            Ansicht.RichteAus();
        }
    } abschluss{*this};
    FDocument->New(true);
    // The new document no longer holds the old constructions, so their remembered IDs must go as
    // well.
    FPanelKonstruktionen.clear();
    FToterBereichKonstruktionen.clear();
    CreatePfetteBlock();
    BuildGebaeude();
    BuildDachkonstruktion();
    if (FPlanungsParams && !FPlanungsParams.GetIsSimpleCalculation())
        BuildModulMassketten();
    BuildToteBereiche();
    // Without planning data, or in a simple calculation, the drawing ends with the roof and the
    // ToteBereiche; the builders below need the full planning.
    if (!FPlanungsParams || FPlanungsParams.GetIsSimpleCalculation())
        return;
    BuildRails();
    BuildPanels();
    BuildBefestiger();
    BuildHalter();
}

void TDachAnsicht::RichteAus()
{
    TCAD_View* view = FDocument->CurrentView();
    if (!view)
        return;
    // Start from the unrotated matrix, otherwise each call would add its turns to those of the
    // previous one.
    view->Reset_Matrix();
    view->RotateAxis(rotX, 90);
    if (const double kippung = Kippung(); kippung != 0.0)
        view->RotateAxis(rotX, kippung);
    view->ReSetCamera(false);
}

void TDachAnsicht::ZoomAlles()
{
    TCAD_View* view = FDocument->CurrentView();
    if (!view)
        return;
    view->Zoom_Alles(nullptr);
    // Zooms a second time once control is back in the event loop. The view is both the timer's
    // context and held by a QPointer, so the call is dropped when the view is destroyed in the
    // meantime.
    QTimer::singleShot(0, view, [ziel = QPointer<TCAD_View>(view)] {
        if (ziel)
            ziel->Zoom_Alles(nullptr);
    });
}

void TDachAnsicht::Show(const QString& Gruppe, bool Value)
{
    ShowGroup(Gruppe, Value);
}

void TDachAnsicht::ShowModule(bool Value)
{
    // Snapping to the panels is switched together with their visibility, so hidden panels do not
    // catch the cursor. The dimension chains follow too.
    if (TUniversalCADObject* group = ShowGroup(QStringLiteral("Panels"), Value))
        group->ShellFang = Value;
    ShowModulMassketten(Value);
}

// Extent of one module along x: its width when mounted upright, its length for any other
// orientation.
double TDachAnsicht::ModulBreiteInX() const
{
    const TModultyp modul = FPlanungsParams.GetModultyp();
    return FPlanungsParams.GetModulausrichtung() == marVertikal ? modul.GetBreiteMM() : modul.GetLaengeMM();
}

// Draws the modules of all strings, renewing the group and the ID list together. Each module gets
// its own construction and one list entry, transparent ones too, so that the list index stays
// equal to the module number.
void TDachAnsicht::BuildPanels()
{
    PrepareGroup(QStringLiteral("Panels"), true);
    FPanelKonstruktionen.clear();
    const TModultyp modul = FPlanungsParams.GetModultyp();
    // With no module type chosen the group and the list simply stay empty.
    if (!modul)
        return;
    double dx = 0;
    double ds = 0;
    if (FPlanungsParams.GetModulausrichtung() == marVertikal) {
        dx = modul.GetBreiteMM();
        ds = modul.GetLaengeMM();
    } else if (FPlanungsParams.GetModulausrichtung() == marHorizontal) {
        dx = modul.GetLaengeMM();
        ds = modul.GetBreiteMM();
    }
    const double h = modul.GetHoeheMM();
    int feld = -1;
    // Only the index is wanted here; it stays -1 when nothing is selected.
    GetSelectedModulFeld(feld);
    const double b = FParams.GetGebaeudebreite();
    const double l = FParams.GetGebaeudelaenge();
    const double hoehe = FParams.GetGebaeudehoehe();
    // Label height is a fortieth of the building's space diagonal, so it grows with the drawing:
    // 8000 by 9000 by 12000 gives a diagonal of 17000 and a height of 425.
    const double labelHoehe = std::sqrt(b * b + l * l + hoehe * hoehe) / 40;
    // A unit step out of the roof face from the origin, used as the normal for the labels.
    const TPoint3D n = FFormen.Rahmen({}, 0, 0, 1);
    const TModulStraenge straenge = FPlanungsParams.GetModulstraenge();
    int k = 0;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        // k counts on across the strings and also over skipped modules, because it is compared
        // with the numbers in FSelectedModule.
        for (int m = 0; m < strang.Count(); ++m, ++k) {
            const TKoord koord = strang.getModulKoord(m);
            TUniversalCADObject* konstruktion = NewConstruction(QStringLiteral("Panel"), 14);
            // A failed construction still takes a place, as -1, so that later modules keep their
            // index.
            FPanelKonstruktionen.push_back(konstruktion ? konstruktion->GetID() : -1);
            const TPoint3D M = koord.GetP1();
            // The corners 0 to 3 go round the underside, starting at P1 and running dx across and
            // ds down the slope. The corners 4 to 7 are the same points raised by the module's
            // height h.
            std::array<TPoint3D, 8> V;
            V[0] = M;
            V[1] = FFormen.Rahmen(M, dx, 0, 0);
            V[2] = FFormen.Rahmen(V[1], 0, -ds, 0);
            V[3] = FFormen.Rahmen(M, 0, -ds, 0);
            for (int i = 0; i < 4; ++i)
                V[i + 4] = FFormen.Rahmen(V[i], 0, 0, h);
            if (FPlanungsParams.GetVerschattungBerechnen()) {
                // The midpoint between two opposite corners is the centre of the module.
                const TPoint3D mitte = (V[0] + V[2]) * 0.5;
                // One decimal at any value with the planner's decimal separator: "100,0 %" in
                // German, never an exponent.
                const QString text =
                    QLocale().toString(koord.GetVerschattung() * 100, 'f', 1) + QStringLiteral(" %");
                AddMText(7, CADUtilities::WcsToOcs(n, mitte), text, labelHoehe, 0, 5, n);
            }
            // Transparent modules keep their shading label but are drawn with their own flag and
            // never join the CAD selection.
            if (koord.GetTransparent()) {
                FFormen.DrawPanel(V, false, true);
                continue;
            }
            // The highlight covers the whole field of the selected module, while the CAD selection
            // below takes only the modules that are themselves selected.
            FFormen.DrawPanel(V, koord.GetModulfeldnummer() == feld, false);
            if (konstruktion
                && std::find(FSelectedModule.begin(), FSelectedModule.end(), k) != FSelectedModule.end())
                FDocument->Fang->SelectedConstr->NewItem(konstruktion->GetID());
        }
    }
}

void TDachAnsicht::BuildToteBereiche()
{
    PrepareGroup(QStringLiteral("ToteBereiche"), true);
    FToterBereichKonstruktionen.clear();
    // The bodies stand on the face the modules lie on (a hip face has its own pitch).
    const double neigung = FParams.GetModulflaechenNeigung() * std::numbers::pi / 180;
    // Missing planning data counts as an empty list, since the full rebuild calls this before it
    // checks for them.
    const TToteBereiche liste = FPlanungsParams ? FPlanungsParams.GetToteBereiche() : TToteBereiche();
    for (int i = 0; i < liste.Count(); ++i) {
        TUniversalCADObject* konstruktion = NewConstruction(QStringLiteral("ToterBereich"), 18);
        FToterBereichKonstruktionen.push_back(konstruktion ? konstruktion->GetID() : -1);
        for (ToteBereichKoerper::TFlaeche& f :
             ToteBereichKoerper::Flaechen(liste.getTotenBereich(i), std::cos(neigung), std::sin(neigung),
                                          ToteBereichKoerper::vDachansicht))
            AddFace(f.Punkte, f.Colour, f.Outline, ToteBereichKoerper::ColUmriss, f.Texture, 0.0, 0.0);
    }
}

void TDachAnsicht::BuildRails()
{
    const auto schienen = [this](const TSchienen& Liste, const QString& Gruppe, const QString& Name,
                                 int Sort) {
        // Existing content is kept here, so a caller that redraws must empty both groups
        // beforehand, as UpdateGrafik does.
        TUniversalCADObject* group = PrepareGroup(Gruppe, false);
        if (group)
            group->ShellFang = false;
        for (int i = 0; i < Liste.Count(); ++i) {
            const TKoord enden = Liste.getSchiene(i).GetSchienenKoords();
            // The draw call names no target, so each rail's construction has to be opened before
            // it.
            NewConstruction(Name, Sort);
            FFormen.DrawRail(enden.GetP1(), enden.GetP2());
        }
    };
    schienen(FPlanungsParams.GetSchienen(), QStringLiteral("Rails"), QStringLiteral("Rail"), 15);
    schienen(FPlanungsParams.GetKreuzSchienen(), QStringLiteral("XRails"), QStringLiteral("XRail"), 19);
}

void TDachAnsicht::BuildBefestiger()
{
    const auto befestiger = [this](const TSchienen& Liste, const QString& Gruppe, const QString& Name,
                                   int Sort, bool Haken) {
        PrepareGroup(Gruppe, false);
        // One construction takes all fasteners of the group, unlike the rails, which get one each.
        NewConstruction(Name, Sort);
        for (int i = 0; i < Liste.Count(); ++i) {
            const THakenKoords koords = Liste.getSchiene(i).GetBefestigerKoords();
            for (int j = 0; j < koords.Count(); ++j) {
                if (Haken)
                    FFormen.DrawHaken(koords.getHakenKoord(j).GetP1());
                else
                    FFormen.DrawXStone(koords.getHakenKoord(j).GetP1());
            }
        }
    };
    const TSchienen schienen = FPlanungsParams.GetSchienen();
    const TSchienen kreuzSchienen = FPlanungsParams.GetKreuzSchienen();
    // With a single rail layer the Haken sit at the fastening points of those rails. With cross
    // rails the Haken move to the cross rails, and the points of the first layer get an XStone
    // instead.
    if (kreuzSchienen.Count() == 0) {
        befestiger(schienen, QStringLiteral("HakenList"), QStringLiteral("Haken"), 16, true);
        return;
    }
    befestiger(schienen, QStringLiteral("XStoneList"), QStringLiteral("XStone"), 20, false);
    befestiger(kreuzSchienen, QStringLiteral("HakenList"), QStringLiteral("Haken"), 16, true);
}

void TDachAnsicht::BuildHalter()
{
    PrepareGroup(QStringLiteral("HalterList"), false);
    const TSchienen schienen = FPlanungsParams.GetSchienen();
    NewConstruction(QStringLiteral("Halter"), 17);
    for (int i = 0; i < schienen.Count(); ++i) {
        const TModuleClampKoords klemmen = schienen.getSchiene(i).GetModuleClampKoords();
        for (int j = 0; j < klemmen.Count(); ++j)
            FFormen.DrawModuleClamp(klemmen.getKoord(j).GetP1());
    }
    // End clamps go into a second construction with the same name and sort as the first, so the
    // name alone does not tell the two apart.
    NewConstruction(QStringLiteral("Halter"), 17);
    for (int i = 0; i < schienen.Count(); ++i) {
        const TModuleEndClampKoords klemmen = schienen.getSchiene(i).GetModuleEndClampKoords();
        for (int j = 0; j < klemmen.Count(); ++j) {
            const TModuleEndClampKoord klemme = klemmen.getKoord(j);
            switch (klemme.GetPos()) {
            case poLeft: FFormen.DrawEndClampLeft(klemme.GetP1()); break;
            case poRight: FFormen.DrawEndClampRight(klemme.GetP1()); break;
            case poTop: FFormen.DrawEndClampTop(klemme.GetP1()); break;
            default: FFormen.DrawEndClampBottom(klemme.GetP1()); break;
            }
        }
    }
}

// Looks the construction up by ID each time instead of keeping a pointer. The result is nullptr
// for a number out of range, so callers must check it.
TUniversalCADObject* TDachAnsicht::PanelKonstruktion(int ModulNummer) const
{
    if (ModulNummer < 0 || ModulNummer >= static_cast<int>(FPanelKonstruktionen.size()))
        return nullptr;
    return FDocument->Floors->SearchObjectByID(FPanelKonstruktionen[ModulNummer], false);
}

// Reverse of PanelKonstruktion: the position in the list is the module number, and -1 means the ID
// belongs to no panel.
int TDachAnsicht::ModulNummer(std::int32_t KonstruktionsID) const
{
    const auto it = std::find(FPanelKonstruktionen.begin(), FPanelKonstruktionen.end(), KonstruktionsID);
    return it == FPanelKonstruktionen.end() ? -1 : static_cast<int>(it - FPanelKonstruktionen.begin());
}

int TDachAnsicht::ToterBereichNummer(std::int32_t KonstruktionsID) const
{
    const auto it =
        std::find(FToterBereichKonstruktionen.begin(), FToterBereichKonstruktionen.end(), KonstruktionsID);
    return it == FToterBereichKonstruktionen.end()
               ? -1
               : static_cast<int>(it - FToterBereichKonstruktionen.begin());
}

// Swaps the texture of a drawn module for the error texture, whether it was shown as selected or
// not. Only the entities change, so the mark is lost when BuildPanels next draws the module, and
// marking twice has no further effect.
void TDachAnsicht::MarkiereUeberlappung(int ModulNummer)
{
    TUniversalCADObject* konstruktion = PanelKonstruktion(ModulNummer);
    TCAD_EntityList* entities = konstruktion ? konstruktion->GetEntities() : nullptr;
    if (!entities)
        return;
    for (int i = 0; i < entities->Count(); ++i) {
        TCAD_Entity* e = entities->GetEntity(i);
        if (e->GetEntityKind() == ekLWPolyline
            && (e->GetPrivateBrush() == QStringLiteral("TexModul")
                || e->GetPrivateBrush() == QStringLiteral("TexModulUnSelected")))
            e->SetPrivateBrush(QStringLiteral("TexModulError"));
    }
}

// Finds a module by its running number, taking off the length of each string passed. With strings
// of 10 and 8 modules, number 12 becomes position 2 in string 1. A number out of range gives an
// empty TKoord and leaves Strang untouched, so callers set their own default first.
TKoord TDachAnsicht::Modul(int Nummer, int* Strang) const
{
    const TModulStraenge straenge = FPlanungsParams.GetModulstraenge();
    for (int s = 0; s < straenge.Count() && Nummer >= 0; ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        if (Nummer < strang.Count()) {
            if (Strang)
                *Strang = s;
            return strang.getModulKoord(Nummer);
        }
        Nummer -= strang.Count();
    }
    return TKoord();
}

int TDachAnsicht::GetSelectedModulStrangNumber() const
{
    if (FSelectedModule.empty())
        return -1;
    int strang = -1;
    // With several modules selected, the one with the highest number decides; GetSelectedModulFeld
    // follows the same rule.
    Modul(*std::max_element(FSelectedModule.begin(), FSelectedModule.end()), &strang);
    return strang;
}

TModulFeld TDachAnsicht::GetSelectedModulFeld(int& FeldIndex) const
{
    FeldIndex = -1;
    if (FSelectedModule.empty())
        return TModulFeld();
    const TKoord modul = Modul(*std::max_element(FSelectedModule.begin(), FSelectedModule.end()));
    if (!modul)
        return TModulFeld();
    FeldIndex = modul.GetModulfeldnummer();
    const TModulFelder felder = FPlanungsParams.GetModulFelder();
    // A field number outside the list gives an empty field, yet FeldIndex still reports the number
    // found on the module.
    return FeldIndex >= 0 && FeldIndex < felder.Count() ? felder.getItem(FeldIndex) : TModulFeld();
}

void TDachAnsicht::GetKoordsFromModulFeld(int ModulFeldNummer, double& Left, double& Right, double& Top,
                                          double& Bottom) const
{
    const TModulStraenge straenge = FPlanungsParams.GetModulstraenge();
    // The bounds start crossed over, so a field without any string returns left and right, and top
    // and bottom, swapped. The first matching string overwrites all four, and later ones widen
    // them.
    Left = straenge.Right();
    Right = straenge.Left();
    Top = straenge.Bottom();
    Bottom = straenge.Top();
    bool erster = true;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        if (strang.Count() == 0 || strang.GetModulfeldnummer() != ModulFeldNummer)
            continue;
        const double links = strang.getModulKoord(0).GetP1().x;
        // P1 is the left edge, so the last module's width is added to reach the right edge. This
        // takes the modules of a string to be ordered from left to right.
        const double rechts = strang.getModulKoord(strang.Count() - 1).GetP1().x + ModulBreiteInX();
        Left = erster ? links : std::min(Left, links);
        Right = erster ? rechts : std::max(Right, rechts);
        Top = erster ? strang.Top() : std::max(Top, strang.Top());
        Bottom = erster ? strang.Bottom() : std::min(Bottom, strang.Bottom());
        erster = false;
    }
}

// Bounds taken module by module instead of string by string, leaving out transparent modules. A
// negative field number takes in all fields. When no module matches, the start values come back,
// with Left greater than Right, which callers can test for.
void TDachAnsicht::GetRealKoordsFromModulFeld(int ModulFeldNummer, double& Left, double& Right, double& Top,
                                              double& Bottom) const
{
    Left = KeinWert;
    Right = -KeinWert;
    Top = -KeinWert;
    Bottom = KeinWert;
    const TModulStraenge straenge = FPlanungsParams.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m) {
            const TKoord k = strang.getModulKoord(m);
            if (k.GetTransparent() || (ModulFeldNummer >= 0 && k.GetModulfeldnummer() != ModulFeldNummer))
                continue;
            const TPoint3D p = k.GetP1();
            Left = std::min(Left, p.x);
            Right = std::max(Right, p.x + ModulBreiteInX());
            Top = std::max(Top, p.y);
            Bottom = std::min(Bottom, p.y);
        }
    }
}

void TDachAnsicht::GetRealKoordsFromAllModules(double& Left, double& Right, double& Top, double& Bottom) const
{
    GetRealKoordsFromModulFeld(-1, Left, Right, Top, Bottom);
}

bool TDachAnsicht::IsPointInQuader(const TPoint3D& QuaderPointP1, const TPoint3D& QuaderPointP2,
                                   const TPoint3D& CheckPoint)
{
    // The helper expects the point to be checked first, whereas it comes last here.
    return PVFeld::IsPointInQuader(CheckPoint, QuaderPointP1, QuaderPointP2);
}
