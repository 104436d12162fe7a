#include "CADLine.h"

#include <GL/gl.h>

#include <cmath>

namespace {} // namespace

TLine_::TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
               const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
               const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle)
    , FP1(P1_)
    , FP2(P2_)
{}

void TLine_::SetP1(const TPoint3D& Value)
{
    if (SamePoint(Value, FP1))
        return;
    FP1 = Value;
    Changed();
}

void TLine_::SetP2(const TPoint3D& Value)
{
    if (SamePoint(Value, FP2))
        return;
    FP2 = Value;
    Changed();
}

void TLine_::Assign(const TPersistent& Source)
{
    if (const auto* line = dynamic_cast<const TLine_*>(&Source)) {
        FP1 = line->FP1;
        FP2 = line->FP2;
    }
    TCAD_Entity::Assign(Source);
}

void TLine_::CalcExtents()
{
    WidenExtents(FP1);
    WidenExtents(FP2);
    SetExtentsValid();
}

void TLine_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    glBegin(GL_LINES);
    glVertex3d(FP1.x, FP1.y, FP1.z);
    glVertex3d(FP2.x, FP2.y, FP2.z);
    glEnd();
}

void TLine_::Move_(const TPoint3D& Relativ_dPoint)
{
    FP1 += Relativ_dPoint;
    FP2 += Relativ_dPoint;
    NotifyChange(this);
}

void TLine_::ClosestVertex(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/, TFangResult& /*Fangresult*/)
{}

bool TLine_::IsInsideRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TLine_::IsTouchRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}
