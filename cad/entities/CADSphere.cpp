/*
 * Draws a sphere with the GLU quadric routines and keeps its extents. Drawing and extents both
 * treat the centre as the local origin and leave its placement to the OCS matrix, so the two have
 * to change together. The setters report a change when the value really differs, and BuildList
 * reads radius and segments anew whenever it runs.
 */
#include "CADSphere.h"

#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

TSphere_::TSphere_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extrusion_, const TPoint3D& p,
                   std::int32_t segments, double radius, std::int16_t ColIndex, std::int32_t LayerID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extrusion_, 0.0, 0.0, p, ColIndex, LayerID, 0, ParentEntityList_,
                     EntityKind_, Entityhandle)
    , FRadius(radius)
    , FSegments(segments)
{}

void TSphere_::SetRadius(double Value)
{
    // The tolerance follows the smaller radius but never drops below 1e-12. From 1000 to
    // 1000.0000000005 the difference 5e-10 is under 1e-9, so nothing happens.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::abs(Value), std::abs(FRadius)));
    if (std::abs(Value - FRadius) <= tolerance)
        return;
    FRadius = Value;
    Changed();
}

void TSphere_::SetSegments(std::int32_t Value)
{
    if (Value == FSegments)
        return;
    FSegments = Value;
    Changed();
}

void TSphere_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    const TOcsMatrixScope scope(*this);
    const TQuadricPtr quadric(gluNewQuadric());
    if (!quadric)
        return;
    SetupQuadric(quadric.get(), !GetPrivateBrush().isEmpty());
    gluSphere(quadric.get(), FRadius, FSegments, FSegments);
}

void TSphere_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const TPoint3D c = ocs ? CADUtilities::TransformPoint(NullPoint3D, *ocs) : GetP1();
    // The box is the centre plus and minus the radius; a negative radius merely swaps the two
    // corners.
    const TPoint3D r{FRadius, FRadius, FRadius};
    WidenExtents(c - r);
    WidenExtents(c + r);
    SetExtentsValid();
}

void TSphere_::Assign(const TPersistent& Source)
{
    TQuadricPoint_::Assign(Source);
    if (const auto* sphere = dynamic_cast<const TSphere_*>(&Source)) {
        FSegments = sphere->FSegments;
        FRadius = sphere->FRadius;
    }
}

TSphere_* TCAD_EntityList::AddSphere(std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                                     const TPoint3D& P1_, double Radius_)
{
    const TWriteBracket bracket(*this);
    std::int16_t colIndex = 0;
    std::int32_t layerID = 0, linetypeID = 0;
    QString handle;
    GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
    // Visibility_ 0 means visible. The sphere starts with 32 segments, and the returned raw
    // pointer does not own it.
    return static_cast<TSphere_*>(AddEntity(std::make_unique<TSphere_>(
        1, 1.0, Visibility_ == 0, Extrusion_, P1_, 32, Radius_, colIndex, layerID, this, ekSphere, handle)));
}
