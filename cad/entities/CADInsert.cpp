/*
 * Draws a block reference and answers hit tests and snaps by handing the work to the entities of
 * the block it names. Block() finds that block through the document and caches it, and
 * init_OCS_WCS_matrix folds scale, rotation and insertion point into one matrix. Transform() gives
 * this matrix to drawing and extents, while the hit tests take theirs from HitMatrix and pass it
 * on in a copied context. The block's entities are shared state: colour, draw style and parent
 * matrix are written into the block's list just before it is used. Attributes belong to the
 * reference itself and are handled outside the block's transform.
 */
#include "CADInsert.h"

#include "CADAttrib.h"
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADLimits.h"
#include "CADMatrices.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"

#include <GL/gl.h>

#include <cmath>

using CADSnapping::SnapInsertion;

namespace {
// Sets a block list's parent matrix for a scope and gives the identity back afterwards.
class TParentMatrixScope
{
public:
    TParentMatrixScope(TCAD_EntityList& List, const Matrix& M)
        : FList(List)
    {
        FList.SetParentMatrix(M);
    }
    // Writes the identity and not the matrix found on entry, so two scopes on the same list must
    // not overlap: the inner one would end the outer one's matrix early.
    ~TParentMatrixScope() { FList.SetParentMatrix(IdentityMatrix); }
    // A copy would reset the matrix when it is destroyed, while the original scope is still in
    // use.
    TParentMatrixScope(const TParentMatrixScope&) = delete;
    TParentMatrixScope& operator=(const TParentMatrixScope&) = delete;

private:
    // Held by reference, so the list has to outlive the scope.
    TCAD_EntityList& FList;
};

// Attributes whose invisible bit is set take no part in hit tests.
bool AttributeShown(const TCAD_Entity& Entity)
{
    const auto* attrib = dynamic_cast<const TAttrib_*>(&Entity);
    // For an attribute bit 0 of its flag decides alone and GetVisibility is not asked; other
    // entities go by GetVisibility.
    return attrib ? (attrib->GetAttribFlag() & 1) == 0 : Entity.GetVisibility();
}

TFangContextInfo WithOCS(const TFangContextInfo& FCI, const Matrix* OCS)
{
    // The caller's context stays as it is. The copy takes over only the pointer to the matrix, so
    // the matrix must live as long as the returned context is used.
    TFangContextInfo context = FCI;
    context.OCS = OCS;
    return context;
}
} // namespace

// No block is looked up here. The cached pointer starts as null, so the first call of Block() does
// the search, and the attribute list stays null until something needs it.
TInsert_::TInsert_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   const TPoint3D& p_1, const TPoint3D& ScaleFactor, double Rotation_, double Flag44_,
                   double Flag45_, std::uint8_t Flag66_, std::uint8_t flag70_, std::uint8_t Flag71_,
                   const QString& BlockName_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Rotation_, p_1, ColIndex, LayerID, LinetypeID,
              ParentEntityList_, EntityKind_, Entityhandle)
    , FBlockName(BlockName_)
    , FScale(ScaleFactor)
    , FFlag44(Flag44_)
    , FFlag45(Flag45_)
    , FFlag66(Flag66_)
    , FFlag70(flag70_)
    , FFlag71(Flag71_)
{}

TInsert_::~TInsert_() = default;

TCAD_Block* TInsert_::Block()
{
    const TCAD_Document* doc = Document();
    if (!doc)
        return nullptr;
    const TCAD_BlockList& blocks = *doc->Blockliste;
    // The cached pointer counts only while the generation of the block list is the one it was
    // found under; after a change it is looked up again without being dereferenced. A null result
    // is no cache hit, so a missing block is searched for on each call and is found once it
    // exists.
    if (FBlockPtr && FBlockGeneration == blocks.Generation())
        return FBlockPtr;
    FBlockPtr = blocks.GetBlockByName(FBlockName);
    FBlockGeneration = blocks.Generation();
    if (FBlockPtr) {
        // Both the extents and the matrix are worked out from the block, so values made before
        // this lookup no longer hold.
        MarkExtentsDirty();
        MarkOCSDirty();
    }
    return FBlockPtr;
}

