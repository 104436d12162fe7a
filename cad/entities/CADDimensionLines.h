#pragma once

// The pieces of a dimension line: where it runs between and beyond the arrowheads, where the text
// cuts it, the leader to text moved outside, tails, tick stubs and end stubs. Pure geometry over
// what the rebuild decided before, so the layout is testable without a font or a document.

#include "CADDimensionTypes.h"

#include <vector>

class TCAD_DimStyle;

struct TDimLinePiece
{
    TPoint3D A;
    TPoint3D B;
    // The lengthened extension line under text over an extension line (extension-line colour);
    // every other piece takes the dimension-line colour.
    bool ExtensionLine = false;
};

// What the layout reads of the dimension, all in its object coordinates.
struct TDimLineInput
{
    // Unit direction of the dimension line and of the extension lines.
    TPoint3D u;
    TPoint3D n;
    // The measured length.
    double M = 0.0;
    TPoint3D P2;
    TPoint3D P3;
    // The second end of the dimension line (E2).
    TPoint3D LineDefPoint;
    // The first end of the dimension line (E1), on the extension line of P2.
    TPoint3D E1;
    TPoint3D TextMidPoint;
    // The text frame F0 .. F3, placed at the text.
    std::array<TPoint3D, 4> Frame{};
    TDimTextOffsets TextOffsets{};
    double TextWidth = 0.0;
    bool TextBreaksLine = false;
    TDimArrowSpace ArrowSpace;
    TDimFit Fit;
};

namespace DimensionLines {

// The aligned dimension's layout, the reference form.
std::vector<TDimLinePiece> Aligned(const TCAD_DimStyle& Style, const TDimLineInput& In);
// The linear dimension's layout: axis-parallel, possibly reversed points, text movement.
std::vector<TDimLinePiece> Linear(const TCAD_DimStyle& Style, const TDimLineInput& In);

} // namespace DimensionLines
