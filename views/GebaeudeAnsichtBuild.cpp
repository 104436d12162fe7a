// The shared scene content: the purlin block, the building body, the roof slabs and the light.

#include "GebaeudeAnsicht.h"

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLight.h"
#include "CADUtilities.h"
#include "GebaeudeTexturen.h"
#include "GrafikDebugForm.h"
#include "UniCADObject.h"

#include <vector>

// Turns the house record in FParams into entities of the CAD document. The body and the roof are
// built alike: the roof type picks lists of corner indices, these look up points computed from the
// record, and AddFace adds the resulting polygons. PrepareGroup and then NewConstruction must run
// first, since they set the current group and construction that the primitives write to. Body and
// roof empty their group on each rebuild, while the light stays as first placed.
void TGebaeudeAnsicht::CreatePfetteBlock()
{
    TCAD_Block* block = FDocument->Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("Pfette"));
    TCAD_EntityList& list = block->EntityList();
    // The section is kept in millimetres: no view inserts the block.
    const double w = FParams.GetSparrenbreite();
    // A square section, centred in x and standing on y = 0: a width of 80 gives (-40, 0), (40, 0),
    // (40, 80), (-40, 80).
    const TPointList points{{-w / 2, 0, 0}, {w / 2, 0, 0}, {w / 2, w, 0}, {-w / 2, w, 0}};
    TLWPolyline_* section =
        list.AddLWPolyLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 1.0, points, TBulgelist{}, 0, 0.0, 0.0);
    section->SetZVFlag(4);
    section->SetColIndex(ColHolz);
    section->SetPrivateBrush(QStringLiteral("TexPfette"));
}

TUniversalCADObject* TGebaeudeAnsicht::BuildGebaeude()
{
    FDocument->Fang->SetFangStyle(fsRed_and_Bold);
    TUniversalCADObject* group = PrepareGroup(QStringLiteral("Gebaeude"), true);
    if (!group)
        return nullptr;
    group->ShellFang = false;
    TUniversalCADObject* body = NewConstruction(QStringLiteral("Hauskoerper"), 1);
    body->ShellFang = false;

    std::vector<std::vector<int>> faces;
    // The indices point into G. Each list set starts with the base 6-7-8-9 and leaves out the
    // sloping faces, which BuildDach covers. With a ridge or trough the end walls take in its
    // points 3 and 2 as a fifth corner; the hipped types skip them, as their ends slope too.
    // Another type leaves the body empty.
    switch (FParams.GetDachtyp()) {
    case dtPultdach: faces = {{6, 7, 8, 9}, {6, 7, 1, 0}, {6, 0, 3, 9}, {3, 2, 8, 9}, {7, 8, 2, 1}}; break;
    case dtTrogdach:
    case dtSatteldach:
        faces = {{6, 7, 8, 9}, {6, 7, 1, 0}, {6, 0, 3, 4, 9}, {4, 5, 8, 9}, {7, 8, 5, 2, 1}};
        break;
    case dtWalmdach_Laengsseite:
    case dtWalmdach_Giebelseite:
        faces = {{6, 7, 8, 9}, {6, 7, 1, 0}, {6, 0, 4, 9}, {4, 5, 8, 9}, {7, 8, 5, 1}};
        break;
    default: break;
    }
    const std::array<TPoint3D, 10> G = FParams.GebaeudePunkte();
    for (const std::vector<int>& face : faces) {
        TPointList points;
        for (int index : face)
            points.push_back(G[std::size_t(index)]);
        // AddFace transforms the list in place, so each face gets a fresh one and G stays
        // untouched for the next.
        AddFace(points, ColWand, true, ColUmriss, QStringLiteral("TexGebaeude"), 0.0, 0.0);
    }
    return body;
}

