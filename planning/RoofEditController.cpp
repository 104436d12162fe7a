/*
 * Turns roof points in scene units into millimetre rectangles stored in the planning, using one
 * state machine for the module field and one for obstacles. For the field, insertPanelModeON
 * prepares the extents and Release places them. A new obstacle runs through ToterBereichBegonnen,
 * ToterBereichFinished and Release, an existing one through PickToterBereich, Move and Release.
 * Both obstacle paths end in PlaceToterBereich, which takes the pending Bereich values and reads
 * from FDragIndex whether to move or insert. Lengths along the slope are split by cosine into y
 * and by sine into z.
 */
#include "RoofEditController.h"

#include "CADUtilities.h"
#include "InputMessages.h"
#include "Modulflaeche.h"
#include "UniversalList.h"

#include <cmath>
#include <numbers>

namespace {

double Bogen(double Grad)
{
    return Grad * std::numbers::pi / 180.0;
}

// Moves both corners along the slope by d (mm): up for d > 0.
void EntlangHang(TPoint3D& P1, TPoint3D& P2, double d, double c, double s)
{
    P1.y += d * c;
    P2.y += d * c;
    P1.z += d * s;
    P2.z += d * s;
}

// Shifts both corners by the same amount, so the width is kept. The right edge is checked last and
// therefore wins: with limits 0 and 5000, a rectangle from -500 to 5500 first moves to 0..6000,
// then back to -1000..5000.
void Seitlich(TPoint3D& P1, TPoint3D& P2, double Links, double Rechts)
{
    if (P1.x < Links) {
        const double d = Links - P1.x;
        P1.x += d;
        P2.x += d;
    }
    if (P2.x > Rechts) {
        const double d = P2.x - Rechts;
        P1.x -= d;
        P2.x -= d;
    }
}

// Keeps the rectangle between the upper and lower y by sliding it along the slope, so z stays on
// the face. The lower edge is checked last and wins when the rectangle is too long.
void Hang(TPoint3D& P1, TPoint3D& P2, double Oben, double Unten, double c, double s)
{
    // The y overshoot is divided by the cosine to get the distance along the slope. With Oben
    // 5000, P1.y 5200 and c 0.8, d is -250; EntlangHang then lowers y by 200 and z by 250 * s.
    const double d = (Oben - P1.y) / c;
    if (d < 0)
        EntlangHang(P1, P2, d, c, s);
    const double e = (P2.y - Unten) / c;
    if (e < 0)
        EntlangHang(P1, P2, -e, c, s);
}

} // namespace

RoofEditController::RoofEditController(const THausParameterList& Haus, const TPlanungsParameterList& Planung)
    : FHaus(Haus)
    , FPlanung(Planung)
{}

void RoofEditController::KlemmeAufDachflaeche(const THausParameterList& Haus, TPoint3D& P1, TPoint3D& P2)
{
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(Haus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    const std::array<TPoint3D, 10> R = Haus.DachPunkte();
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach:
        Seitlich(P1, P2, R[3].x, R[2].x);
        Hang(P1, P2, R[3].y, R[0].y, c, s);
        break;
    case dtTrogdach:
        Seitlich(P1, P2, R[4].x, R[5].x);
        Hang(P1, P2, R[4].y, R[3].y, c, s);
        break;
    case dtWalmdach_Laengsseite: {
        // Must run before Seitlich: sliding along the slope changes P1.z, from which the hip inset
        // is derived.
        Hang(P1, P2, R[3].y, R[0].y, c, s);
        // The hips close in with the height of the obstacle's upper edge.
        const double tanGiebel = std::tan(Bogen(Haus.GetGiebelneigung()));
        // At a gable pitch of 45 degrees the tangent is 1, so an upper edge 2000 mm above R[0]
        // moves each side limit in by 2000 mm. A pitch of 0 would divide by zero and gives no
        // inset instead.
        const double w = tanGiebel != 0 ? (P1.z - R[0].z) / tanGiebel : 0;
        Seitlich(P1, P2, R[0].x + w, R[1].x - w);
        break;
    }
    default: break;
    }
}

