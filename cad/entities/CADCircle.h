#pragma once

// The entities drawn with GLU quadrics, and the circle: flat a ring or a disc, with a thickness a
// cylinder, cone or tube. A circle keeps its outline as two rings of points (bottom at z 0, top at
// z Thickness) in its own plane around the origin, which the hit tests and textured walls use.

#include "CADGeometryCapture.h"
#include "CADPoint.h"
#include "CADPointLists.h"

#include <memory>
#include <vector>

struct GLUquadric;

struct TQuadricDeleter
{
    void operator()(GLUquadric* q) const;
};
// A GLU quadric freed with its owner.
using TQuadricPtr = std::unique_ptr<GLUquadric, TQuadricDeleter>;

enum TNormalSmoothing : std::uint8_t
{
    nsFlat,
    nsSmooth,
    nsNone,
};

enum TNormalDirection : std::uint8_t
{
    ndInside,
    ndOutside,
};

class TQuadricPoint_ : public TPoint_
{
public:
    TQuadricPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const QString& Entityhandle);

    TNormalSmoothing GetNormals() const { return FNormals; }
    void SetNormals(TNormalSmoothing Value);
    TNormalDirection GetNormalDirection() const { return FNormalDirection; }
    void SetNormalDirection(TNormalDirection Value);

    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void SetupQuadric(GLUquadric* quadric, bool Texture) const;
    void ApplyOrientation(GLUquadric* quadric) const;
    void ApplyReversedOrientation(GLUquadric* quadric) const;
    // The settings of SetupQuadric, the orientation reversed where Reversed, for CADDraw's quadrics.
    CADDraw::TQuadricStyle QuadricStyle(bool Texture, bool Reversed) const;

private:
    TNormalSmoothing FNormals = nsSmooth;
    TNormalDirection FNormalDirection = ndOutside;
};

// One drawing step of a circle's body, as BuildList issues it.
struct TQuadricPart
{
    enum TKind : std::uint8_t
    {
        // A line strip through Bottom.
        qpStrip,
        // gluDisk with inner Radius1 and outer Radius2.
        qpDisk,
        // gluCylinder from base Radius1 to top Radius2 over Height.
        qpCylinder,
        // Two-sided quads between the rings Bottom and Top.
        qpWall,
    };
    TKind Kind = qpStrip;
    // Translation along z before the quadric.
    double Z = 0.0;
    double Radius1 = 0.0;
    double Radius2 = 0.0;
    double Height = 0.0;
    int Stacks = 1;
    // The quadric's orientation reversed.
    bool Reversed = false;
    // Texture coordinates generated (flat textured discs).
    bool Textured = false;
    // Caps of a textured body are turned by −90° about z, its outer wall points by +90°.
    bool Turned = false;
    TPointList Bottom;
    TPointList Top;
};

class TCircle_ : public TQuadricPoint_
{
public:
    // ZVFlag bits the circle reads.
    static constexpr std::int32_t FlagFilled = 1;
    static constexpr std::int32_t FlagTube = 2;

    TCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
             const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
             const QString& Entityhandle);

    double GetRadius() const { return FRadius; }
    void SetRadius(double Value);
    double GetTopRadius() const { return FTopRadius; }
    void SetTopRadius(double Value);
    std::uint8_t GetSegments() const { return FSegments; }
    void SetSegments(std::uint8_t Value);
    std::int32_t GetLoops() const { return FLoops; }
    void SetLoops(std::int32_t Value);
    // The bottom ring at z 0 and the top ring at z Thickness (empty without a thickness).
    const TPointList& VirtualPoints() const { return FVirtualPoints ? *FVirtualPoints : NoPoints(); }
    const TPointList& TopPoints() const { return FTopPoints ? *FTopPoints : NoPoints(); }

    void NotifyChange(TObject* Sender) override;
    int GetPolygonMode() const override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    bool StaticGeometry() const override { return true; }
    // Centres (bit 4), quadrants (16) and, with a last picked point, the perpendicular point (128).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;
    // Fills both rings.
    virtual void CalcVirtualPoints();
    virtual bool IsClosed() const;

    // The steps BuildList draws, in order.
    std::vector<TQuadricPart> BodyParts() const;

protected:
    // The rings to fill, the entity's own: a shared one is copied first.
    TPointList& BottomRing() { return OwnRing(FVirtualPoints); }
    TPointList& TopRing() { return OwnRing(FTopPoints); }
    // The projected ring, closed once more for a closed outline.
    std::vector<QPoint> ScreenRing(const TPointList& Ring, const TFangContextInfo& FCI);
    // Offers the point (own plane) as a snap of the bit; true when it became the best.
    bool Offer(const TPoint3D& Local, const Matrix& W, const QPoint& P, const TFangContextInfo& FCI,
               TFangResult& Fangresult, std::int32_t Bit);
    // The pick square touches the outline, or the pointer lies inside; adds the entity to EList.
    bool EnterCandidates(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult);
    // Inside one of the projected wall quads between the rings (Closing adds last–first).
    bool InsideWalls(const QPoint& P, const TFangContextInfo& FCI, bool Closing);
    // The crossings with one other entity in world coordinates; false for a class not met.
    virtual bool Crossings(const TCAD_Entity& Other, TPoint3DList& List) const;
    // The polygon of the projected ring contains P.
    bool InsideRing(const TPointList& Ring, const QPoint& P, const TFangContextInfo& FCI);

private:
    // The stack count of bodies: at least one, also for radius 0.
    int BodyStacks() const;
    void BodyWallAndCaps(std::vector<TQuadricPart>& parts, bool Textured) const;
    void TubeParts(std::vector<TQuadricPart>& parts, bool Textured) const;

    double FRadius;
    double FTopRadius;
    std::uint8_t FSegments = 32;
    std::int32_t FLoops = 32;
    // The rings; none stands for an empty one. A circle shares its rings with the circles of equal
    // segments, height and radius made shortly before (a view draws thousands of equal bolts), so a
    // ring held by more than one is never changed in place.
    std::shared_ptr<TPointList> FVirtualPoints;
    std::shared_ptr<TPointList> FTopPoints;

    static const TPointList& NoPoints();
    static TPointList& OwnRing(std::shared_ptr<TPointList>& Ring);
};