TCAD_EntityList& TInsert_::PrepareAttribList()
{
    // Assign can replace the list, which ends the life of a reference returned here.
    if (!FAttribList)
        FAttribList = std::make_unique<TCAD_EntityList>(Document(), eltBlock);
    return *FAttribList;
}

std::vector<TPoint3D> TInsert_::ArrayOffsets() const
{
    std::vector<TPoint3D> offsets;
    // Rows run inside columns. With FFlag70 = 2, FFlag71 = 2, FFlag44 = 10 and FFlag45 = 5 the
    // result is (0,0), (0,5), (10,0), (10,5). If either count is 0 the result is empty, and
    // callers that loop over it then skip the block's entities.
    for (int c = 0; c < FFlag70; ++c) {
        for (int r = 0; r < FFlag71; ++r)
            offsets.push_back({c * FFlag44, r * FFlag45, 0.0});
    }
    return offsets;
}

// ---------------------------------------------------------------------------------------------
// Setters

void TInsert_::SetBlockName(const QString& Value)
{
    if (Value == FBlockName)
        return;
    FBlockName = Value;
    // The block list itself has not changed, so the generation test in Block() would go on
    // returning the block of the old name.
    FBlockPtr = nullptr;
    Changed();
}

void TInsert_::SetScale(const TPoint3D& Value)
{
    if (SamePoint(Value, FScale))
        return;
    FScale = Value;
    Changed();
}

void TInsert_::SetFlag44(double Value)
{
    if (Value == FFlag44)
        return;
    FFlag44 = Value;
    Changed();
}

void TInsert_::SetFlag45(double Value)
{
    if (Value == FFlag45)
        return;
    FFlag45 = Value;
    Changed();
}

void TInsert_::SetFlag66(std::uint8_t Value)
{
    if (Value == FFlag66)
        return;
    FFlag66 = Value;
    Changed();
}

void TInsert_::SetFlag70(std::uint8_t Value)
{
    if (Value == FFlag70)
        return;
    FFlag70 = Value;
    Changed();
}

void TInsert_::SetFlag71(std::uint8_t Value)
{
    if (Value == FFlag71)
        return;
    FFlag71 = Value;
    Changed();
}

void TInsert_::SetAngle(double Value)
{
    SetAngleField(Value);
    NotifyChange(this);
}

void TInsert_::Assign(const TPersistent& Source)
{
    TPoint_::Assign(Source);
    if (const auto* insert = dynamic_cast<const TInsert_*>(&Source)) {
        SetBlockName(insert->FBlockName);
        SetScale(insert->FScale);
        SetFlag44(insert->FFlag44);
        SetFlag45(insert->FFlag45);
        SetFlag66(insert->FFlag66);
        SetFlag70(insert->FFlag70);
        SetFlag71(insert->FFlag71);
        if (insert->FAttribList && insert->FAttribList->Count() > 0) {
            FAttribList = std::make_unique<TCAD_EntityList>(Document(), eltBlock);
            for (const auto& attribute : *insert->FAttribList)
                FAttribList->CopyItem(*attribute);
        }
        // This has to follow SetBlockName, which clears the pointer when the names differ. Pointer
        // and generation are copied as a pair because Block() judges the one by the other.
        FBlockPtr = insert->FBlockPtr;
        FBlockGeneration = insert->FBlockGeneration;
    }
    NotifyChange(this);
}

void TInsert_::NotifyChange(TObject* Sender)
{
    TPoint_::NotifyChange(Sender);
    // The block's entities draw again with the reference's colours.
    if (TCAD_Block* block = Block()) {
        for (const auto& entity : block->EntityList())
            entity->StructureChanged();
    }
}