std::array<double, 4> RoofEditController::Modulabstaende(const THausParameterList& Haus,
                                                         const TPlanungsParameterList& Planung,
                                                         const TModulAusdehnung& A)
{
    if (Planung.GetModulstraenge().TotalModulCount() <= 0)
        return {};
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
    case dtTrogdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
    case dtWalmdach_Giebelseite: break;
    default: return {};
    }
    const TModultyp modul = Planung.GetModultyp();
    const TModulAusrichtung ausrichtung = Planung.GetModulausrichtung();
    // The box records the modules' upper edges, so the bottom margin also depends on how far a
    // module extends down the slope: its length when vertical, its width when horizontal. Other
    // orientations leave 0.
    double E = 0;
    if (ausrichtung == marVertikal)
        E = modul.GetLaengeMM();
    else if (ausrichtung == marHorizontal)
        E = modul.GetBreiteMM();
    // The margins the commit of the margin editor measures: one geometry of the face for both.
    const Modulflaeche::TRaender r = Modulflaeche::Raender(Haus, A, E);
    const double unten = ausrichtung == marDoppeltQuer ? 0 : r.Unten;
    return {r.Links / 1000.0, r.Rechts / 1000.0, r.Oben / 1000.0, unten / 1000.0};
}

TMargeEdit RoofEditController::MargeEdit(const std::array<double, 4>& Abstaende, int Index)
{
    if (Index < 25 || Index > 28)
        return {};
    const int eigen = Index - 25;
    // Left pairs with right, top with bottom.
    const int gegen = eigen ^ 1;
    return {true, Abstaende[eigen], Abstaende[eigen] + Abstaende[gegen]};
}

// Distances are taken in space between corners, so the length is measured along the slope and not
// in plan.
void RoofEditController::EditLimits(const THausParameterList& Haus, double& Breite, double& Laenge)
{
    const std::array<TPoint3D, 10> R = Haus.DachPunkte();
    using CADUtilities::Distance;
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach:
        Breite = Distance(R[0], R[1]);
        Laenge = Distance(R[0], R[3]);
        break;
    case dtTrogdach:
        Breite = Distance(R[0], R[1]);
        Laenge = Distance(R[3], R[4]);
        break;
    case dtWalmdach_Laengsseite:
        Breite = Distance(R[3], R[2]);
        Laenge = Distance(R[0], R[3]);
        break;
    case dtWalmdach_Giebelseite:
        Breite = Distance(R[0], R[4]);
        // The first point is the foot of R[3] on the eaves, with the same x, so the distance runs
        // straight up the slope instead of along a hip.
        Laenge = Distance(TPoint3D{R[3].x, R[0].y, R[0].z}, R[3]);
        break;
    default: Breite = Laenge = 0; break;
    }
}

