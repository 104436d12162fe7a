#include "CADDimensionLines.h"

#include "CADDimStyles.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <cmath>
#include <optional>

namespace DimensionLines {

namespace {

// The quantities every layout works with, and the list of pieces it fills.
class TLayout
{
public:
    TLayout(const TCAD_DimStyle& Style, const TDimLineInput& In)
        : S(Style)
        , I(In)
        , u(In.u)
        , E1(In.E1)
        , E2(In.LineDefPoint)
        , A(Style.GetDIMASZ() * Style.GetDIMSCALE() * In.u)
        , X(Style.GetDIMDLE() * Style.GetDIMSCALE() * In.u)
        , N1(In.ArrowSpace.NoArrowSpace1)
        , N2(In.ArrowSpace.NoArrowSpace2)
        , SD1(Style.GetDIMSD1() == 1)
        , SD2(Style.GetDIMSD2() == 1)
        // A justification the layouts do not know places the text as centred.
        , Just(Style.GetDIMJUST() >= 0 && Style.GetDIMJUST() <= 4 ? Style.GetDIMJUST() : 0)
        , Start(N1 ? E1 : E1 + A)
        , End(N2 ? E2 : E2 - A)
    {}

    void Add(const TPoint3D& a, const TPoint3D& b, bool extension = false)
    {
        Pieces.push_back({a, b, extension});
    }

    // The unbroken stretch of the text on the line, around its centre T.
    void Unbroken(const TPoint3D& T)
    {
        G1 = T - (I.TextWidth / 2.0) * u;
        G2 = T + (I.TextWidth / 2.0) * u;
    }

    // Where the cutting segment crosses the text frame: the pair of edges across the line first,
    // else the pair along it; nothing when neither pair is crossed.
    struct TCrossings
    {
        std::optional<TPoint3D> X03, X10, X21, X32;
    };
    TCrossings Crossings() const
    {
        TPoint3D a = E1;
        TPoint3D b = E2;
        if (I.Fit.TextOutside) {
            // Long enough to reach the text wherever it was put.
            const TPoint3D& near = Just == 1 ? E1 : E2;
            const double L = 2.0 * (I.M + CADUtilities::Distance(near, I.TextMidPoint));
            a = E1 - L * u;
            b = E2 + L * u;
        }
        const auto cut = [&](int p, int q) -> std::optional<TPoint3D> {
            TPoint3D x;
            if (Intersections::IntersectLines3D(a, b, I.Frame[static_cast<std::size_t>(p)],
                                                I.Frame[static_cast<std::size_t>(q)], x, true, 1e-10))
                return x;
            return std::nullopt;
        };
        return {cut(0, 3), cut(1, 0), cut(2, 1), cut(3, 2)};
    }

    // The line between arrowheads standing inside, with the suppressed halves.
    void BetweenArrowheads(bool broken)
    {
        if (!SD1 && !SD2) {
            if (broken) {
                Add(Start, G1);
                Add(G2, End);
            } else {
                Add(Start, End);
            }
        } else if (!SD1) {
            Add(Start, broken ? G1 : G2);
        } else if (!SD2) {
            Add(broken ? G2 : G1, End);
        }
    }

    // The line between the ends with the arrowheads outside, broken around the text when asked;
    // kept when the style forces it or the second half is shown.
    void LineBetweenEnds(bool broken)
    {
        if (S.GetDIMTOFL() != 1 && SD2)
            return;
        if (broken) {
            Add(E1, G1);
            Add(G2, E2);
        } else {
            Add(E1, E2);
        }
    }

    // Each shown end its own piece outside: a tail beyond an arrowhead, a stub inward from a tick.
    void OutsideEnds()
    {
        if (!SD1) {
            if (N1)
                Add(E1, E1 + A);
            else
                Add(E1 - A, E1 - 2.0 * A);
        }
        if (!SD2) {
            if (N2)
                Add(E2, E2 - A);
            else
                Add(E2 + A, E2 + 2.0 * A);
        }
    }

    // Text outside with the arrowheads inside: the pieces out to the text (beyond is where the
    // second end's piece runs to when the text does not break the line), then the inner line.
    void TextOutsideArrowsInside(bool firstSide, const TPoint3D& O1, const TPoint3D& beyond)
    {
        if (!I.TextBreaksLine) {
            Add(O1, E1);
            Add(E2, beyond);
        } else if (firstSide) {
            Add(G2, E1);
        } else {
            Add(G1, E2);
        }
        BetweenArrowheads(false);
    }

