#pragma once

// The paper-space viewport: a window on a paper space, a rectangle or the outline of a boundary
// entity, through which the whole object tree is drawn with the viewport's own view (direction,
// target, centre, twist, zoom). It carries every viewport value of the exchange format so that a
// copy keeps them; only the view, the size and the boundary change what is drawn and picked.
// The values are stored plainly: the owner redraws.

#include "CADEntity.h"
#include "CADPointLists.h"

#include <QStringList>

class TViewport_ : public TCAD_Entity
{
public:
    TViewport_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const QString& name_,
               std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const QStringList& GetFrozenLayers() const { return FFrozenLayers; }
    void SetFrozenLayers(const QStringList& Value) { FFrozenLayers = Value; }
    std::uint8_t GetStackval() const { return FStackval; }
    void SetStackval(std::uint8_t Value) { FStackval = Value; }
    // The centre, width and height on the paper space; the object coordinates follow the centre.
    const TPoint3D& GetCenter() const { return FCenter; }
    void SetCenter(const TPoint3D& Value);
    double GetWidth() const { return FWidth; }
    void SetWidth(double Value);
    double GetHeight() const { return FHeight; }
    void SetHeight(double Value);
    // Number 1 is the paper space's own viewport, which is never drawn.
    std::uint8_t GetID() const { return FID; }
    void SetID(std::uint8_t Value) { FID = Value; }
    // The entity whose outline clips the viewport; empty for the plain rectangle.
    const QString& GetClipboundobjecthandle() const { return FClipboundobjecthandle; }
    void SetClipboundobjecthandle(const QString& Value);
    std::uint32_t GetStatusflags() const { return FStatusflags; }
    void SetStatusflags(std::uint32_t Value) { FStatusflags = Value; }
    std::uint8_t GetRendermode() const { return FRendermode; }
    void SetRendermode(std::uint8_t Value) { FRendermode = Value; }
    const QString& GetPlotstylesheetname() const { return FPlotstylesheetname; }
    void SetPlotstylesheetname(const QString& Value) { FPlotstylesheetname = Value; }
    std::uint8_t GetUCSVP() const { return FUCSVP; }
    void SetUCSVP(std::uint8_t Value) { FUCSVP = Value; }
    std::uint8_t GetUCSIconAtUCSOrigin() const { return FUCSIconAtUCSOrigin; }
    void SetUCSIconAtUCSOrigin(std::uint8_t Value) { FUCSIconAtUCSOrigin = Value; }
    const TPoint3D& GetUCSOrg() const { return FUCSOrg; }
    void SetUCSOrg(const TPoint3D& Value) { FUCSOrg = Value; }
    const TPoint3D& GetUCSXDir() const { return FUCSXDir; }
    void SetUCSXDir(const TPoint3D& Value) { FUCSXDir = Value; }
    const TPoint3D& GetUCSYDir() const { return FUCSYDir; }
    void SetUCSYDir(const TPoint3D& Value) { FUCSYDir = Value; }
    std::uint8_t GetUCSOrthoViewType() const { return FUCSOrthoViewType; }
    void SetUCSOrthoViewType(std::uint8_t Value) { FUCSOrthoViewType = Value; }
    double GetUCSElevation() const { return FUCSElevation; }
    void SetUCSElevation(double Value) { FUCSElevation = Value; }
    const QString& GetUCSObjectHandle() const { return FUCSObjectHandle; }
    void SetUCSObjectHandle(const QString& Value) { FUCSObjectHandle = Value; }
    const QString& GetBaseUCSObjectHandle() const { return FBaseUCSObjectHandle; }
    void SetBaseUCSObjectHandle(const QString& Value) { FBaseUCSObjectHandle = Value; }
    const TPoint3D& GetViewTarget() const { return FViewTarget; }
    void SetViewTarget(const TPoint3D& Value) { FViewTarget = Value; }
    const TPoint3D& GetViewDir() const { return FViewDir; }
    void SetViewDir(const TPoint3D& Value) { FViewDir = Value; }
    // Radians.
    double GetViewTwist() const { return FViewTwist; }
    void SetViewTwist(double Value) { FViewTwist = Value; }
    // The height of the model area shown; 0 shows no model space.
    double GetViewHeight() const { return FViewHeight; }
    void SetViewHeight(double Value) { FViewHeight = Value; }
    const TPoint2D& GetViewCenter() const { return FViewCenter; }
    void SetViewCenter(const TPoint2D& Value) { FViewCenter = Value; }
    double GetViewlenslength() const { return FViewlenslength; }
    void SetViewlenslength(double Value) { FViewlenslength = Value; }
    double GetViewFrontClip() const { return FViewFrontClip; }
    void SetViewFrontClip(double Value) { FViewFrontClip = Value; }
    double GetViewBackClip() const { return FViewBackClip; }
    void SetViewBackClip(double Value) { FViewBackClip = Value; }
    std::uint8_t GetViewCircleZoom() const { return FViewCircleZoom; }
    void SetViewCircleZoom(std::uint8_t Value) { FViewCircleZoom = Value; }
    const TPoint2D& GetViewSnapDist() const { return FViewSnapDist; }
    void SetViewSnapDist(const TPoint2D& Value) { FViewSnapDist = Value; }
    const TPoint2D& GetViewGridDist() const { return FViewGridDist; }
    void SetViewGridDist(const TPoint2D& Value) { FViewGridDist = Value; }
    double GetViewSnapAngle() const { return FViewSnapAngle; }
    void SetViewSnapAngle(double Value) { FViewSnapAngle = Value; }
    const TPoint2D& GetViewSnapBase() const { return FViewSnapBase; }
    void SetViewSnapBase(const TPoint2D& Value) { FViewSnapBase = Value; }
    const QString& GetName() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }

    // Model space into the viewport's object coordinates: the view direction's rotation, the
    // target, the view centre, the twist about the centre, then the zoom Height / ViewHeight.
    Matrix GetViewMatrix() const;
    // The entity named by the boundary handle, in the object tree first, then in the paper
    // spaces; nullptr without a handle or when nothing has it.
    TCAD_Entity* ClipBoundary() const;
    // The boundary's outline in world coordinates: circles, ellipses, lightweight polylines, 3D
    // faces and splines give one; any other entity none.
    static TPointList BoundaryOutline(TCAD_Entity& Boundary);

    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    // The rectangle's outline, without a boundary.
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Update_OCS_WCS_matrix() override;
    void Assign(const TPersistent& Source) override;
    // No snap point: a pick square touching the rectangle makes the viewport a candidate.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    // The viewport moves with its centre.
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    // The rectangle's corners (−W/2, −H/2), (W/2, −H/2), (W/2, H/2), (−W/2, H/2) at z 0.
    std::array<TPoint3D, 4> Corners() const;
    // Writes the clip area into the stencil buffer: the boundary's outline, nothing for a boundary
    // without one, or the rectangle.
    void StencilClipArea(TCAD_Entity* Boundary);
    void RenderModelSpace(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    // Width, height, centre or boundary changed: extents and object coordinates follow.
    void GeometryChanged();

    QStringList FFrozenLayers;
    std::uint8_t FStackval = 0;
    TPoint3D FCenter;
    double FWidth = 0.0;
    double FHeight = 0.0;
    std::uint8_t FID = 0;
    QString FClipboundobjecthandle;
    std::uint32_t FStatusflags = 0;
    std::uint8_t FRendermode = 0;
    QString FPlotstylesheetname;
    std::uint8_t FUCSVP = 0;
    std::uint8_t FUCSIconAtUCSOrigin = 0;
    TPoint3D FUCSOrg;
    TPoint3D FUCSXDir;
    TPoint3D FUCSYDir;
    std::uint8_t FUCSOrthoViewType = 0;
    double FUCSElevation = 0.0;
    QString FUCSObjectHandle;
    QString FBaseUCSObjectHandle;
    TPoint3D FViewTarget;
    TPoint3D FViewDir;
    double FViewTwist = 0.0;
    double FViewHeight = 0.0;
    TPoint2D FViewCenter;
    double FViewlenslength = 0.0;
    double FViewFrontClip = 0.0;
    double FViewBackClip = 0.0;
    std::uint8_t FViewCircleZoom = 0;
    TPoint2D FViewSnapDist;
    TPoint2D FViewGridDist;
    double FViewSnapAngle = 0.0;
    TPoint2D FViewSnapBase;
    QString FName;
};
