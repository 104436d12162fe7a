// The element builders of the construction view: modules, rails, fasteners, clamps, their marker
// rings, the hook chains of a two-layer system and the cross adapters.

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "KonstruktionsAnsicht.h"
#include "ToteBereichKoerper.h"
#include "UniCADObject.h"

#include <cmath>

namespace {
// AddMarkierung gets one of these two as a marker's size: the larger for fasteners and clamps, the
// smaller for Rutschsicherungen and rail connectors.
constexpr double RingGross = 100;
constexpr double RingKlein = 75;
// The block keeps its section in millimetres; its inserts scale it into the scene's units.
constexpr double SzenenMassstab = 0.01;

// The cross adapter's section: x, y (mm) and the bulge of the segment to the next vertex.
constexpr double AdapterProfil[45][3] = {
    {81.7004, -1.1632, 0.0},     {81.7004, -1.1632, -0.3},    {62.2662, 4.9233, 0.3635},
    {23.1447, 12.3043, -0.5731}, {15.7004, 16.6661, 0.0},     {15.7004, 23.6197, 0.4142},
    {14.7004, 24.6197, 0.0},     {12.7004, 24.6197, 0.4142},  {11.7004, 23.6197, 0.0},
    {11.7004, 23.1197, 0.4142},  {12.5254, 22.2947, 0.4142},  {12.8504, 22.6197, 0.0},
    {13.7004, 22.6197, -0.4142}, {14.2004, 22.1197, 0.0},     {14.2004, 16.1197, -0.4142},
    {13.7004, 15.6197, 0.0},     {10.9004, 15.6197, 0.4142},  {9.9004, 14.6197, 0.0},
    {9.9004, 5.2197, -0.4142},   {9.7004, 5.0197, 0.0},       {1.6004, 5.0197, -0.4142},
    {1.4004, 5.2197, 0.0},       {1.4004, 12.4197, -0.4142},  {1.6004, 12.6197, 0.0},
    {1.9504, 12.6197, 0.6085},   {2.1136, 12.9352, 0.0},      {0.5331, 15.3904, 0.2550},
    {0.1126, 15.6197, 0.0},      {-2.0996, 15.6197, 0.4142},  {-3.0996, 14.6197, 0.0},
    {-3.0996, 14.1197, 0.4142},  {-2.2746, 13.2947, 0.4142},  {-1.9496, 13.6197, 0.0},
    {-1.0996, 13.6197, -0.4142}, {-0.5996, 13.1197, 0.0},     {-0.5996, 5.2197, -0.4142},
    {-0.7996, 5.0197, 0.0},      {-10.5996, 5.0197, -0.4142}, {-10.7996, 5.2197, 0.0},
    {-10.7996, 23.8697, 1.0},    {-12.2996, 23.8697, 0.0},    {-12.2996, 14.5016, -0.6109},
    {-20.2163, 10.4404, 0.3961}, {-62.3047, 4.8764, -0.2487}, {-78.2996, -1.8020, 0.0},
};

// Calls Tue with every item of that list of every rail.
template <class Liste, class Item, class Ort>
void JedeSchiene(const TSchienen& Schienen, Liste (TSchiene::*Koords)() const,
                 Item (Liste::*Koord)(int) const, const Ort& Tue)
{
    // A missing rail list ends the loop at once, so callers need not test what the configuration
    // returned.
    for (int i = 0; Schienen && i < Schienen.Count(); ++i) {
        // A rail without this kind of list is passed over and the following rails are still
        // visited. The handle is fetched once for each rail and serves the whole inner loop.
        const Liste koords = (Schienen.getSchiene(i).*Koords)();
        for (int j = 0; koords && j < koords.Count(); ++j)
            Tue((koords.*Koord)(j));
    }
}
} // namespace