    // The leader from the end on the text's side to the text.
    void LeaderToText(bool firstSide)
    {
        if (firstSide)
            Add(!N1 && !SD1 ? E1 - A : E1, I.TextBreaksLine ? G2 : G1);
        else
            Add(!N2 && !SD2 ? E2 + A : E2, I.TextBreaksLine ? G1 : G2);
    }

    // Two pieces continuing the line beyond its ends, the one on the right first.
    void EndStubs(double length)
    {
        const TPoint3D d = E2 - E1;
        // A dimension of no length has no direction of its own: the stubs run along the line.
        const TPoint3D w = CADUtilities::PointsEqual(E1, E2) ? u : CADUtilities::Normalize(d);
        if (E2.x > E1.x) {
            Add(E2, E2 + length * w);
            Add(E1, E1 - length * w);
        } else {
            Add(E1, E1 - length * w);
            Add(E2, E2 + length * w);
        }
    }

    const TCAD_DimStyle& S;
    const TDimLineInput& I;
    const TPoint3D u;
    const TPoint3D E1;
    const TPoint3D E2;
    const TPoint3D A;
    const TPoint3D X;
    const bool N1;
    const bool N2;
    const bool SD1;
    const bool SD2;
    const int Just;
    // The bases of arrowheads standing inside (S and Z).
    const TPoint3D Start;
    const TPoint3D End;
    TPoint3D G1;
    TPoint3D G2;
    std::vector<TDimLinePiece> Pieces;
};

double AlongU(const TPoint3D& p, const TPoint3D& u)
{
    return CADUtilities::DotProduct(p, u);
}

// The aligned order of a bounding pair: the one further back along u first.
void OrderAlongU(TLayout& L, const TPoint3D& first, const TPoint3D& second)
{
    if (AlongU(second, L.u) < AlongU(first, L.u)) {
        L.G1 = second;
        L.G2 = first;
    } else {
        L.G1 = first;
        L.G2 = second;
    }
}

void AlignedTextStretch(TLayout& L)
{
    const TPoint3D T = L.E2 - L.I.TextOffsets[0] * L.u;
    L.Unbroken(T);
    if (!L.I.TextBreaksLine)
        return;
    const TLayout::TCrossings x = L.Crossings();
    if (x.X03 && x.X21)
        OrderAlongU(L, *x.X03, *x.X21);
    else if (x.X10 && x.X32)
        OrderAlongU(L, *x.X10, *x.X32);
    // Neither pair crossed (a frame without height or width): the unbroken stretch stays.
}

void AlignedTextOutside(TLayout& L)
{
    const TCAD_DimStyle& s = L.S;
    const TDimLineInput& in = L.I;
    const bool firstSide = L.Just == 1;
    TPoint3D O1 = L.E1;
    TPoint3D O2 = L.E2;
    if (in.Fit.ArrowsOutside) {
        O1 = L.N1 ? L.E1 - L.X : L.E1 - L.A;
        O2 = L.N2 ? L.E2 + L.X : L.E2 + L.A;
    }
    // A framed text (negative gap) enters the room with its sign.
    const TPoint3D room = ((2.0 * s.GetDIMGAP() + s.GetDIMASZ()) * s.GetDIMSCALE() + in.TextWidth) * L.u;
    if (firstSide)
        O1 = O1 - room;
    else
        O2 = O2 + room;

    if (!in.Fit.ArrowsOutside) {
        L.TextOutsideArrowsInside(firstSide, O1, O2);
        return;
    }

    L.LineBetweenEnds(false);
    if (L.SD1 && L.SD2)
        return;
    // The far side: a tail beyond an arrowhead, a stub outward from a tick.
    if (firstSide && !L.SD2) {
        if (L.N2)
            L.Add(L.E2, L.E2 + L.A);
        else
            L.Add(L.E2 + L.A, L.E2 + 2.0 * L.A);
    } else if (!firstSide && !L.SD1) {
        if (L.N1)
            L.Add(L.E1, L.E1 - L.A);
        else
            L.Add(L.E1 - L.A, L.E1 - 2.0 * L.A);
    }
    L.LeaderToText(firstSide);
}

void AlignedTextOverExtensionLine(TLayout& L)
{
    const TCAD_DimStyle& s = L.S;
    L.Add(L.Start, L.End);
    const TPoint3D& end = L.Just == 3 ? L.E1 : L.E2;
    const TPoint3D& n = L.I.n;
    L.Add(end + s.GetDIMEXE() * n, end + (L.I.TextWidth / 2.0 + L.I.TextOffsets[1]) * n, true);
}

void AlignedTextInside(TLayout& L)
{
    const TDimLineInput& in = L.I;
    if (!in.Fit.ArrowsOutside) {
        L.BetweenArrowheads(in.TextBreaksLine);
        return;
    }
    L.LineBetweenEnds(in.TextBreaksLine);
    L.OutsideEnds();
}

} // namespace

std::vector<TDimLinePiece> Aligned(const TCAD_DimStyle& Style, const TDimLineInput& In)
{
    TLayout L(Style, In);
    AlignedTextStretch(L);
    if (L.Just == 3 || L.Just == 4)
        AlignedTextOverExtensionLine(L);
    else if (In.Fit.TextOutside)
        AlignedTextOutside(L);
    else
        AlignedTextInside(L);
    if (Style.GetDIMDLE() != 0.0)
        L.EndStubs(Style.GetDIMDLE());
    return std::move(L.Pieces);
}

namespace {

bool SameAxis(const TPoint3D& u, const TPoint3D& axis)
{
    return std::abs(u.x - axis.x) <= 1e-10 && std::abs(u.y - axis.y) <= 1e-10
           && std::abs(u.z - axis.z) <= 1e-10;
}

// The linear kind's quantities on top of the shared ones.
struct TLinear
{
    TLinear(TLayout& L)
        : L(L)
        , uX(SameAxis(L.u, {1, 0, 0}))
        , uY(SameAxis(L.u, {0, 1, 0}))
        , Reversed((uX && L.I.P2.x > L.I.P3.x) || (uY && L.I.P2.y > L.I.P3.y))
        , Tad(L.S.GetDIMTAD())
        , Move(L.S.GetDIMTMOVE())
    {}
    TLayout& L;
    const bool uX;
    const bool uY;
    const bool Reversed;
    const int Tad;
    const int Move;
};

double Distance(const TPoint3D& a, const TPoint3D& b)
{
    return CADUtilities::Distance(a, b);
}

void LinearTextStretch(TLinear& K)
{
    TLayout& L = K.L;
    const TDimLineInput& in = L.I;
    const TPoint3D& ldp = in.LineDefPoint;
    const bool aboveBoth = ldp.y > in.P2.y && ldp.y > in.P3.y;
    const bool belowBoth = ldp.y < in.P2.y && ldp.y < in.P3.y;
    TPoint3D T = ldp - in.TextOffsets[0] * L.u;
    if (in.P2.x > in.P3.x && (aboveBoth || (belowBoth && (K.Tad == 1 || K.Tad == 2))))
        T = ldp + in.TextOffsets[0] * L.u;
    if (in.Fit.TextOutside && ((K.uX && in.P2.x > in.P3.x) || K.uY) && (ldp.x < L.E1.x || ldp.y < L.E1.y))
        T = L.E1 - in.TextOffsets[0] * L.u;
    L.Unbroken(T);
    if (!in.TextBreaksLine)
        return;
    const TLayout::TCrossings x = L.Crossings();
    const auto byDistance = [&](const TPoint3D& first, const TPoint3D& second) {
        if (Distance(second, L.E1) < Distance(first, L.E1)) {
            L.G1 = second;
            L.G2 = first;
        } else {
            L.G1 = first;
            L.G2 = second;
        }
    };
    if (x.X03 && x.X21) {
        if (L.Just != 1 || !in.Fit.TextOutside) {
            byDistance(*x.X03, *x.X21);
        } else if (K.Move != 2 && (in.TextMidPoint.y < ldp.y || in.TextMidPoint.y < L.E1.y)) {
            L.G1 = *x.X21;
            L.G2 = *x.X03;
        } else {
            L.G1 = *x.X03;
            L.G2 = *x.X21;
        }
    } else if (x.X10 && x.X32) {
        if (L.Just == 1 && in.Fit.TextOutside) {
            L.G1 = *x.X10;
            L.G2 = *x.X32;
        } else {
            byDistance(*x.X10, *x.X32);
        }
    }
    // Neither pair crossed: the unbroken stretch stays, as for the aligned kind.
}

void LinearTextOutside(TLinear& K)
{
    TLayout& L = K.L;
    const TCAD_DimStyle& s = L.S;
    const TDimLineInput& in = L.I;
    const bool firstSide = L.Just == 1;
    TPoint3D O1 = L.E1;
    TPoint3D O2 = L.E2;
    if (in.Fit.ArrowsOutside) {
        O1 = L.N1 ? L.E1 - L.X : L.E1 - L.A;
        O2 = L.N2 ? L.E2 + L.X : L.E2;
    }
    if (K.Move != 0) {
        // Moved text gets no leader: the pieces shrink onto the dimension line.
        O1 = L.E1;
        O2 = L.E2;
        L.G1 = L.E2;
        L.G2 = L.E1;
    } else {
        const double gapFactor = firstSide && (K.Tad == 1 || K.Tad == 2) ? 6.5 : 2.0;
        const TPoint3D room =
            ((gapFactor * s.GetDIMGAP() + s.GetDIMASZ()) * s.GetDIMSCALE() + in.TextWidth) * L.u;
        if (firstSide)
            O1 = O1 - room;
        else
            O2 = O2 + room;
    }

    if (!in.Fit.ArrowsOutside) {
        // The linear kind's second piece runs to the text's far edge.
        L.TextOutsideArrowsInside(firstSide, O1, L.G2);
        return;
    }

    L.LineBetweenEnds(false);
    if (L.SD1 && L.SD2)
        return;
    if (!L.N1 && !L.N2 && !L.SD1 && !L.SD2) {
        // One piece across the dimension to an arrow length beyond the text's room.
        if (firstSide)
            L.Add(O2, O1 - L.A);
        else
            L.Add(O1, O2 + L.A);
    } else if (firstSide && !L.SD2) {
        if (L.N2)
            L.Add(L.E2, L.E2 + L.A);
        else
            L.Add(O2, O2 + L.A);
    } else if (!firstSide && !L.SD1) {
        if (L.N1)
            L.Add(L.E1, L.E1 - L.A);
        else
            L.Add(O1, O1 - L.A);
    }
    L.LeaderToText(firstSide);
}

void LinearTextOverExtensionLine(TLinear& K)
{
    TLayout& L = K.L;
    const TCAD_DimStyle& s = L.S;
    const TDimLineInput& in = L.I;
    if (!L.N1 && !L.N2) {
        if (K.Reversed)
            L.Add(L.E1 - L.A, L.E2 + L.A);
        else
            L.Add(L.E1 + L.A, L.E2 - L.A);
        // The rebuild passed the fit inverted for reversed points: invert it back.
        const bool outside = K.Reversed ? !in.Fit.ArrowsOutside : in.Fit.ArrowsOutside;
        if (K.Tad >= 0 && K.Tad <= 2 && outside)
            L.Add(L.E1 - 2.0 * L.A, L.E2 + 2.0 * L.A);
    } else {
        L.Add(L.Start, L.End);
    }
    const TPoint3D& n = in.n;
    const double exe = s.GetDIMEXE();
    const double reach = in.TextWidth / 2.0 + in.TextOffsets[1];
    if (L.Just == 3) {
        if (K.Tad == 0)
            L.Add(L.E1 + exe * n, L.E1, true);
        else
            L.Add(L.E1 + exe * n, L.E1 + reach * n, true);
    } else if (K.Reversed && K.Tad != 1 && K.Tad != 2) {
        L.Add(L.E2 - exe * n, L.E2 - reach * n, true);
    } else if (K.Tad == 0) {
        L.Add(L.E2 + exe * n, L.E2, true);
    } else {
        L.Add(L.E2 + exe * n, L.E2 + reach * n, true);
    }
}

void LinearTextInside(TLinear& K)
{
    TLayout& L = K.L;
    const TDimLineInput& in = L.I;
    if (!in.Fit.ArrowsOutside) {
        L.BetweenArrowheads(in.TextBreaksLine);
        return;
    }
    L.LineBetweenEnds(in.TextBreaksLine);
    if (L.N1 && L.N2) {
        // Ticks: the line runs one arrow length beyond both.
        if (!L.SD1)
            L.Add(L.E1, L.E2 + L.A);
        if (!L.SD2)
            L.Add(L.E2, L.E1 - L.A);
        return;
    }
    if (!L.N1 && !L.N2 && K.Reversed) {
        if (!L.SD1)
            L.Add(L.E1 - L.A, L.G1);
        if (!L.SD2)
            L.Add(L.G2, L.E2 + L.A);
        return;
    }
    // Equal arrowheads in order, or one tick beside one arrowhead: each end its own piece.
    L.OutsideEnds();
}

} // namespace

std::vector<TDimLinePiece> Linear(const TCAD_DimStyle& Style, const TDimLineInput& In)
{
    TLayout L(Style, In);
    TLinear K(L);
    LinearTextStretch(K);
    if (L.Just == 3 || L.Just == 4)
        LinearTextOverExtensionLine(K);
    else if (In.Fit.TextOutside)
        LinearTextOutside(K);
    else
        LinearTextInside(K);
    if (Style.GetDIMDLE() != 0.0)
        L.EndStubs(Style.GetDIMEXO() * Style.GetDIMSCALE());
    return std::move(L.Pieces);
}

} // namespace DimensionLines
