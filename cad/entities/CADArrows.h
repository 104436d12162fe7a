/*
 * Declares two arrow entities whose shape is kept as a few plain numbers: radii, lengths and a
 * segment count, plus two angles for the bent one. The bent arrow can be edited after
 * construction; its setters for angles, radii and tip length share one private helper, and it also
 * holds a node list derived for its centre line. The straight arrow has no public setters and
 * keeps extra subdivision counts for its surfaces. Both replace the inherited drawing, extents,
 * picking, copying and XML methods, so a new shape value usually has to be considered in each of
 * these.
 */
#pragma once

// The solid arrows: a tube bent along a circular arc with a cone at its end, and a straight
// cylinder with a cone on top. Both are picked by their faceted surfaces and offer no snap point.

#include "CADCircle.h"

class TRoundArrow_ : public TPoint_
{
public:
    // The six shape values are adjacent doubles, so swapped arguments still compile. The order is
    // start angle, end angle, arc radius, shaft radius, tip radius, tip length, which differs from
    // the order of the fields.
    TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int32_t ASegments,
                 double AStartAngle, double AEndAngle, double ARadius, double ARadiusSchaft,
                 double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_, std::int16_t ColIndex,
                 std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                 std::uint8_t EntityKind_, const QString& Entityhandle);

    // Degrees.
    double GetSchaftStartAngle() const { return FStartAngle; }
    // Takes degrees like the getter: a quarter turn is 90, not 1.5708. The field goes to Store by
    // reference, so one routine serves all the double setters.
    void SetSchaftStartAngle(double Value) { Store(FStartAngle, Value); }
    double GetSchaftEndAngle() const { return FEndAngle; }
    void SetSchaftEndAngle(double Value) { Store(FEndAngle, Value); }
    double GetRadius() const { return FRadius; }
    void SetRadius(double Value) { Store(FRadius, Value); }
    double GetRadiusSchaft() const { return FRadiusSchaft; }
    void SetRadiusSchaft(double Value) { Store(FRadiusSchaft, Value); }
    double GetRadiusSpitze() const { return FRadiusSpitze; }
    void SetRadiusSpitze(double Value) { Store(FRadiusSpitze, Value); }
    double GetLengthSpitze() const { return FLengthSpitze; }
    void SetLengthSpitze(double Value) { Store(FLengthSpitze, Value); }
    std::int32_t GetSegments() const { return FSegments; }
    // Has its own body because Store binds to a double, and an int32 field cannot be passed to it.
    void SetSegments(std::int32_t Value);
    // The centre line of the shaft; empty (nothing drawn) with fewer than two nodes.
    const TPointList& Nodes() const { return FNodes; }

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // Without this override the snapping of TPoint_ would apply to the arrow.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    // Field must be one of this object's own double members, since it is written through the
    // reference.
    void Store(double& Field, double Value);
    void CalcNodes();

    // Members are initialised in this declaration order, whatever the order of an initialiser
    // list: the tip length comes before the end angle.
    double FStartAngle;
    double FLengthSpitze;
    double FEndAngle;
    double FRadius;
    double FRadiusSchaft;
    double FRadiusSpitze;
    std::int32_t FSegments;
    // Derived from the shape values and not set from outside; Nodes() hands out a reference to
    // this live list, not a copy.
    TPointList FNodes;
};

class TArrow_ : public TQuadricPoint_
{
public:
    // Here the order is shaft length, shaft radius, tip radius, tip length, while the fields below
    // group both lengths before both radii. All four are doubles, so a mix-up compiles silently.
    TArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int32_t ASegments,
            double ALengthSchaft, double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze,
            const TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
            TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    double GetLengthSchaft() const { return FLengthSchaft; }
    double GetLengthSpitze() const { return FLengthSpitze; }
    double GetRadiusSchaft() const { return FRadiusSchaft; }
    double GetRadiusSpitze() const { return FRadiusSpitze; }
    std::int32_t GetSegments() const { return FSegments; }

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    // Only the straight arrow overrides moving; the bent one uses what it inherits.
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    // Every part of the arrow against the rectangle: all inside, or any touching.
    bool TestParts(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI, bool inside);

    double FLengthSchaft;
    double FLengthSpitze;
    double FRadiusSchaft;
    double FRadiusSpitze;
    std::int32_t FSegments;
    // FStacks and FLoops have neither a constructor parameter nor an accessor, so unlike FSegments
    // they can be reached only from inside the class.
    std::int32_t FStacks;
    std::int32_t FLoops;
};