// Each dead area gets a construction of its own, filled with the faces that ToteBereichKoerper
// works out for this view. The pitch is handed over as cosine and sine, so the body is already
// tilted when its faces arrive here.
void TKonstruktionsAnsicht::BuildToteBereiche()
{
    PrepareGroup(QStringLiteral("ToteBereiche"), true);
    // The bodies stand on the face the modules lie on (a hip face has its own pitch).
    const double neigung = FParams.GetModulflaechenNeigung() * CADUtilities::DegToRad;
    const TToteBereiche liste = FKonfiguration.GetToteBereiche();
    for (int i = 0; liste && i < liste.Count(); ++i) {
        NewConstruction(QStringLiteral("ToterBereich"), 18);
        for (ToteBereichKoerper::TFlaeche& f :
             ToteBereichKoerper::Flaechen(liste.getTotenBereich(i), std::cos(neigung), std::sin(neigung),
                                          ToteBereichKoerper::vKonstruktionsansicht))
            AddFace(f.Punkte, f.Colour, f.Outline, ToteBereichKoerper::ColUmriss, f.Texture, 0.0, 0.0);
    }
}

// Draws each module as a box of eight corners, all derived from the module's stored point P1 and
// three edge lengths. Without a module type there are no lengths, so the group is prepared but
// stays empty.
void TKonstruktionsAnsicht::BuildPanels()
{
    PrepareGroup(QStringLiteral("Panels"), true);
    const TModultyp modul = FKonfiguration.GetModultyp();
    if (!modul)
        return;
    double dx = 0;
    double ds = 0;
    // dx runs across and ds along the slope. A module 1000 wide and 1700 long gets dx = 1000 and
    // ds = 1700 when vertical, and dx = 1700 and ds = 1000 when horizontal.
    if (FKonfiguration.GetModulausrichtung() == marVertikal) {
        dx = modul.GetBreiteMM();
        ds = modul.GetLaengeMM();
    } else if (FKonfiguration.GetModulausrichtung() == marHorizontal) {
        dx = modul.GetLaengeMM();
        ds = modul.GetBreiteMM();
    }
    const double h = modul.GetHoeheMM();
    const TModulStraenge straenge = FKonfiguration.GetModulstraenge();
    for (int s = 0; straenge && s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m) {
            NewConstruction(QStringLiteral("Panel"), 14);
            std::array<TPoint3D, 8> V;
            // V[0] to V[3] go round the bottom face: the stored point, dx across from it, ds down
            // from there, and ds down from the stored point. V[4] to V[7] repeat them raised by h,
            // so corner i + 4 lies over corner i. DrawPanel receives the corners by position, so
            // this order has to stay.
            V[0] = strang.getModulKoord(m).GetP1();
            V[1] = FFormen->Rahmen(V[0], dx, 0, 0);
            V[2] = FFormen->Rahmen(V[1], 0, -ds, 0);
            V[3] = FFormen->Rahmen(V[0], 0, -ds, 0);
            for (int i = 0; i < 4; ++i)
                V[i + 4] = FFormen->Rahmen(V[i], 0, 0, h);
            FFormen->DrawPanel(V, false, false);
        }
    }
}

// Both rail layers run through one lambda that differs only in group, name and sort number. Each
// rail gets its own construction, whereas the fasteners of a layer share one. The dimension chains
// come last, after both layers are built.
void TKonstruktionsAnsicht::BuildRails()
{
    const auto schienen = [this](const TSchienen& Liste, const QString& Gruppe, const QString& Name,
                                 int Sort) {
        PrepareGroup(Gruppe, false);
        for (int i = 0; Liste && i < Liste.Count(); ++i) {
            const TKoord enden = Liste.getSchiene(i).GetSchienenKoords();
            NewConstruction(Name, Sort);
            FFormen->DrawRail(enden.GetP1(), enden.GetP2());
        }
    };
    schienen(FKonfiguration.GetSchienen(), QStringLiteral("Rails"), QStringLiteral("Rail"), 15);
    schienen(FKonfiguration.GetKreuzSchienen(), QStringLiteral("XRails"), QStringLiteral("XRail"), 19);
    BuildRailMassketten();
}

