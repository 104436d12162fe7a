#pragma once

// The linear dimension: measures only the horizontal or only the vertical distance between P2 and
// P3 and draws an axis-parallel dimension line, horizontal when LineDefPoint lies above or below
// both points, else vertical. Its text may be split into two lines at "\X", is turned by the
// style's text rules and may stay at a position the user gave.

#include "CADDimension.h"

class TDimensionLinear_ : public TDimension_
{
public:
    TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                      std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                      std::uint8_t EntityKind_, const QString& Entityhandle);

    // Stored and copied; no operation reads it, the dimension stays axis-parallel.
    double GetAngleLines() const { return FAngleLines; }
    void SetAngleLines(double Value) { FAngleLines = Value; }

    // LineDefPoint more than 1e-8 above or below both measured points.
    bool IsHorizontal() const;
    // The points lie against the direction of the dimension line.
    bool IsReversed() const;
    // The angle of the dimension line, radians.
    double GetDimLineAngle() const;

    void Assign(const TPersistent& Source) override;
    // Adds AngleLines, whose presence tells a stored linear dimension from an aligned one.
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void BuildDimensionBlock() override;
    double ActualMeasurement() const override;
    TPoint3D GetDimLineDirection() const override;
    TPoint3D FirstLineEnd() const override;
    TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
    TDimFit CalcFit(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                    double Space) const override;
    double GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                              const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const override;
    double GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                               const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const override;
    std::vector<TDimLinePiece> DimensionLinePieces(const TCAD_DimStyle& Style,
                                                   const TDimLineInput& In) const override;

protected:
    // Flat arrow blocks.
    double ArrowInsertZScale(double /*s*/) const override { return 0.0; }

private:
    bool AxisX() const;
    bool AxisY() const;
    bool LeftOfBoth() const;
    bool RightOfBoth() const;
    bool BelowBoth() const;
    bool AboveBoth() const;
    // The text offset of moved text across the line.
    double MovedAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine, double Space,
                       bool WithLastRule) const;
    // The block's texts anew: one, or two when split at "\X".
    std::vector<TMText_*> MakeTexts(const TCAD_DimStyle& Style, const QString& Text,
                                    const TPoint3D& Direction, bool Split);

    double FAngleLines = 0.0;
};