// Here P2 of the field size is read as a size, x across and y along the slope, not as a corner.
// PlacePanels later overwrites it with a corner, so this has to run first. For the module field
// BereichLaenge is the extent in x, whereas for obstacles that is BereichBreite.
void RoofEditController::insertPanelModeON()
{
    const TPoint3D groesse = FPlanung.GetPVFeldSize().GetP2();
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(FHaus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    BereichLaenge = groesse.x;
    BereichBreite = c * groesse.y;
    BereichHoehe = s * groesse.y;
    InsertPanelsMode = imStarted;
}

// Unlike an obstacle, the field is not pushed back onto the face here.
void RoofEditController::PlacePanels(const TPoint3D& Punkt)
{
    const TPoint3D P1 = Punkt * SceneMM;
    const TKoord feld = FPlanung.GetPVFeldSize();
    feld.SetP1(P1);
    feld.SetP2({P1.x + BereichLaenge, P1.y - BereichBreite, P1.z - BereichHoehe});
}

void RoofEditController::ToterBereichBegonnen(TToterBereichsTyp Typ)
{
    FNeuerBereich = Typ;
}

void RoofEditController::ToterBereichAufgegeben()
{
    FNeuerBereich.reset();
    // Only a new obstacle is given up; a running drag has FDragIndex at 0 or above and continues.
    if (InsertToteBereicheMode == imStarted && FDragIndex < 0)
        InsertToteBereicheMode = imOff;
}

QString RoofEditController::Platzierungshinweis(const QString& Name) const
{
    if (!FNeuerBereich)
        return {};
    // Until ToterBereichFinished sets imStarted the dialog is still open, so the hint asks for the
    // measures first.
    if (InsertToteBereicheMode != imStarted)
        return QStringLiteral("%1: Maße eingeben und mit OK bestätigen, danach auf das Dach klicken.")
            .arg(Name);
    return QStringLiteral("%1 platzieren: Klicken Sie auf das Dach, wo die obere linke Ecke liegen soll "
                          "(rechte Maustaste: abbrechen).")
        .arg(Name);
}

void RoofEditController::ToterBereichFinished(const TToterBereichMasse& Masse, TToterBereichsTyp Typ)
{
    // Along the face the obstacle lies on, as the dialog reads it back.
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(FHaus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    BereichBreite = Masse.Breite * 1000;
    BereichBreiteUnten = Masse.BreiteUnten * 1000;
    BereichLaenge = Masse.Laenge * 1000 * c;
    BereichHoehe = Masse.Laenge * 1000 * s;
    BereichAufbau = Masse.Hoehe * 1000;
    BereichsTyp = Typ;
    FDragIndex = -1;
    InsertToteBereicheMode = imStarted;
}

int RoofEditController::PlaceToterBereich(const TPoint3D& Punkt)
{
    TPoint3D P1 = Punkt * SceneMM;
    TPoint3D P2{P1.x + BereichBreite, P1.y - BereichLaenge, P1.z - BereichHoehe};
    KlemmeAufDachflaeche(FHaus, P1, P2);
    const TToteBereiche liste = FPlanung.GetToteBereiche();
    // A dragged obstacle moves; a new one is appended.
    TToterBereich bereich;
    if (FDragIndex >= 0 && FDragIndex < liste.Count()) {
        bereich = liste.getTotenBereich(FDragIndex);
        bereich.SetP1(P1);
        bereich.SetP2(P2);
    } else {
        bereich = liste.Insert(P1, P2, BereichsTyp, BereichAufbau);
        if (BereichsTyp == tbGaube)
            bereich.SetBreiteUnten(BereichBreiteUnten);
    }
    // After an insertion the new entry is the last one. The drag index is cleared only afterwards,
    // because this choice still needs it.
    const int index = FDragIndex >= 0 && FDragIndex < liste.Count() ? FDragIndex : liste.Count() - 1;
    FDragIndex = -1;
    return index;
}

bool RoofEditController::HasToterBereich() const
{
    return currentToterBereichID >= 0 && currentToterBereichID < FPlanung.GetToteBereiche().Count();
}

// The index is stored even when it is out of range; the pending values and the mode then stay as
// they were. Clearing FDragStart makes the next Move set a fresh reference point for the drag.
void RoofEditController::PickToterBereich(int Index)
{
    currentToterBereichID = Index;
    if (!HasToterBereich())
        return;
    const TToterBereich bereich = FPlanung.GetToteBereiche().getTotenBereich(Index);
    const TPoint3D P1 = bereich.GetP1();
    const TPoint3D P2 = bereich.GetP2();
    BereichBreite = P2.x - P1.x;
    BereichLaenge = P1.y - P2.y;
    BereichHoehe = P1.z - P2.z;
    BereichAufbau = bereich.GetAufbauhoehe();
    BereichBreiteUnten = bereich.GetBreiteUnten();
    BereichsTyp = bereich.GetTyp();
    FDragStart.reset();
    InsertToteBereicheMode = imBegin;
}

TToterBereichMasse RoofEditController::EditMasse() const
{
    TToterBereichMasse m;
    if (!HasToterBereich())
        return m;
    const double c = Modulflaeche::Gefaelle(FHaus).Cos;
    const TToterBereich bereich = FPlanung.GetToteBereiche().getTotenBereich(currentToterBereichID);
    const TPoint3D P1 = bereich.GetP1();
    const TPoint3D P2 = bereich.GetP2();
    m.Breite = (P2.x - P1.x) / 1000;
    // Reverses the split of ToterBereichFinished: a y extent of 1600 mm with cosine 0.8 reads back
    // as 2 m along the slope.
    m.Laenge = (P1.y - P2.y) / c / 1000;
    m.BreiteUnten = bereich.GetTyp() == tbGaube ? bereich.GetBreiteUnten() / 1000 : 0;
    m.Hoehe = bereich.GetAufbauhoehe() / 1000;
    return m;
}

bool RoofEditController::ChangeToterBereich(const TToterBereichMasse& Masse, int Typ)
{
    if (!HasToterBereich())
        return false;
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(FHaus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    const TToterBereich bereich = FPlanung.GetToteBereiche().getTotenBereich(currentToterBereichID);
    // The extent follows the dialog on rafters and purlins only: on ribs, ballast and concrete the
    // obstacle keeps the place and size it was laid out with.
    const TBefestigungsArt art = FHaus.GetBefestigungsArt();
    if (art == baSparren || art == baPfetten) {
        const TPoint3D P1 = bereich.GetP1();
        bereich.SetP2(
            {P1.x + Masse.Breite * 1000, P1.y - Masse.Laenge * 1000 * c, P1.z - Masse.Laenge * 1000 * s});
    }
    bereich.SetAufbauhoehe(Masse.Hoehe * 1000);
    // A kind outside the range leaves the old one in place. It is set before the tbGaube test
    // below, so an obstacle just changed to a tbGaube also gets its lower width.
    if (Typ >= tbLotSenk && Typ <= tbSchornstein)
        bereich.SetTyp(static_cast<TToterBereichsTyp>(Typ));
    if (bereich.GetTyp() == tbGaube)
        bereich.SetBreiteUnten(Masse.BreiteUnten * 1000);
    return true;
}

void RoofEditController::DeleteToterBereich()
{
    const TToteBereiche liste = FPlanung.GetToteBereiche();
    if (!liste)
        return;
    if (currentToterBereichID < 0) {
        if (liste.Count() == 0
            || InputMessages::Show(QStringLiteral("Hindernisse löschen"),
                                   QStringLiteral("Es ist kein Hindernis gewählt. Alle Hindernisse löschen?"),
                                   mtConfirmation, {mbYes, mbNo})
                   != mrYes)
            return;
        liste.List()->Clear();
    } else if (currentToterBereichID < liste.Count()) {
        liste.List()->Delete(currentToterBereichID);
    }
    // Deleting shifts the later indices, so a kept pick could point at another obstacle. An index
    // beyond the list deletes nothing but is dropped as well.
    currentToterBereichID = -1;
    if (InsertToteBereicheMode == imBegin)
        InsertToteBereicheMode = imOff;
}

// The first call with the button held only records the reference point. Later calls compare
// against it, so small movements during a click do not move the obstacle.
bool RoofEditController::Move(bool LeftHeld, const TPoint3D& Punkt)
{
    if (InsertToteBereicheMode != imBegin)
        return false;
    if (!LeftHeld) {
        InsertToteBereicheMode = imOff;
        return false;
    }
    if (!FDragStart) {
        FDragStart = Punkt;
        return false;
    }
    if (CADUtilities::Distance(Punkt, *FDragStart) <= DragSchwelle)
        return false;
    // The pick is handed over to the drag index, which PlaceToterBereich uses to move this entry.
    // The Bereich values from PickToterBereich keep its size.
    FDragIndex = currentToterBereichID;
    currentToterBereichID = -1;
    FDragStart.reset();
    InsertToteBereicheMode = imStarted;
    return true;
}

// A pending module field is handled before a pending obstacle, so one release completes or cancels
// at most one placement.
RoofEditController::TReleaseResult RoofEditController::Release(bool LeftButton, const TPoint3D& Punkt)
{
    if (InsertPanelsMode == imStarted) {
        if (!LeftButton) {
            InsertPanelsMode = imOff;
            return rrAbgebrochen;
        }
        PlacePanels(Punkt);
        InsertPanelsMode = imEnd;
        return rrPanelsPlaced;
    }
    if (InsertToteBereicheMode == imStarted) {
        if (!LeftButton) {
            // A dragged obstacle stays where it was.
            FDragIndex = -1;
            FNeuerBereich.reset();
            InsertToteBereicheMode = imOff;
            return rrAbgebrochen;
        }
        PlaceToterBereich(Punkt);
        FNeuerBereich.reset();
        InsertToteBereicheMode = imEnd;
        return rrToterBereichPlaced;
    }
    return rrNone;
}