// Decides which layer carries the hooks. With a single layer they sit on the rails; once there are
// cross rails, the rails' fasteners are the XStones joining the two layers and the cross rails'
// fasteners are the hooks.
void TKonstruktionsAnsicht::BuildBefestiger()
{
    // Builds bodies and marker rings from the same coordinates but in two groups, so that either
    // can be shown without the other. The list is therefore walked twice, each time after
    // PrepareGroup and NewConstruction have set up where the drawing goes.
    const auto befestiger = [this](const TSchienen& Liste, bool Haken) {
        PrepareGroup(Haken ? QStringLiteral("HakenList") : QStringLiteral("XStoneList"), false);
        NewConstruction(Haken ? QStringLiteral("Haken") : QStringLiteral("XStone"), Haken ? 16 : 20);
        JedeSchiene(Liste, &TSchiene::GetBefestigerKoords, &THakenKoords::getHakenKoord,
                    [&](const TKoord& K) {
                        if (Haken)
                            FFormen->DrawHaken(K.GetP1());
                        else
                            FFormen->DrawXStone(K.GetP1());
                    });
        PrepareGroup(Haken ? QStringLiteral("HakenMarkierungen") : QStringLiteral("XStoneMarkierungen"),
                     false);
        NewConstruction(Haken ? QStringLiteral("HakenMarkierung") : QStringLiteral("XStoneMarkierung"), 16);
        JedeSchiene(Liste, &TSchiene::GetBefestigerKoords, &THakenKoords::getHakenKoord,
                    [&](const TKoord& K) { FFormen->AddMarkierung(K.GetP1(), RingGross); });
    };
    // An empty cross rail list counts as a single layer, just like a missing one.
    const TSchienen kreuzSchienen = FKonfiguration.GetKreuzSchienen();
    if (!kreuzSchienen || kreuzSchienen.Count() == 0) {
        befestiger(FKonfiguration.GetSchienen(), true);
        return;
    }
    befestiger(FKonfiguration.GetSchienen(), false);
    befestiger(kreuzSchienen, true);
    // Reached only with at least one cross rail, which BuildHakenMassketten relies on: it counts
    // the cross rails without testing the list first.
    if (FKonfiguration.GetZweilagig())
        BuildHakenMassketten();
}

// Dimensions the gaps between neighbouring hooks on each cross rail, with the chains laid in the
// roof plane. Call it only when the configuration has cross rails.
void TKonstruktionsAnsicht::BuildHakenMassketten()
{
    const TDachtyp typ = FParams.GetDachtyp();
    // The range test depends on the order of the roof type enumeration: the types from dtPultdach
    // to dtWalmdach_Laengsseite, and dtFlachdach, take the main pitch, the others the gable pitch.
    // A type inserted within that range would take the main pitch too.
    const double beta = ((typ >= dtPultdach && typ <= dtWalmdach_Laengsseite) || typ == dtFlachdach
                             ? FParams.GetDachneigung()
                             : FParams.GetGiebelneigung())
                        * CADUtilities::DegToRad;
    // Unit vector pointing down the slope; N below is the roof's normal, at right angles to it. At
    // 30 degrees they are (0, -0.866, -0.5) and (0, -0.5, 0.866).
    const TPoint3D a{0, -std::cos(beta), -std::sin(beta)};
    const TPoint3D N{0, -std::sin(beta), std::cos(beta)};
    TPoint3D richtung;
    TPoint3D versatz;
    int anhang = 0;
    // Direction and offset swap roles with the rail alignment and stay perpendicular to each other
    // in both cases. Another alignment returns before PrepareGroup, so no chain group is made for
    // it.
    switch (FKonfiguration.GetSchienenausrichtung()) {
    case sarHorizontal:
        richtung = a;
        versatz = {1, 0, 0};
        anhang = 4;
        break;
    case sarVertikal:
        richtung = {-1, 0, 0};
        versatz = a;
        anhang = 2;
        break;
    default: return;
    }
    // One length sets the proportions of the chains, so they grow with the drawing's base size. A
    // base size of 400 gives L = 500 and L / 4 = 125.
    const double L = 1.25 * GetBasisGroesse();
    PrepareGroup(QStringLiteral("MasskettenHaken"), false);
    TUniversalCADObject* kette = NewConstruction(QStringLiteral("MassketteHaken"), 61);
    const TSchienen kreuzSchienen = FKonfiguration.GetKreuzSchienen();
    for (int i = 0; i < kreuzSchienen.Count(); ++i) {
        const THakenKoords koords = kreuzSchienen.getSchiene(i).GetBefestigerKoords();
        // Starting at 1 pairs each hook with the one before it: four hooks give three chains, one
        // hook or none gives no chain. The distance is in millimetres and is labelled in metres,
        // so 1850 becomes 1.85.
        for (int j = 1; koords && j < koords.Count(); ++j) {
            const TPoint3D P1 = koords.getHakenKoord(j - 1).GetP1();
            const TPoint3D P2 = koords.getHakenKoord(j).GetP1();
            AddMasskette(P1, P2, CADUtilities::Distance(P1, P2) / 1000.0, versatz, richtung, N, anhang, L / 4,
                         L, QStringLiteral(" m"), L);
            // Every chain puts its lines into a construction of their own; the texts stay together.
            FDocument->SetCurrentConstruction(kette);
        }
    }
}

