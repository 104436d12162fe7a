#pragma once

// The aligned dimension: measures the true distance between P2 and P3 and draws its dimension line
// parallel to them, through LineDefPoint.

#include "CADDimension.h"

class TDimensionAligned_ : public TDimension_
{
public:
    TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                       std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                       std::uint8_t EntityKind_, const QString& Entityhandle);

    // The angle of the dimension line against the x axis, degrees 0 ... 360.
    double GetDimLineAngle() const;

    void BuildDimensionBlock() override;
    double ActualMeasurement() const override;
    TPoint3D GetDimLineDirection() const override;
    TPoint3D FirstLineEnd() const override;
    // Reversed when it would read from right to left.
    TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
    TDimFit CalcFit(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                    double Space) const override;
    double GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                              const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const override;
    double GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                               const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const override;
    std::vector<TDimLinePiece> DimensionLinePieces(const TCAD_DimStyle& Style,
                                                   const TDimLineInput& In) const override;
};