void TInsert_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D& extrusion = GetExtrusion();
    // With the world Z axis as extrusion, object and world axes coincide and the displacement can
    // be added directly. Otherwise the point goes to world coordinates, is moved there and comes
    // back, since Relativ_dPoint is given in world axes.
    if (SamePoint(extrusion, AxisZ3D)) {
        SetP1Field(GetP1() + Relativ_dPoint);
    } else {
        const TPoint3D world = CADUtilities::OcsToWcs(extrusion, GetP1());
        SetP1Field(CADUtilities::WcsToOcs(extrusion, world + Relativ_dPoint));
    }
    // The insertion point is part of the matrix, so the matrix is rebuilt before the notification
    // goes out.
    Update_OCS_WCS_matrix();
    if (FAttribList) {
        FAttribList->BeginWrite();
        // Attributes keep their own positions and do not hang on the reference's matrix, so each
        // has to be moved by the same world displacement.
        for (const auto& attribute : *FAttribList)
            attribute->Move_(Relativ_dPoint);
        FAttribList->EndWrite();
    }
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Transform and extents

void TInsert_::init_OCS_WCS_matrix(const TPoint3D& N)
{
    SetExtrusionField(N);
    const Matrix ocs = CADUtilities::OcsToWcsMatrix(N);
    Matrix scale = IdentityMatrix;
    scale.val[0][0] = FScale.x;
    scale.val[1][1] = FScale.y;
    scale.val[2][2] = FScale.z;
    Matrix rotation = IdentityMatrix;
    const double c = std::cos(GetAngle());
    const double s = std::sin(GetAngle());
    // Points are row vectors here, so the positive sine stands in the first row: at 90 degrees
    // (1,0) becomes (0,1), a counter-clockwise turn.
    rotation.val[0] = {c, s, 0.0, 0.0};
    rotation.val[1] = {-s, c, 0.0, 0.0};
    // The left factor acts first, so the order is scale, rotation, then insertion point. With
    // scale (2,1,1), a quarter turn and insertion point (10,0,0), the block point (1,0,0) goes to
    // (2,0,0), (0,2,0) and (10,2,0) in these steps. Another order would scale along turned axes or
    // swing the insertion point around the origin.
    Matrix m = CADUtilities::MultiplyMatrix(scale, rotation);
    m = CADUtilities::MultiplyMatrix(m, CADUtilities::TranslationMatrix(GetP1()));
    if (TCAD_Block* block = Block())
        m = CADUtilities::MultiplyMatrix(m, block->TranslationMatrix());
    OCSMatrix() = CADUtilities::MultiplyMatrix(m, ocs);
}

void TInsert_::Update_OCS_WCS_matrix()
{
    // The reference's transform replaces the point's translation whole.
    init_OCS_WCS_matrix(GetExtrusion());
}

Matrix TInsert_::Transform()
{
    // Returned by value, so a caller's matrix stays good if the stored one is rebuilt meanwhile.
    // Without a stored matrix the identity serves.
    const Matrix* ocs = GetOCS_WCS();
    return ocs ? *ocs : IdentityMatrix;
}

void TInsert_::CalcExtents()
{
    const Matrix m = Transform();
    TPoint3D emax = MaxExtent();
    TPoint3D emin = MinExtent();
    // Attribute extents are taken without the matrix, as attributes are not placed by the block's
    // transform.
    if (FAttribList && FAttribList->max_min_extents(emax, emin)) {
        WidenExtents(emax);
        WidenExtents(emin);
        SetExtentsValid();
    }
    TCAD_Block* block = Block();
    if (!block || block->EntityList().Count() == 0) {
        // Marked dirty instead of valid, so that extents taken without the block's geometry are
        // not kept as the final answer.
        MarkExtentsDirty();
        return;
    }
    constexpr double limit = 2147483647.0;
    // The box starts inside out, with the maximum below the minimum, so that the first real point
    // replaces both.
    TPoint3D bmax{-limit, -limit, -limit};
    TPoint3D bmin{limit, limit, limit};
    if (!block->EntityList().max_min_extents(bmax, bmin)) {
        MarkExtentsDirty();
        return;
    }
    TPointList corners;
    // The box's corners are transformed, not just its minimum and maximum, because a rotation can
    // make another corner the extreme one. A box from (0,0) to (2,1) turned by 45 degrees has its
    // smallest x, about -0.71, at the corner (0,1). The result encloses the block but may be
    // larger than its drawn shape.
    CADUtilities::TransformedCubeCornerPoints(bmin, bmax, m, corners);
    for (const TPoint3D& p : corners)
        WidenExtents(p);
    if (FFlag70 > 1 || FFlag71 > 1) {
        // The last array copy, offset in world axes.
        const TPoint3D d{(FFlag70 - 1) * FFlag44 * FScale.x, (FFlag71 - 1) * FFlag45 * FScale.y, 0.0};
        CADUtilities::TransformedCubeCornerPoints(
            bmin, bmax, CADUtilities::MultiplyMatrix(m, CADUtilities::TranslationMatrix(d)), corners);
        for (const TPoint3D& p : corners)
            WidenExtents(p);
    }
    SetExtentsValid();
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::int32_t TInsert_::LayerColIndex() const
{
    const TCAD_Document* doc = Document();
    const TCAD_Layer* layer = doc ? doc->Layers->GetLayer_ByID(GetLayerID()) : nullptr;
    return layer ? layer->GetColIndex() : 7;
}

// Left empty because DoRender draws the block and the attributes itself.
void TInsert_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/) {}

