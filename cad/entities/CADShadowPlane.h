#pragma once

// A plane that, after drawing itself, draws the flat shadows that chosen objects cast onto it from
// one light: the casters are drawn once more, squashed onto the plane by the planar projection
// from the light, in the shadow colour, limited to the plane by the stencil buffer and a scissor
// rectangle. Light and caster are references that see their objects freed: a frame never draws
// through a freed one, and the stored form keeps the values only.

#include "CADPlane.h"
#include "CADWeakRef.h"

class TLight_;
class TUniversalCADObject;

enum TShadowPlaneOption : std::uint8_t
{
    spoUseStencil,
    spoScissor,
    spoTransparent,
    spoIgnoreZ,
};
using TShadowPlaneOptions = TSmallSet<TShadowPlaneOption>;

class TShadowPlane_ : public TPlane_
{
public:
    TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                  double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                  std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                  const QString& Entityhandle);

    // What casts the shadow; nil draws the whole drawing (and nil once it has been freed).
    TUniversalCADObject* GetShadowingObject() const { return FShadowingObject.get(); }
    void SetShadowingObject(TUniversalCADObject* Value);
    // No shadow without a light (nor once it has been freed).
    TLight_* GetShadowedLight() const { return FShadowedLight.get(); }
    void SetShadowedLight(TLight_* Value);
    const TVector4f& GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(const TVector4f& Value) { FShadowColor = Value; }
    TShadowPlaneOptions GetShadowOptions() const { return FShadowOptions; }
    void SetShadowOptions(TShadowPlaneOptions Value);
    TNotifyEvent OnBeginRenderingShadows;
    TNotifyEvent OnEndRenderingShadows;

    // The projection onto the plane from a light at (x, y, z, w) (w 0 for a light at infinity), as a
    // row-vector matrix: p × M lies in the plane.
    static TMatrix4d ShadowMatrix(const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal,
                                  const std::array<double, 4>& Light);
    // Whether an eye at that point (in the plane's coordinates) sees the plane's front.
    bool SeenFromFront(const TPoint3D& Eye) const;

    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    void RenderSelfAndShadows(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    void DrawPlane(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    // ModelView is the plane's matrix as drawing starts, Inverse its inverse.
    void DrawShadows(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates, TLight_& Light,
                     const TMatrix4d& ModelView, const TMatrix4d& Inverse);
    void DrawCasters(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    void SetScissor(TRenderContextInfo& rci);

    TWeakRef<TUniversalCADObject> FShadowingObject;
    TWeakRef<TLight_> FShadowedLight;
    TVector4f FShadowColor{0.8f, 0.8f, 0.8f, 0.3f};
    TShadowPlaneOptions FShadowOptions{spoUseStencil, spoScissor};
    // Set while the plane draws: a plane among its own casters casts nothing onto itself.
    bool FRendering = false;
};
