/*
 * Draws the building into a CAD document. PrepareGroup opens a group, NewConstruction a
 * construction in it, and the Add methods then put entities into whatever construction is current;
 * without one they add nothing. Beams go through AddProfil, which extrudes a cross-section, and
 * boxes and ribs through AddFace, which turns world points into the plane of the face. Both end in
 * AddPolyline, where model lengths become document units. Dimension chains combine a text with
 * lines kept in a construction of their own.
 */
#include "GebaeudeAnsicht.h"

#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADMainForm.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "GebaeudeTexturen.h"
#include "GrafikDebugForm.h"
#include "Modulflaeche.h"
#include "SysUtils.h"
#include "UniCADObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace CADUtilities;

namespace {

// Factor from model lengths to document units: 1000 is drawn as 10. Directions and angles are
// passed on unscaled.
constexpr double Scale = 0.01;
const TPoint3D WorldZ{0.0, 0.0, 1.0};

// The normal of a polygon by Newell's rule: it holds for collinear leading points too; zero for an
// outline without area.
TPoint3D NewellNormal(const TPointList& Points)
{
    TPoint3D n;
    const std::size_t count = Points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TPoint3D& a = Points[i];
        const TPoint3D& b = Points[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return Normalize(n);
}

bool IsNull(const TPoint3D& v)
{
    return v == TPoint3D{};
}

// The plane normal of a face from its first three points; Newell's rule where they are collinear.
TPoint3D FaceNormal(const TPointList& Points)
{
    // A zero result tells AddFace and AddFlaechenUmriss to draw nothing. Two equal corners at the
    // start zero the cross product although the face may have area, and Newell's rule then still
    // finds the normal.
    TPoint3D n;
    if (Points.size() >= 3)
        n = Normalize(CrossProduct(Points[1] - Points[0], Points[2] - Points[1]));
    return IsNull(n) ? NewellNormal(Points) : n;
}

} // namespace

TGebaeudeAnsicht::TGebaeudeAnsicht(const THausParameterList& params, bool ShowDachLatten)
    : FShowDachlatten(ShowDachLatten)
    , FParams(params)
    , FOwnDocument(std::make_unique<TCAD_Document>())
{
    // Drawing goes through this plain pointer; at this stage FOwnDocument is what keeps the
    // document alive.
    FDocument = FOwnDocument.get();
    FDocument->New(true);
    // Walls, members and coverings are textured in every view, shown or drawn for a picture.
    FDocument->SetMaterialLibrary(&GebaeudeTexturen::Bibliothek());
}

TGebaeudeAnsicht::~TGebaeudeAnsicht()
{
    FLightKonfigurationForm.reset();
    // The callback and the document pointer are dropped before the form goes, so code run during
    // its deletion cannot use them through this object. Deleting a null pointer does nothing, so a
    // missing form needs no test.
    OnEndPan = nullptr;
    FDocument = nullptr;
    // The form frees the document under the lock of all host forms.
    delete FCADMainForm.data();
}

void TGebaeudeAnsicht::GetNeigungCosSin(double& c, double& s) const
{
    const double angle = Modulflaeche::Neigung(FParams);
    // The comparison is exact, so the slightest change of pitch renews both values. This const
    // method writes members, so two threads must not run it on one object at once.
    if (angle != FNeigungWinkel) {
        FNeigungWinkel = angle;
        FNeigungCos = std::cos(angle * DegToRad);
        FNeigungSin = std::sin(angle * DegToRad);
    }
    c = FNeigungCos;
    s = FNeigungSin;
}

// Finds the group by name or makes it on the current floor; null means there is no floor. With
// Clear it is emptied, after the current construction has been let go if it lies anywhere beneath
// the group.
TUniversalCADObject* TGebaeudeAnsicht::PrepareGroup(const QString& Name, bool Clear)
{
    TUniversalCADObject* group = FDocument->Floors->SearchObjectByName(Name, false, false);
    if (group) {
        FDocument->SetCurrentGroup(group);
    } else {
        TUniversalCADObject* floor = FDocument->GetCurrentFloor();
        if (!floor)
            return nullptr;
        floor->PrepareChildList();
        group = floor->GetChildList()->NewGroup(Name);
    }
    if (Clear) {
        group->PrepareChildList();
        // The current construction must not outlive its group's emptying.
        for (TUniversalCADObject* node = FDocument->GetCurrentConstruction(); node; node = node->ParentNode())
            if (node == group) {
                FDocument->SetCurrentConstruction(nullptr);
                break;
            }
        group->GetChildList()->Clear();
    }
    return group;
}

// Needs a current group, so PrepareGroup has to come first; without one the result is null.
TUniversalCADObject* TGebaeudeAnsicht::NewConstruction(const QString& Name, std::int32_t SortOrder)
{
    TUniversalCADObject* group = FDocument->GetCurrentGroup();
    if (!group)
        return nullptr;
    group->PrepareChildList();
    TUniversalCADObject* construction = group->GetChildList()->NewConstruction(Name);
    construction->SortOrder = SortOrder;
    return construction;
}

namespace {
// The gate for the drawing methods: null when no construction is current, and they then give up.
// The colour is not handed to the entity directly but left in the document as its current one.
TCAD_EntityList* CurrentEntities(TCAD_Document& Document, std::int16_t Colour)
{
    TUniversalCADObject* construction = Document.GetCurrentConstruction();
    if (!construction)
        return nullptr;
    construction->PrepareEntityList();
    Document.CurrentColIndex = Colour;
    return construction->GetEntities();
}

// A new entity made whole before its list takes it, with its handle and its draw flags: set after
// the adding, each would be a change of its own that recomputes the entity and tells the list. A
// handle the document counts is spelt only when asked for.
template <class T, class... Args>
T* AddWhole(TCAD_EntityList& List, std::uint8_t EntityKind, std::int32_t ZVFlag, Args&&... args)
{
    std::int16_t colIndex = 0;
    std::int32_t layerID = 0;
    std::int32_t linetypeID = 0;
    QString handle;
    List.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
    quint64 counted = 0;
    // The list's own handle has precedence, then a counted number, then a spelt one. The tests
    // stop early, so no number is requested when the list supplied a handle; without a document
    // the handle stays empty.
    const bool gezaehlt =
        handle.isEmpty() && List.Document() && List.Document()->Globals->IncHandseedNumber(counted);
    if (handle.isEmpty() && !gezaehlt && List.Document())
        handle = List.Document()->Globals->IncHandseed();
    // The entity's own arguments come first, so the constructor of T must end with the six common
    // ones in this order.
    auto entity = std::make_unique<T>(std::forward<Args>(args)..., colIndex, layerID, linetypeID, &List,
                                      EntityKind, handle);
    if (gezaehlt)
        entity->InitCountedEntityhandle(counted);
    entity->InitZVFlag(ZVFlag);
    // The list takes ownership here; the pointer returned serves later adjustments such as
    // SetPrivateBrush and must not be deleted.
    return static_cast<T*>(List.AddEntity(std::move(entity)));
}

} // namespace

TLine_* TGebaeudeAnsicht::AddLine(std::int16_t Colour, const TPoint3D& P1, const TPoint3D& P2)
{
    TCAD_EntityList* list = CurrentEntities(*FDocument, Colour);
    if (!list)
        return nullptr;
    return list->AddLine(1, 1.0, 0, WorldZ, 0.0, P1 * Scale, P2 * Scale);
}

// Centre is expected in the coordinates of the plane that Extrusion defines, and the angles in
// radians.
TArc_* TGebaeudeAnsicht::AddArc(std::int16_t Colour, const TPoint3D& Centre, const TPoint3D& Extrusion,
                                double Radius, double Thickness, double StartAngle, double EndAngle)
{
    TCAD_EntityList* list = CurrentEntities(*FDocument, Colour);
    if (!list)
        return nullptr;
    return list->AddArc(1, 1.0, 0, Extrusion, Thickness * Scale, StartAngle, EndAngle, Centre * Scale,
                        Radius * Scale);
}

// The cylinder is a circle whose thickness, the scaled Height, extends it along Axis.
TCircle_* TGebaeudeAnsicht::AddCylinder(std::int16_t Colour, const TPoint3D& Centre, const TPoint3D& Axis,
                                        double Radius, double Height, std::int32_t ZVFlag,
                                        std::uint8_t LineWidth)
{
    TCAD_EntityList* list = CurrentEntities(*FDocument, Colour);
    if (!list)
        return nullptr;
    return AddWhole<TCircle_>(*list, ekCircle, ZVFlag, LineWidth, 1.0, true, Axis, Height * Scale, 0.0,
                              Centre * Scale, Radius * Scale);
}

// Points are in the plane coordinates of Extrusion. The z of the first one becomes the elevation
// of the whole outline and the others are ignored, so all corners must lie in one such plane.
TLWPolyline_* TGebaeudeAnsicht::AddPolyline(const TPoint3D& Extrusion, std::int16_t Colour,
                                            const TPointList& Points, double Thickness, std::int32_t ZVFlag,
                                            bool Closed, double Lift)
{
    TCAD_EntityList* list = CurrentEntities(*FDocument, Colour);
    if (!list)
        return nullptr;
    // A member buffer refilled by each call, so its contents hold no longer than until the next
    // polyline.
    FSkaliert.clear();
    for (const TPoint3D& p : Points)
        FSkaliert.push_back({p.x * Scale, p.y * Scale, 0.0});
    const double elevation = Points.empty() ? 0.0 : Points.front().z * Scale;
    // A ring whose last point repeats the first is closed without the caller asking for it; the
    // roof outlines depend on this.
    Closed = Closed || (Points.size() > 1 && PointsEqual(Points.front(), Points.back()));
    // Lift is added unscaled, in document units, whereas the Lift of AddFace is a model length.
    return AddWhole<TLWPolyline_>(*list, ekLWPolyline, ZVFlag, std::uint8_t{1}, 1.0, true, Extrusion,
                                  Thickness * Scale, FSkaliert, TBulgelist{},
                                  Lift != 0.0 ? elevation + Lift : elevation, 1.0,
                                  static_cast<std::int16_t>(Closed ? 1 : 0));
}

// Points is changed in place, first by the lift and then into the plane of the face, so callers
// hand over a list they no longer need.
void TGebaeudeAnsicht::AddFace(TPointList& Points, std::int16_t Colour, bool WithOutline,
                               std::int16_t OutlineColour, const QString& Texture, double Thickness,
                               double Lift)
{
    const TPoint3D n = FaceNormal(Points);
    if (IsNull(n))
        return;
    if (std::abs(Lift) > 1e-12) {
        double c = 1.0, s = 0.0;
        // The lift follows the tilt of the module plane, not the normal of this face: at 30
        // degrees a Lift of 100 moves y by -50 and z by 87.
        GetNeigungCosSin(c, s);
        for (TPoint3D& p : Points)
            p += TPoint3D{0.0, -s, c} * Lift;
    }
    // One matrix for every corner, and for every face in a plane met shortly before.
    auto ebene = std::find_if(FFlaechenEbenen.begin(), FFlaechenEbenen.end(),
                              [&n](const TFlaechenEbene& e) { return e.Normale == n; });
    // On a miss the slots are overwritten in turn. A matrix is found again by its normal alone, so
    // it must hold nothing that depends on where the face lies, although Points.front() is passed
    // in.
    if (ebene == FFlaechenEbenen.end()) {
        ebene = FFlaechenEbenen.begin() + static_cast<std::ptrdiff_t>(FNaechsteEbene);
        FNaechsteEbene = (FNaechsteEbene + 1) % FFlaechenEbenen.size();
        TPoint3D first;
        Matrix toWcs;
        CADUtilitiesGL::WcsToOcsMatrices(n, Points.front(), first, toWcs, ebene->InEbene);
        ebene->Normale = n;
    }
    for (TPoint3D& p : Points)
        p = CADUtilities::TransformPoint(p, ebene->InEbene);
    TLWPolyline_* face = AddPolyline(n, Colour, Points, Thickness, 7, true);
    if (face && !Texture.isEmpty())
        face->SetPrivateBrush(Texture);
    if (!WithOutline)
        return;
    // One millimetre above the face, so that the outline is never hidden in it.
    AddPolyline(n, OutlineColour, Points, 0.0, 0, true, 0.01);
}

// Corners is a copy, so turning it into plane coordinates leaves the caller's list alone.
void TGebaeudeAnsicht::AddFlaechenUmriss(TPointList Corners)
{
    const TPoint3D n = FaceNormal(Corners);
    if (IsNull(n))
        return;
    for (TPoint3D& p : Corners)
        p = CADUtilitiesGL::WcsToOcs(n, p);
    AddPolyline(n, ColUmriss, Corners, 0.0);
}

TMText_* TGebaeudeAnsicht::AddMText(std::int16_t Colour, const TPoint3D& P, const QString& Text,
                                    double Height, double Rotation, int Attachment, const TPoint3D& Extrusion)
{
    TCAD_EntityList* list = CurrentEntities(*FDocument, Colour);
    if (!list)
        return nullptr;
    const TPoint3D p = P * Scale;
    const QString style =
        FDocument->GetCurrentStyle() ? FDocument->GetCurrentStyle()->Name : QStringLiteral("Standard");
    // The prefix is an MTEXT font code, and Text is read by the same rules, so a backslash or
    // brace in it acts as formatting. P must already be in plane coordinates.
    TMText_* text = list->AddMText(1, 1.0, 0, Extrusion, 0.0, Rotation, p, p,
                                   QStringLiteral("\\fTahoma|b0|i0|c0|p34;") + Text, style, Height * Scale,
                                   1000.0, 1.0, 1.0, 1.0, 0.0, Attachment, 0, 0);
    text->EnableLightning(false);
    return text;
}

namespace {
// The line construction of a chain: named like the current one with "_" appended, not pickable.
void NewLinienKonstruktion(TCAD_Document& Document)
{
    TUniversalCADObject* group = Document.GetCurrentGroup();
    TUniversalCADObject* current = Document.GetCurrentConstruction();
    if (!group || !current)
        return;
    group->PrepareChildList();
    group->GetChildList()->NewConstruction(current->GetName() + u'_')->ShellFang = false;
}
} // namespace

void TGebaeudeAnsicht::AddMasskette(const TPoint3D& P1, const TPoint3D& P2, double Value, const TPoint3D& U,
                                    const TPoint3D& V, const TPoint3D& Extrusion, int Attachment,
                                    double Offset2, double TextHeight, const QString& Unit, double Offset1)
{
    // The points move out along U by Offset1 and again by Offset2: with 100 and 500 the dimension
    // line runs 600 away, and the lines leading back to A1 and A2 stop 100 short of the measured
    // points.
    const TPoint3D A1 = P1 + U * Offset1;
    const TPoint3D A2 = P2 + U * Offset1;
    TPoint3D M = A1 + U * Offset2;
    TPoint3D N = A2 + U * Offset2;
    // Offset across y: the dimension line runs at the outer y.
    if (PointsEqual(U, {0.0, 1.0, 0.0})) {
        const double y = std::max(M.y, N.y);
        M.y = y;
        N.y = y;
    }
    const TPoint3D T = CADUtilitiesGL::WcsToOcs(Extrusion, (M + N) * 0.5 + U * 200.0);
    AddMText(ColMasskette, T, SysUtils::FloatToStrF(Value, 4, 2) + Unit, TextHeight, 0.0, Attachment,
             Extrusion);
    // The text is added before this call so that it stays in the caller's construction, apart from
    // the lines.
    NewLinienKonstruktion(*FDocument);
    const std::pair<TPoint3D, TPoint3D> lines[] = {
        {M, N},  {M, M + U * 200.0}, {M, M + V * 200.0}, {N, N + U * 200.0}, {N, N - V * 200.0}, {M, A1},
        {N, A2},
    };
    for (const auto& [a, b] : lines)
        if (TLine_* line = AddLine(ColMasskette, a, b))
            line->EnableLightning(false);
}

void TGebaeudeAnsicht::AddWinkelMasskette(const TPoint3D& P, const TPoint3D& L1, const TPoint3D& L2,
                                          double Alpha, const TPoint3D& Extrusion, int Kind, double Offset,
                                          double TextHeight)
{
    const TPoint3D A = P + L1 * Offset;
    const TPoint3D E1 = A + L1 * 1000.0;
    const TPoint3D E2 = A + L2 * 1000.0;
    const TPoint3D T = CADUtilitiesGL::WcsToOcs(Extrusion, (E1 + E2) * 0.5 + L1 * 200.0);
    AddMText(ColMasskette, T, SysUtils::FloatToStrF(Alpha, 4, 0) + QStringLiteral(" °"), TextHeight, 0.0,
             Kind, Extrusion);
    NewLinienKonstruktion(*FDocument);
    for (const TPoint3D& end : {E1, E2})
        if (TLine_* line = AddLine(ColMasskette, A, end))
            line->EnableLightning(false);
    const TPoint3D centre = CADUtilitiesGL::WcsToOcs(Extrusion, A);
    // Kind is both the text's attachment and the choice of arc. With Alpha = 30, 4 draws from 330
    // degrees to 0 and 6 from 180 to 210; another value leaves the arc out. The radius of 800
    // stays within the legs of 1000.
    if (Kind == 4)
        AddArc(ColMasskette, centre, Extrusion, 800.0, 0.0, (360.0 - Alpha) * DegToRad, 0.0);
    else if (Kind == 6)
        AddArc(ColMasskette, centre, Extrusion, 800.0, 0.0, Pi, (180.0 + Alpha) * DegToRad);
}

// Position is the centre of the beam's start face. The section is turned by Angle in the plane
// across Axis and extruded by Length; a Width of 80 and a Height of 160 reach 40 and 80 to either
// side before the turn.
void TGebaeudeAnsicht::AddProfil(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle,
                                 double Width, double Height)
{
    const double c = std::cos(Angle * DegToRad);
    const double s = std::sin(Angle * DegToRad);
    const TPoint3D q = CADUtilitiesGL::WcsToOcs(Axis, Position);
    TPointList section;
    for (const auto& [x, y] : {std::pair{-Width / 2, -Height / 2}, std::pair{Width / 2, -Height / 2},
                               std::pair{Width / 2, Height / 2}, std::pair{-Width / 2, Height / 2}})
        section.push_back(TPoint3D{x * c - y * s, x * s + y * c, 0.0} + q);
    if (TLWPolyline_* prism = AddPolyline(Axis, ColHolz, section, Length, 7, true))
        prism->SetPrivateBrush(QStringLiteral("TexPfette"));
}

// Purlins and rafters drawn through here share the rafter's cross-section.
void TGebaeudeAnsicht::AddBalken(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle)
{
    AddProfil(Position, Axis, Length, Angle, FParams.GetSparrenbreite(), FParams.GetSparrenhoehe());
}

void TGebaeudeAnsicht::AddLatte(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle)
{
    AddProfil(Position, Axis, Length, Angle, FParams.GetLattenBreite(), FParams.GetLattenHoehe());
}

// Corners 0 to 3 go round one end and 4 to 7 round the other, with i joined to i + 4. Faces
// collapsed onto a line are dropped by AddFace, which also alters its points, hence a fresh list
// per face.
void TGebaeudeAnsicht::AddQuader(const std::array<TPoint3D, 8>& C)
{
    static constexpr int faces[6][4] = {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4},
                                        {1, 2, 6, 5}, {2, 3, 7, 6}, {4, 5, 6, 7}};
    for (const auto& face : faces) {
        TPointList points{C[face[0]], C[face[1]], C[face[2]], C[face[3]]};
        AddFace(points, ColHolz, false, 0, QStringLiteral("TexPfette"), 0.0, 0.0);
    }
}