void TInsert_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                        const TParentDrawStates& ParentDrawStates)
{
    TCAD_Entity::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
    const Matrix m = Transform();
    glPushMatrix();
    const TMatrix4d gl = CADUtilitiesGL::MatrixToGLDblMatrix(m);
    glMultMatrixd(&gl[0][0]);
    TCAD_Block* block = Block();
    if (block) {
        TCAD_EntityList& list = block->EntityList();
        list.BeginWrite();
        // Index 256 means ByLayer, so the layer's colour is resolved here and handed to the block.
        // Since references share the block's list, the colour is set again before each drawing;
        // otherwise the block would keep the colour of the reference drawn last.
        if (GetColIndex() == 256) {
            list.SetBlockColInx(LayerColIndex());
        } else {
            list.SetBlockColInx(GetColIndex());
            list.SetBlockMaterialInfo(GetMaterialInfo());
        }
        if (const TCAD_EntityList* own = GetParentEntityList())
            list.SetDrawStyle(own->DrawStyle());
        list.EndWrite();
    }
    // The block's entities show as chosen when either this reference or something above it is
    // chosen.
    const TParentDrawStates states{ParentDrawStates.ParentChoosed || GetChoosed()};
    if (block && !FBlockName.isEmpty()) {
        for (const TPoint3D& offset : ArrayOffsets()) {
            glPushMatrix();
            // The offset acts inside the reference's matrix and is scaled and turned with it: with
            // FFlag44 = 10 and an x scale of 2 the columns stand 20 apart. The inner push and pop
            // keep one copy's offset from adding to the next.
            glTranslated(offset.x, offset.y, offset.z);
            block->Render(rci, states);
            glPopMatrix();
        }
    }
    // Popped before the attributes are drawn, because they carry their own placement and would
    // otherwise be transformed twice.
    glPopMatrix();
    if (FAttribList) {
        FAttribList->BeginWrite();
        FAttribList->SetBlockColInx(GetColIndex());
        if (const TCAD_EntityList* own = GetParentEntityList())
            FAttribList->SetDrawStyle(own->DrawStyle());
        FAttribList->EndWrite();
        for (const auto& attribute : *FAttribList) {
            if (!attribute->IsLayerVisible())
                continue;
            // The angle is handed over just before each drawing, so an attribute follows the
            // reference's current rotation.
            if (auto* attrib = dynamic_cast<TAttrib_*>(attribute.get()))
                attrib->SetInsertRotation(GetAngle());
            attribute->Render(rci, ParentDrawStates);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests and snapping

bool TInsert_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    TCAD_Block* block = Block();
    if (!block)
        return false;
    const std::optional<Matrix> c = HitMatrix(FCI);
    for (const TPoint3D& offset : ArrayOffsets()) {
        // The copies are offset in block units, as they are drawn.
        const Matrix copy =
            CADUtilities::MultiplyMatrix(CADUtilities::TranslationMatrix(offset), c ? *c : IdentityMatrix);
        // The context points at this turn's copy matrix, so it may not be used beyond the loop
        // body.
        const TFangContextInfo context = WithOCS(FCI, &copy);
        // One touched entity in one copy is enough, and the search stops there.
        for (const auto& entity : block->EntityList()) {
            if (entity->IsTouchRect3D(P1, P2, context))
                return true;
        }
    }
    if (FAttribList) {
        for (const auto& attribute : *FAttribList) {
            // Attributes get the caller's context unchanged, since the block's matrix does not
            // apply to them.
            if (AttributeShown(*attribute) && attribute->IsTouchRect3D(P1, P2, FCI))
                return true;
        }
    }
    return false;
}

bool TInsert_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    TCAD_Block* block = Block();
    if (block && !FBlockName.isEmpty()) {
        const std::optional<Matrix> c = HitMatrix(FCI);
        // The context points into c, so c has to stay in scope for the whole loop. A null pointer
        // stands for no matrix.
        const TFangContextInfo context = WithOCS(FCI, c ? &*c : nullptr);
        for (const auto& entity : block->EntityList()) {
            if (entity->Is_Point_Inside_Object3D(P, context))
                return true;
        }
    }
    if (FAttribList) {
        for (const auto& attribute : *FAttribList) {
            if (AttributeShown(*attribute) && attribute->Is_Point_Inside_Object3D(P, FCI))
                return true;
        }
    }
    return false;
}

bool TInsert_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (FBlockName.isEmpty())
        return true;
    TCAD_Block* block = Block();
    if (!block)
        return false;
    const std::optional<Matrix> c = HitMatrix(FCI);
    const TFangContextInfo context = WithOCS(FCI, c ? &*c : nullptr);
    for (const auto& entity : block->EntityList()) {
        // Unlike the touch test, which one entity can satisfy, a single entity outside the
        // rectangle decides against the reference. Attribute definitions are left out of the test,
        // and a block without entities counts as inside.
        if (entity->GetEntityKind() != ekAttdef && !entity->IsInsideRect3D(P1, P2, context))
            return false;
    }
    return true;
}

