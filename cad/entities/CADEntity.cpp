/*
 * Keeps the state shared by drawing entities and carries each change of it to the caches and
 * listeners that depend on it. A typical setter ignores an equal value, stores a new one and calls
 * Changed, which drops the dash pattern, fires OnChange, marks the matrix and extents dirty, takes
 * a new structure stamp and finally fires OnDataChange. Nothing geometric is recomputed at that
 * moment: GetOCS_WCS and RefreshExtents rebuild on the next request. A rebuilt matrix makes the
 * extents dirty again, so the matrix has to be fetched before extents are declared valid. The
 * rectangle tests at the end work on those cached extents.
 */
#include "CADEntity.h"

#include "ACADColors.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADUtilities.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
// Seeds the extents inside out, so the first point widened in replaces both corners. This holds
// for coordinates within plus or minus 2147483647; an x of 3e9 would leave the seed standing in
// the minimum.
constexpr double ExtentLimit = std::numeric_limits<std::int32_t>::max();
} // namespace

bool TCAD_Entity::SamePoint(const TPoint3D& a, const TPoint3D& b)
{
    constexpr double same = 1e-10;
    return std::abs(a.x - b.x) <= same && std::abs(a.y - b.y) <= same && std::abs(a.z - b.z) <= same;
}

TCAD_Entity::TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_,
                         const TPoint3D& Extr_, std::int16_t ColIndex_, std::int32_t LayerID_,
                         std::int32_t LinetypeID_, double Thickness_, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const QString& Entityhandle_)
    : FEntityKind(EntityKind_)
    , FParentEntityList(ParentEntityList_)
    , FLayerID(LayerID_)
    , FLineTypID(LinetypeID_)
    , FLineTypScale(LineTypeScale_ == 0.0 ? 1.0 : LineTypeScale_)
    , FVisibility(Visibility_)
    , FLineWidth(LineWidth_)
    , FEntityHandle(Entityhandle_)
    , FExtrusion(Extr_)
    , FThickness(Thickness_)
{
    TGLObjectStyles style = GetObjectStyle();
    style.Include(osDirectDraw);
    SetObjectStyle(style);
    // Through the setter: a colour index other than 0 takes its colour object from the cache.
    SetColIndex(ColIndex_);
}

TCAD_Entity::~TCAD_Entity()
{
    // The document keeps its colour cache until its entity lists are gone.
    if (FEntityGLColor) {
        // The document is reached through the parent list, so that list must still be alive when
        // its entities are destroyed.
        if (TCAD_Document* doc = Document())
            doc->ColorLibrary().EndUse(*FEntityGLColor);
    }
}

