#pragma once

// The point entity and the base of every entity anchored at one point and turned by an angle
// (texts, attributes, block references). Points are drawn in the header's point display mode and
// size.

#include "CADEntity.h"

#include <array>

class TPoint_ : public TCAD_Entity
{
public:
    TPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
            const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
            TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const TPoint3D& GetP1() const { return Fp1; }
    // Ignores a change of at most 1e-10 in every coordinate.
    void SetP1(const TPoint3D& Value);
    double GetAngle() const { return FAngle; }
    virtual void SetAngle(double Value);

    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void CalcExtents() override;
    void Update_OCS_WCS_matrix() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;

    // The point display mode and size this point is drawn with: the header's, or a single pixel
    // inside a dash pattern and mode 0 inside a dimension.
    void DrawingMode(int& Mode, double& Size) const;
    // The four hit points of the mark, in the local frame before the rotation; nothing when the
    // mark can never be inside a rectangle.
    static std::optional<std::array<TPoint3D, 4>> MarkHitPoints(int Mode, double Size);
    // The line segments of the mark and frame of a mode, unit size.
    static std::vector<std::array<TPoint3D, 2>> MarkSegments(int Mode);

protected:
    // Store without comparison or notification.
    void SetP1Field(const TPoint3D& Value) { Fp1 = Value; }
    void SetAngleField(double Value) { FAngle = Value; }
    // The screen position of the local origin under the entity's and the context's transform.
    QPoint ScreenPosition(const TFangContextInfo& FCI);
    // The world position of the local origin, inside a block through the reference being tested.
    TPoint3D WorldPosition();
    // The snap square of a context around P, and whether the entity touches it; adds the entity to
    // EList when it does.
    bool EnterSnapSquare(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult);

private:
    TPoint3D Fp1;
    double FAngle = 0.0;
};
