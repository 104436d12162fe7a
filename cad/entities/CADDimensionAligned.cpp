/*
 * Computes the measured value, the directions and the text position of a dimension whose line runs
 * parallel to P2-P3, and rebuilds its drawing block from them. BuildDimensionBlock drives the
 * rest: it formats and measures the text, gets the fit, turns fit and style into two offsets,
 * along and across the line, and places text and frame from LineDefPoint. One flag passed by
 * reference through these steps collects whether the text breaks the line, so the block's contents
 * are added last.
 */
#include "CADDimensionAligned.h"

#include "CADDimStyles.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "CADUtilities.h"

#include <cmath>

namespace {
// The gap the text keeps from a line it stands over: a framed text (negative gap) keeps twice it.
double OverLineGap(double p)
{
    return p > 0.0 ? p : 2.0 * std::abs(p);
}

bool ReadsBackwards(double angleDeg)
{
    return angleDeg >= 90.0 && angleDeg <= 270.0;
}
} // namespace

TDimensionAligned_::TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                       std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                       const QString& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                  Entityhandle)
{}

double TDimensionAligned_::ActualMeasurement() const
{
    return CADUtilities::Distance(GetP2(), GetP3());
}

TPoint3D TDimensionAligned_::GetDimLineDirection() const
{
    // Coincident points have no direction to normalize, so the x axis stands in.
    if (SamePoint(GetP2(), GetP3()))
        return AxisX3D;
    return CADUtilities::Normalize(GetP3() - GetP2());
}

double TDimensionAligned_::GetDimLineAngle() const
{
    return CADUtilities::VectorAngleXY(GetDimLineDirection());
}

TPoint3D TDimensionAligned_::FirstLineEnd() const
{
    // Shifts P2 by the way from P3 to LineDefPoint: P2 (0, 0), P3 (10, 0) and LineDefPoint (10, 5)
    // give (0, 5).
    return GetP2() + (GetLineDefPoint() - GetP3());
}

TPoint3D TDimensionAligned_::GetTextDirection(const TCAD_DimStyle& Style) const
{
    // Zero means the text has no angle of its own; any other angle is in radians and is used
    // without the turn below.
    if (GetTextAngle() != 0.0)
        return {std::cos(GetTextAngle()), std::sin(GetTextAngle()), 0.0};
    const int just = Style.GetDIMJUST();
    const TPoint3D d = just == 3 || just == 4 ? GetExtLineDirection() : GetDimLineDirection();
    return ReadsBackwards(CADUtilities::VectorAngleXY(d)) ? -d : d;
}

TDimFit TDimensionAligned_::CalcFit(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                                    double Space) const
{
    return FitTable(Style, TextBreaksLine, TextWidth, Space, false);
}

// Counts from LineDefPoint back towards P2, so 0 is P3's end of the line and M is P2's. Needs the
// fit first, since text outside follows other formulas.
double TDimensionAligned_::GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& TextBreaksLine, double W,
                                              const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const
{
    const double M = ActualMeasurement();
    const double a = Style.GetDIMASZ();
    const double p = Style.GetDIMGAP();
    const double k = Style.GetDIMSCALE();
    const bool N1 = ArrowSpace.NoArrowSpace1;
    const bool N2 = ArrowSpace.NoArrowSpace2;
    const double overLine = (OverLineGap(p) + Style.GetDIMTXT() / 2.0) * k;
    const int just = Style.GetDIMJUST();
    if (just == 3 || just == 4) {
        if (GetTextAngle() != 0.0) {
            TextBreaksLine = true;
            return 0.0;
        }
        return just == 3 ? M + overLine : overLine;
    }
    // With M 10, W 4, gap 1, arrowhead 2, scale 1 and arrowheads inside, the text stands 3 beyond:
    // DIMJUST 1 gives 15, DIMJUST 0 or 2 gives -5.
    if (Fit.TextOutside) {
        // How far the text stands beyond the arrowheads.
        double beyond = std::abs(p + a) * k;
        if (Fit.ArrowsOutside)
            beyond = N1 && N2 ? std::abs(p) * k : std::abs(p + 2.0 * a) * k;
        if (just == 1)
            return M + W / 2.0 + beyond;
        if (just == 0 || just == 2)
            return -(W / 2.0 + beyond);
        return 0.0;
    }
    const double G = 2.0 * std::abs(p) * k;
    // Crowded text goes to the middle in cases 1 and 2. Equality still fits: W 4, Space 4 and G 2
    // fill an M of 10 exactly.
    const bool crowded = W + ArrowSpace.Space + G > M;
    switch (just) {
    case 0: {
        double along = CADUtilities::Distance(GetP2(), GetP3()) / 2.0;
        // Half an arrowhead towards the end that has none.
        if (N1 != N2)
            along += N1 ? a * k / 2.0 : -a * k / 2.0;
        return along;
    }
    case 1: return crowded ? M / 2.0 : M - (W / 2.0 + (std::abs(p) + a) * k);
    case 2: return crowded ? M / 2.0 : (a + std::abs(p)) * k + W / 2.0;
    default: return 0.0;
    }
}