TUniversalCADObject* TGebaeudeAnsicht::BuildDach()
{
    TUniversalCADObject* group = PrepareGroup(QStringLiteral("Dach"), true);
    if (!group)
        return nullptr;
    group->ShellFang = false;

    struct Flaeche
    {
        const char* name;
        std::vector<int> points;
    };
    std::vector<Flaeche> flaechen;
    switch (FParams.GetDachtyp()) {
    case dtPultdach: flaechen = {{"PultDach", {0, 1, 2, 3}}}; break;
    case dtTrogdach: flaechen = {{"TrogDachSeite1", {0, 1, 2, 3}}, {"TrogDachSeite2", {2, 3, 4, 5}}}; break;
    case dtSatteldach:
        flaechen = {{"SattelDachSeite1", {0, 1, 2, 3}}, {"SattelDachSeite2", {2, 3, 4, 5}}};
        break;
    case dtWalmdach_Laengsseite:
    case dtWalmdach_Giebelseite:
        flaechen = {{"WalmDachSeite1", {0, 1, 2, 3}},
                    {"WalmDachSeite2", {2, 3, 4, 5}},
                    {"WalmDachGiebel1", {0, 3, 4}},
                    {"WalmDachGiebel2", {1, 2, 5}}};
        break;
    default: break;
    }
    const std::array<TPoint3D, 10> roof = FParams.DachPunkte();
    TUniversalCADObject* last = nullptr;
    for (const Flaeche& flaeche : flaechen) {
        // One construction per face, made before its slab because AddDachPlatte writes into the
        // current one.
        last = NewConstruction(QString::fromLatin1(flaeche.name), 2);
        TPointList polygon;
        for (int index : flaeche.points)
            polygon.push_back(roof[std::size_t(index)]);
        AddDachPlatte(polygon, ColDachplatte, GebaeudeTexturen::Deckung(FParams.GetDachdeckung()));
    }
    // Still nullptr when the roof type has no faces listed, although the group has been emptied by
    // then.
    return last;
}

void TGebaeudeAnsicht::AddDachPlatte(const TPointList& Polygon, std::int16_t Colour, const QString& Deckung)
{
    // The thickness is measured vertically, not square to the face: 200 mm on a 60 degree pitch
    // leaves 200 x cos 60 = 100 mm across the slab.
    const TPoint3D up{0.0, 0.0, FParams.GetDachdicke()};
    const std::size_t n = Polygon.size();
    for (std::size_t k = 0; k < n; ++k) {
        const TPoint3D& a = Polygon[k];
        // The modulo joins the last corner to the first, so n corners give n side faces.
        const TPoint3D& b = Polygon[(k + 1) % n];
        TPointList side{a, b, b + up, a + up};
        AddFace(side, Colour, false, 0, QString(), 0.0, 0.0);
    }
    // A copy, since AddFace would otherwise change the caller's polygon, which the top face still
    // needs.
    TPointList bottom = Polygon;
    AddFace(bottom, Colour, false, 0, QString(), 0.0, 0.0);
    TPointList top;
    for (const TPoint3D& p : Polygon)
        top.push_back(p + up);
    AddFace(top, Colour, false, 0, Deckung, 0.0, 0.0);
}

void TGebaeudeAnsicht::AddLight()
{
    PrepareGroup(QStringLiteral("Licht"), false);
    // An existing light ends the call, so later changes of the building's size do not move it.
    if (FDocument->Floors->SearchObjectByName(QStringLiteral("Licht1"), false, false))
        return;
    TUniversalCADObject* licht = NewConstruction(QStringLiteral("Licht1"), 0);
    if (!licht)
        return;
    licht->ShellFang = false;
    licht->PrepareEntityList();
    // A spot light from the front left corner, high above it, onto the building; in millimetres as
    // the light has always been placed.
    const double L = FParams.GetGebaeudelaenge(), B = FParams.GetGebaeudebreite(),
                 H = FParams.GetGebaeudehoehe();
    const TPoint3D position{-(L / 2 + 2000), -(B / 2 + 2000), H - 2000};
    // Position plus this vector, before normalising, is (-1000, -1000, -1000) for every building
    // size, so the beam's axis keeps passing through that point.
    const TPoint3D richtung = CADUtilities::Normalize({L / 2 + 1000, B / 2 + 1000, -(H - 1000)});
    constexpr TColor grau = 0xC0C0C0;
    TLight_* light = licht->GetEntities()->AddLight(1, 1.0, 0, position, true, 0.0f, 0.0f, 25.0f, 100.0f,
                                                    0.0001f, grau, grau, 0, lsSpot, richtung);
    if (FLightKonfigurationForm)
        FLightKonfigurationForm->SetLight1(light);
}