TCAD_Document* TCAD_Entity::Document() const
{
    return FParentEntityList ? FParentEntityList->Document() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Setters

void TCAD_Entity::Changed()
{
    // NotifyChange goes first, so the caches are already marked stale when a data listener reads
    // the entity.
    NotifyChange(this);
    NotifyEntityDataChange(this);
}

void TCAD_Entity::SetParentEntityList(TCAD_EntityList* Value)
{
    if (Value == FParentEntityList)
        return;
    FParentEntityList = Value;
    // The hook captures the bare list pointer, so the entity must be detached or rehooked before
    // that list goes away. It is replaced before Changed runs, which means the new list hears of
    // the move and the former one does not.
    if (Value)
        OnChange = [Value](TObject* Sender) { Value->EntityChanged(Sender); };
    else
        OnChange = nullptr;
    Changed();
}

void TCAD_Entity::SetColIndex(std::int16_t Value)
{
    // A new entity starts at index 0, so constructing one with colour 0 ends here and takes no
    // colour object.
    if (Value == FColIndex)
        return;
    FColIndex = Value;
    if (TCAD_Document* doc = Document()) {
        TTbxCADColors& cache = doc->ColorLibrary();
        // Each BeginUse is paired with one EndUse: the old colour is given back here, the last one
        // in the destructor.
        if (FEntityGLColor)
            cache.EndUse(*FEntityGLColor);
        FEntityGLColor = &cache.BeginUse(Value);
    }
    // Colour moves no geometry, so NotifyChange is bypassed: extents, matrix and dash pattern stay
    // valid and OnChange does not fire.
    StructureChanged();
    NotifyEntityDataChange(this);
}

void TCAD_Entity::SetLayerID(std::int32_t Value)
{
    if (Value == FLayerID)
        return;
    FLayerID = Value;
    Changed();
}

void TCAD_Entity::SetLinetypeID(std::int32_t Value)
{
    if (Value == FLineTypID)
        return;
    FLineTypID = Value;
    Changed();
}

void TCAD_Entity::SetLineTypeScale(double Value)
{
    if (Value == FLineTypScale)
        return;
    FLineTypScale = Value;
    Changed();
}

void TCAD_Entity::SetVisibility(bool Value)
{
    if (Value == FVisibility)
        return;
    FVisibility = Value;
    Changed();
}

void TCAD_Entity::SetLineWidth(std::uint8_t Value)
{
    if (Value == FLineWidth)
        return;
    FLineWidth = Value;
    // The dash pattern must be dropped explicitly here, because this setter does not go through
    // NotifyChange, which otherwise does it.
    DeleteLineTypeEntityList();
    StructureChanged();
    NotifyEntityDataChange(this);
}

const QString& TCAD_Entity::GetEntityhandle() const
{
    if (FHandleCounted) {
        FEntityHandle = TCAD_Globals::HandleText(FCountedHandle);
        FHandleCounted = false;
    }
    return FEntityHandle;
}

void TCAD_Entity::SetEntityhandle(const QString& Value)
{
    // Asking through the getter also spells a counted handle and clears its flag. Comparing the
    // field directly would leave the flag set, and the next read would overwrite the new handle
    // with the counted one.
    if (Value == GetEntityhandle())
        return;
    FEntityHandle = Value;
    Changed();
}

void TCAD_Entity::SetExtrusion(const TPoint3D& Value)
{
    if (SamePoint(Value, FExtrusion))
        return;
    // Equality was tested on the raw value, so (0, 0, 2) against a stored (0, 0, 1) passes as a
    // change and is then stored as (0, 0, 1).
    FExtrusion = CADUtilities::Normalize(Value);
    init_OCS_WCS_matrix(FExtrusion);
    Changed();
}

void TCAD_Entity::SetZVFlag(std::int32_t Value)
{
    if (Value == FZVFlag)
        return;
    FZVFlag = Value;
    Changed();
}

void TCAD_Entity::SetChoosed(bool Value)
{
    // Only bit 0x200 is touched: flags of 0x005 become 0x205 when chosen and 0x005 again
    // afterwards. Listeners are told even if the bit already had that value.
    FZVFlag = Value ? (FZVFlag | 0x200) : (FZVFlag & ~0x200);
    Changed();
}

void TCAD_Entity::SetThickness(double Value)
{
    if (Value == FThickness)
        return;
    FThickness = Value;
    Changed();
}

void TCAD_Entity::SetPrivateBrush(const QString& Value)
{
    FPrivateBrush = Value;
    if (TCAD_Document* doc = Document()) {
        TGLMaterialLibrary& library = doc->MaterialLibrary();
        if (TGLLibMaterial* material = library.LibMaterialByName(Value))
            FMaterialInfo = {&library, material};
        else
            LoadPrivateBrush();
    }
    NotifyEntityDataChange(this);
}

// ---------------------------------------------------------------------------------------------
// Notifications, copies, OCS

void TCAD_Entity::NotifyChange(TObject* Sender)
{
    // Changes of the entity's own colours and textures need no new pattern and tell no list.
    if (!dynamic_cast<TGLTbxFaceProperties*>(Sender)) {
        DeleteLineTypeEntityList();
        if (OnChange)
            OnChange(Sender);
    }
    // Reached for the entity's own colour parts too, so they also cost a recalculation of matrix
    // and extents.
    FEntityOptions.Include(eoExtentsDirty);
    FEntityOptions.Include(eoOCSWCSDirty);
    StructureChanged();
    TGLTbxSceneObject::NotifyChange(Sender);
}

namespace {
// One counter for all entities: a new entity at a freed one's address never takes its stamp.
std::uint64_t LastStamp = 0;
} // namespace

void TCAD_Entity::StructureChanged()
{
    FStructureStamp = ++LastStamp;
    TGLTbxSceneObject::StructureChanged();
}

std::uint64_t TCAD_Entity::LastStructureStamp()
{
    return LastStamp;
}

void TCAD_Entity::NotifyEntityDataChange(TObject* /*Sender*/)
{
    if (OnDataChange)
        OnDataChange(this);
}

void TCAD_Entity::DeleteLineTypeEntityList()
{
    FLTypeElist.reset();
}

// The reference lasts only until the next change, since NotifyChange destroys the list; fetch it
// again instead of keeping it.
TCAD_EntityList& TCAD_Entity::PrepareLTypeElist()
{
    if (!FLTypeElist)
        FLTypeElist = std::make_unique<TCAD_EntityList>(Document(), eltStandard);
    return *FLTypeElist;
}

void TCAD_Entity::Assign(const TPersistent& Source)
{
    const auto* source = dynamic_cast<const TCAD_Entity*>(&Source);
    if (!source) {
        TGLTbxSceneObject::Assign(Source);
        return;
    }
    FLineTypScale = source->FLineTypScale;
    FVisibility = source->FVisibility;
    FColIndex = source->FColIndex;
    FLayerID = source->FLayerID;
    FLineTypID = source->FLineTypID;
    FExtrusion = source->FExtrusion;
    FPrivateBrush = source->FPrivateBrush;
    FThickness = source->FThickness;
    TGLTbxSceneObject::Assign(Source);
    // The extrusion was written straight into its field, so this call is what makes the matrix and
    // extents follow it.
    NotifyChange(this);
}

// Builds the local axes from the extrusion N by the arbitrary axis rule of the DXF format. N must
// have unit length, because it becomes the third row unchanged. Lines keep the identity and their
// stored extrusion; for other kinds N is also stored, so points, splines and leaders end up with
// world Z.
void TCAD_Entity::init_OCS_WCS_matrix(const TPoint3D& N)
{
    FOCS_WCS = IdentityMatrix;
    if (FEntityKind == ekLine)
        return;
    FExtrusion = N;
    if (SamePoint(N, AxisZ3D))
        return;
    // Close to world Z the product of Z and N nearly vanishes, so Y is used instead. N = (0, 0,
    // -1) gives ax = (-1, 0, 0) and ay = (0, 1, 0), a view from below; N = (1, 0, 0) gives ax =
    // (0, 1, 0) and ay = (0, 0, 1).
    constexpr double ArbitraryAxisLimit = 1.0 / 64.0;
    const TPoint3D ax =
        CADUtilities::Normalize(std::abs(N.x) < ArbitraryAxisLimit && std::abs(N.y) < ArbitraryAxisLimit
                                    ? CADUtilities::CrossProduct(AxisY3D, N)
                                    : CADUtilities::CrossProduct(AxisZ3D, N));
    const TPoint3D ay = CADUtilities::Normalize(CADUtilities::CrossProduct(N, ax));
    Matrix& m = *FOCS_WCS;
    m.val[0] = {ax.x, ax.y, ax.z, 0.0};
    m.val[1] = {ay.x, ay.y, ay.z, 0.0};
    m.val[2] = {N.x, N.y, N.z, 0.0};
    m.val[3] = {0.0, 0.0, 0.0, 1.0};
}

void TCAD_Entity::Update_OCS_WCS_matrix()
{
    // Cleared first, so an override of init_OCS_WCS_matrix that builds nothing makes GetOCS_WCS
    // return nullptr instead of an outdated matrix.
    FOCS_WCS.reset();
    const bool aroundWorldZ = FEntityKind == ekPoint || FEntityKind == ekSpline || FEntityKind == ekLeader;
    init_OCS_WCS_matrix(aroundWorldZ ? AxisZ3D : FExtrusion);
}

const Matrix* TCAD_Entity::GetOCS_WCS()
{
    if (FEntityOptions.Contains(eoOCSWCSDirty)) {
        Update_OCS_WCS_matrix();
        FEntityOptions.Exclude(eoOCSWCSDirty);
        // Extents are in world coordinates and were computed with the previous matrix.
        FEntityOptions.Include(eoExtentsDirty);
    }
    return FOCS_WCS ? &*FOCS_WCS : nullptr;
}

std::optional<Matrix> TCAD_Entity::HitMatrix(const TFangContextInfo& FCI)
{
    return CADUtilities::CombineMatrices(GetOCS_WCS(), FCI.OCS);
}

// ---------------------------------------------------------------------------------------------
// Default slots

bool TCAD_Entity::Is_Point_Inside_Object3D(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

void TCAD_Entity::Move_(const TPoint3D& /*Relativ_dPoint*/)
{
    NotifyChange(this);
}

bool TCAD_Entity::RayCastIntersect(const TPoint3D& /*rayStart*/, const TPoint3D& /*rayVector*/)
{
    return false;
}

void TCAD_Entity::EnableLightning(bool Value)
{
    // The option is stored negated, so an entity is lit until told otherwise.
    if (Value)
        FEntityOptions.Exclude(eoNoLightning);
    else
        FEntityOptions.Include(eoNoLightning);
    NotifyChange(this);
}

bool TCAD_Entity::IsIntersection(const QPoint& /*P*/, int /*inx*/, const TFangContextInfo& /*FCI*/,
                                 TFangResult& /*Fangresult*/)
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Extents and hit helpers

void TCAD_Entity::ResetExtents()
{
    FMaxExtent = {-ExtentLimit, -ExtentLimit, -ExtentLimit};
    FMinExtent = {ExtentLimit, ExtentLimit, ExtentLimit};
}

void TCAD_Entity::RefreshExtents()
{
    if (!FEntityOptions.Contains(eoExtentsDirty))
        return;
    ResetExtents();
    // The dirty flag is not cleared here: CalcExtents has to call SetExtentsValid once it has a
    // result. If it does not, the entity counts as having no extents and is calculated again at
    // the next request.
    CalcExtents();
}

void TCAD_Entity::WidenExtents(const TPoint3D& p)
{
    FMaxExtent = {std::max(FMaxExtent.x, p.x), std::max(FMaxExtent.y, p.y), std::max(FMaxExtent.z, p.z)};
    FMinExtent = {std::min(FMinExtent.x, p.x), std::min(FMinExtent.y, p.y), std::min(FMinExtent.z, p.z)};
}

bool TCAD_Entity::IsLayerVisible() const
{
    const TCAD_Document* doc = Document();
    if (!doc)
        return true;
    const TCAD_Layer* layer = doc->Layers->GetLayer_ByID(FLayerID);
    return layer && layer->GetVisible();
}

bool TCAD_Entity::max_min_extents(TPoint3D& emax, TPoint3D& emin)
{
    if (!IsLayerVisible() || !FVisibility)
        return false;
    // Cached extents of an insert are never reused; they are calculated anew on each request.
    if (FEntityKind == ekInsert)
        FEntityOptions.Include(eoExtentsDirty);
    RefreshExtents();
    // Still dirty after the refresh means CalcExtents found nothing to measure.
    if (FEntityOptions.Contains(eoExtentsDirty))
        return false;
    emax = {std::max(emax.x, FMaxExtent.x), std::max(emax.y, FMaxExtent.y), std::max(emax.z, FMaxExtent.z)};
    emin = {std::min(emin.x, FMinExtent.x), std::min(emin.y, FMinExtent.y), std::min(emin.z, FMinExtent.z)};
    return true;
}

void TCAD_Entity::TestEntityInRect(const TPoint3D& P1, const TPoint3D& P2, bool Only2D, bool& PmaxOK,
                                   bool& PminOK)
{
    const TPoint3D lo{std::min(P1.x, P2.x), std::min(P1.y, P2.y), std::min(P1.z, P2.z)};
    const TPoint3D hi{std::max(P1.x, P2.x), std::max(P1.y, P2.y), std::max(P1.z, P2.z)};
    TPoint3D emax{-ExtentLimit, -ExtentLimit, -ExtentLimit};
    TPoint3D emin{ExtentLimit, ExtentLimit, ExtentLimit};
    // The result can be ignored: a hidden or empty entity leaves the inside-out seeds, which fall
    // outside a rectangle of ordinary size, so both flags become false.
    max_min_extents(emax, emin);
    const auto inside = [&](const TPoint3D& p) {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y
               && (Only2D || (p.z >= lo.z && p.z <= hi.z));
    };
    PmaxOK = inside(emax);
    PminOK = inside(emin);
}

bool TCAD_Entity::IsInsideRect(const TPoint3D& P1, const TPoint3D& P2, bool Only2D)
{
    bool maxOK = false;
    bool minOK = false;
    TestEntityInRect(P1, P2, Only2D, maxOK, minOK);
    // With both opposite corners inside an axis-parallel rectangle, the whole box between them is
    // inside.
    return maxOK && minOK;
}

bool TCAD_Entity::Check_closest_vertex(const QPoint& OwnPoint, const QPoint& SearchPoint,
                                       TFangResult& Fangresult, std::int32_t Osmodeflag,
                                       const TPoint3D& ThePoint)
{
    const double dx = OwnPoint.x() - SearchPoint.x();
    const double dy = OwnPoint.y() - SearchPoint.y();
    // Distances are compared squared, so the caller must seed Fangresult.Distance with a square as
    // well: an offset of 3 and 4 pixels gives 25, and a radius of 10 is entered as 100. On a tie
    // the earlier point stays.
    const double distance = dx * dx + dy * dy;
    if (distance >= Fangresult.Distance)
        return false;
    Fangresult.Distance = distance;
    Fangresult.OsModeFlag = Osmodeflag;
    Fangresult.closest_vertex = ThePoint;
    return true;
}

// Brings an angle into the range from 0 up to but excluding a full turn, one turn per step: -pi/2
// becomes 3pi/2 and 2pi becomes 0. The second loop also catches a tiny negative angle that rounds
// to exactly 2pi in the first.
double TCAD_Entity::NormalizeAngle(double radians)
{
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    while (radians < 0.0)
        radians += fullTurn;
    while (radians >= fullTurn)
        radians -= fullTurn;
    return radians;
}