// Corners 0 to 3 and 4 to 7 are the slanted sides, 0, 3, 7, 4 the crest, and 8 to 11 the outer
// edges of the two foot strips, which have a colour of their own. The rib stays open below and at
// its ends.
void TGebaeudeAnsicht::AddTrapezSicke(const std::array<TPoint3D, 12>& Q)
{
    struct Face
    {
        int p[4];
        std::int16_t colour;
        // A plain character pointer lets the table be constexpr; the QString is made when the face
        // is drawn.
        const char* texture;
    };
    static constexpr Face faces[] = {
        {{0, 1, 2, 3}, ColHolz, "TexTrapezSeite"},         {{0, 3, 7, 4}, ColHolz, "TexTrapezOben"},
        {{4, 5, 6, 7}, ColHolz, "TexTrapezSeite"},         {{1, 2, 8, 9}, ColSickenFuss, "TexTrapezUnten"},
        {{5, 6, 10, 11}, ColSickenFuss, "TexTrapezUnten"},
    };
    for (const Face& face : faces) {
        TPointList points{Q[face.p[0]], Q[face.p[1]], Q[face.p[2]], Q[face.p[3]]};
        AddFace(points, face.colour, false, 0, QString::fromLatin1(face.texture), 0.0, 0.0);
    }
}