// Draws the clamps of the rails first as bodies, then as rings in a group of their own. Both
// groups keep module clamps and end clamps in separate constructions.
void TKonstruktionsAnsicht::BuildHalter()
{
    const TSchienen schienen = FKonfiguration.GetSchienen();
    PrepareGroup(QStringLiteral("HalterList"), false);
    NewConstruction(QStringLiteral("Halter"), 17);
    JedeSchiene(schienen, &TSchiene::GetModuleClampKoords, &TModuleClampKoords::getKoord,
                [&](const TKoord& K) { FFormen->DrawModuleClamp(K.GetP1()); });
    // A second construction of the same name, so the end clamps do not join the module clamps'
    // one.
    NewConstruction(QStringLiteral("Halter"), 17);
    // Top and bottom end clamps have no body here; their rings show them.
    JedeSchiene(schienen, &TSchiene::GetModuleEndClampKoords, &TModuleEndClampKoords::getKoord,
                [&](const TModuleEndClampKoord& K) {
                    if (K.GetPos() == poLeft)
                        FFormen->DrawEndClampLeft(K.GetP1());
                    else if (K.GetPos() == poRight)
                        FFormen->DrawEndClampRight(K.GetP1());
                });
    PrepareGroup(QStringLiteral("HalterMarkierungen"), false);
    NewConstruction(QStringLiteral("HalterMarkierung"), 16);
    JedeSchiene(schienen, &TSchiene::GetModuleClampKoords, &TModuleClampKoords::getKoord,
                [&](const TKoord& K) { FFormen->AddMarkierung(K.GetP1(), RingGross); });
    // The rings ignore the clamp's position, so every end clamp is marked, including those drawn
    // without a body.
    NewConstruction(QStringLiteral("HalterMarkierung"), 17);
    JedeSchiene(schienen, &TSchiene::GetModuleEndClampKoords, &TModuleEndClampKoords::getKoord,
                [&](const TModuleEndClampKoord& K) { FFormen->AddMarkierung(K.GetP1(), RingGross); });
}

void TKonstruktionsAnsicht::BuildRutschsicherungen()
{
    const TRutschsicherungen liste = FKonfiguration.GetRutschsicherungen();
    // Leaving before PrepareGroup means a missing list creates no group. An empty list still gets
    // its group and construction.
    if (!liste)
        return;
    PrepareGroup(QStringLiteral("RutschsicherungMarkierungen"), false);
    NewConstruction(QStringLiteral("RutschsicherungMarkierung"), 31);
    for (int i = 0; i < liste.Count(); ++i)
        FFormen->AddMarkierung(liste.getKoord(i).GetP1(), RingKlein);
}