double TDimensionAligned_::GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                                               const TDimArrowSpace& /*ArrowSpace*/,
                                               const TDimFit& /*Fit*/) const
{
    const int just = Style.GetDIMJUST();
    if (just == 3 || just == 4)
        return 0.0;
    double across = 0.0;
    if (Style.GetDIMTAD() == 1) {
        across = (OverLineGap(Style.GetDIMGAP()) + Style.GetDIMTXT() / 2.0) * Style.GetDIMSCALE();
        if (ReadsBackwards(GetDimLineAngle()))
            across = -across;
    } else {
        across = Style.GetDIMTVP() * Style.GetDIMTXT() * Style.GetDIMSCALE();
        // Text whose centre is less than 0.7 of its height away stands on or close to the line, so
        // the line is broken for it.
        if (std::abs(Style.GetDIMTVP()) < 0.7)
            TextBreaksLine = true;
    }
    if (GetTextAngle() != 0.0) {
        TextBreaksLine = true;
        return 0.0;
    }
    return across;
}

std::vector<TDimLinePiece> TDimensionAligned_::DimensionLinePieces(const TCAD_DimStyle& Style,
                                                                   const TDimLineInput& In) const
{
    return DimensionLines::Aligned(Style, In);
}

void TDimensionAligned_::BuildDimensionBlock()
{
    Rebuild([this] {
        ClearBlock();
        const TCAD_DimStyle* style = GetDimStyle();
        if (!style)
            return;
        const TCAD_DimStyle& s = *style;
        bool breaks = false;
        TMText_* text = AddDimensionText(FormatMeasurement(s, ActualMeasurement()), GetTextDirection(s), s);
        double W = GetTextWidth(*text);
        BuildTextFrame(s, W);
        // Turned text takes up another length of the line: the frame's length without its two
        // gaps, so the frame must be built first.
        if (GetTextAngle() != 0.0)
            W = GetTextFrameLength() - 2.0 * std::abs(s.GetDIMGAP() * s.GetDIMSCALE());
        const TDimArrowSpace arrows = GetArrowSpace(s);
        const TDimFit fit = CalcFit(s, breaks, W, arrows.Space);
        const TDimTextOffsets offsets = GetTextOffsets(s, breaks, W, arrows, fit);
        // A positive offset across always points to the side of increasing y.
        const TPoint3D n = GetExtLineDirection();
        const TPoint3D across = offsets[1] * (n.y > 0.0 ? n : -n);
        // The offset is subtracted because the direction runs from P2 to P3: LineDefPoint (10, 5),
        // direction (1, 0) and offsets 5 and 3 put the text at (5, 8).
        const TPoint3D T = GetLineDefPoint() - offsets[0] * GetDimLineDirection() + across;
        SetTextMidPointField(CADUtilities::OcsToWcs(GetExtrusion(), T));
        text->SetP1(T);
        text->ForceRebuildExtents();
        MoveTextFrame(T);
        AddBlockContents(s, offsets, W, breaks, arrows, fit);
    });
}