void TInsert_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!EnterSnapSquare(P, FCI, Fangresult))
        return;
    const TCAD_Document* doc = Document();
    if (doc && (doc->Globals->OSMode & SnapInsertion) != 0) {
        // The insertion point is offered before the block is looked up, so a reference whose block
        // is missing can still be snapped to by it.
        if (Check_closest_vertex(ScreenPosition(FCI), P, Fangresult, SnapInsertion, WorldPosition()))
            Fangresult.Entity = this;
    }
    TCAD_Block* block = Block();
    if (!block)
        return;
    // While the scope lives, the block's entities see this reference's transform as their parent
    // matrix. It is taken off again on leaving, as other references use the same list.
    const TParentMatrixScope scope(block->EntityList(), Transform());
    const std::optional<Matrix> c = HitMatrix(FCI);
    const TFangContextInfo context = WithOCS(FCI, c ? &*c : nullptr);
    for (const auto& entity : block->EntityList())
        entity->ClosestVertex(P, context, Fangresult);
}

bool TInsert_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    TCAD_Block* block = Block();
    if (!block)
        return false;
    const std::optional<Matrix> c = HitMatrix(FCI);
    const TFangContextInfo context = WithOCS(FCI, c ? &*c : nullptr);
    const std::vector<TCAD_Entity*> candidates = Fangresult.EList;
    // A negative start index is treated as 0, and a start beyond the end runs no turn.
    for (std::size_t i = static_cast<std::size_t>(std::max(inx, 0)); i < candidates.size(); ++i) {
        const TParentMatrixScope scope(block->EntityList(), Transform());
        TFangResult copy = Fangresult;
        // The candidate is to be tested against the block's entities, so these take the place of
        // the outer candidates in a working copy.
        copy.EList.clear();
        for (const auto& entity : block->EntityList())
            copy.EList.push_back(entity.get());
        candidates[i]->IsIntersection(P, 0, context, copy);
        // Only the snap itself is taken back; the outer EList keeps its candidates. Because the
        // distance returns too, the next candidate starts from the best result so far.
        Fangresult.closest_vertex = copy.closest_vertex;
        Fangresult.OsModeFlag = copy.OsModeFlag;
        Fangresult.Distance = copy.Distance;
        Fangresult.Entity = copy.Entity;
    }
    return false;
}