// Works like BuildRutschsicherungen: rings only, and no group when the configuration has no such
// list.
void TKonstruktionsAnsicht::BuildSchienenverbinder()
{
    const TSchienenverbinder liste = FKonfiguration.GetSchienenverbinder();
    if (!liste)
        return;
    PrepareGroup(QStringLiteral("SchienenverbinderMarkierungen"), false);
    NewConstruction(QStringLiteral("SchienenverbinderMarkierung"), 34);
    for (int i = 0; i < liste.Count(); ++i)
        FFormen->AddMarkierung(liste.getItem(i).GetP1(), RingKlein);
}

// Draws the adapter's section once, as a block, and places it by name for each adapter. The block
// name here and the one in InsertAdapter must stay the same, or the inserts would not refer to
// this section.
void TKonstruktionsAnsicht::BuildAdapter()
{
    TCAD_Block* block = FDocument->Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("Queradapter"));
    TPointList punkte;
    TBulgelist bulges;
    // Points and bulges are filled in step, because bulge i belongs to the segment that starts at
    // point i. A bulge is the tangent of a quarter of the arc's angle: 0 is straight, 0.4142 a
    // quarter circle and 1.0 a half circle, and a negative sign turns it clockwise.
    for (const auto& [x, y, bulge] : AdapterProfil) {
        punkte.push_back({x, y, 0});
        bulges.push_back(bulge);
    }
    TLWPolyline_* profil =
        block->EntityList().AddLWPolyLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 300.0, punkte, bulges, 0, 0.0, 0.0);
    profil->SetColIndex(253);
    profil->SetZVFlag(4);

    PrepareGroup(QStringLiteral("AdapterList"), false);
    // InsertAdapter draws into the current construction, so this has to come before the loop.
    NewConstruction(QStringLiteral("Adapter"), 32);
    const TAdapterList adapter = FKonfiguration.GetAdapterList();
    for (int i = 0; adapter && i < adapter.Count(); ++i)
        InsertAdapter(adapter.getAdapter(i).GetP1(), adapter.getAdapter(i).GetTyp());
}

// Places one adapter in the current construction, or nothing when there is none. Position and
// scale are both multiplied by SzenenMassstab, which takes them from millimetres to scene units
// together.
void TKonstruktionsAnsicht::InsertAdapter(const TPoint3D& P, TAdapterTyp Typ)
{
    TUniversalCADObject* konstruktion = FDocument->GetCurrentConstruction();
    if (!konstruktion)
        return;
    TPoint3D scale{1, 1, 1};
    TPoint3D p = P;
    // The two short types use the same block at half its depth, and the upper one is mirrored by
    // the negative factor. The shift of 15 is still in millimetres and becomes 0.15 in the scene.
    if (Typ == atQuerKurzOben || Typ == atQuerKurzUnten) {
        scale.z = Typ == atQuerKurzOben ? -0.5 : 0.5;
        p.x -= 15;
    }
    const double alpha = FParams.GetModulflaechenNeigung() * CADUtilities::DegToRad;
    // Unit vector up the slope, used as the insert's normal, so the section stands across the
    // slope and its depth runs along it. An insert's position is expected in the coordinate system
    // of its normal, hence WcsToOcs with the same vector.
    const TPoint3D u{0, std::cos(alpha), std::sin(alpha)};
    konstruktion->PrepareEntityList();
    konstruktion->GetEntities()->AddInsert(
        1, 1.0, 0, u, 10.0 * SzenenMassstab, 0.0, QStringLiteral("Queradapter"),
        CADUtilities::WcsToOcs(u, p) * SzenenMassstab, scale * SzenenMassstab, 0, 0, 0, 1, 1);
}
