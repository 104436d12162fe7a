/*
 * Lays out a dimension that measures along x or along y. LineDefPoint decides the axis, and the
 * later choices follow from that axis, from the order of P2 and P3 and from the side on which
 * LineDefPoint lies. BuildDimensionBlock drives the work: it makes and turns the text first, since
 * the fit needs its extent, then gets the fit, then the two text offsets, and at last places texts
 * and frame and adds the rest. The offsets have a meaning only together with the end of the line
 * chosen there as reference, so the two must be changed together.
 */
#include "CADDimensionLinear.h"

#include "CADDimStyles.h"
#include "CADEntityList.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"

#include <cmath>

namespace {
constexpr double AxisTolerance = 1e-10;
// In drawing units: a LineDefPoint this close to the level of a measured point counts as neither
// above nor below it.
constexpr double SideTolerance = 1e-8;

// Compares component by component, so opposite directions differ: (-1, 0, 0) is not the x axis.
bool SameDirection(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= AxisTolerance && std::abs(a.y - b.y) <= AxisTolerance
           && std::abs(a.z - b.z) <= AxisTolerance;
}

// A quarter turn counterclockwise about z: (1, 0, 0) becomes (0, 1, 0). TurnRight undoes it.
TPoint3D TurnLeft(const TPoint3D& d)
{
    return {-d.y, d.x, d.z};
}

TPoint3D TurnRight(const TPoint3D& d)
{
    return {d.y, -d.x, d.z};
}
} // namespace

TDimensionLinear_::TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                     const QString& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                  Entityhandle)
{}

void TDimensionLinear_::Assign(const TPersistent& Source)
{
    // FAngleLines exists only in linear dimensions; from any other source this object keeps its
    // own value and takes what the base copies.
    if (const auto* source = dynamic_cast<const TDimensionLinear_*>(&Source))
        FAngleLines = source->FAngleLines;
    TDimension_::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool TDimensionLinear_::IsHorizontal() const
{
    // With P2 at y 0 and P3 at y 4, a LineDefPoint at y 5 gives a horizontal line, one at y 3 or
    // exactly 4 a vertical one.
    const double y = GetLineDefPoint().y;
    const TPoint3D& p2 = GetP2();
    const TPoint3D& p3 = GetP3();
    return (y < p2.y - SideTolerance && y < p3.y - SideTolerance)
           || (y > p2.y + SideTolerance && y > p3.y + SideTolerance);
}

TPoint3D TDimensionLinear_::GetDimLineDirection() const
{
    // Gives the positive axis whatever the order of the points, which is why IsReversed exists.
    // Coincident points give x even when IsHorizontal is false, so AxisX and IsHorizontal can
    // differ.
    return SamePoint(GetP2(), GetP3()) || IsHorizontal() ? AxisX3D : AxisY3D;
}

bool TDimensionLinear_::AxisX() const
{
    return SameDirection(GetDimLineDirection(), AxisX3D);
}

bool TDimensionLinear_::AxisY() const
{
    return SameDirection(GetDimLineDirection(), AxisY3D);
}

bool TDimensionLinear_::IsReversed() const
{
    // Points with equal coordinates on the axis count as in order.
    return (AxisX() && GetP2().x > GetP3().x) || (AxisY() && GetP2().y > GetP3().y);
}

double TDimensionLinear_::ActualMeasurement() const
{
    const TPoint3D& p2 = GetP2();
    const TPoint3D& p3 = GetP3();
    // The second point borrows P2's other coordinate, which leaves the difference on one axis: (1,
    // 2) and (4, 6) measure 3 along x and 4 along y.
    if (AxisX())
        return CADUtilities::Distance(p2, {p3.x, p2.y, 0.0});
    return CADUtilities::Distance(p2, {p2.x, p3.y, 0.0});
}

double TDimensionLinear_::GetDimLineAngle() const
{
    // In radians, unlike the aligned dimension's method of the same name; the two possible
    // directions give 0 or a quarter turn.
    return CADUtilities::VectorAngleXY(GetDimLineDirection()) * CADUtilities::DegToRad;
}

TPoint3D TDimensionLinear_::FirstLineEnd() const
{
    TPoint3D d1 = GetLineDefPoint();
    // Keeps the distance between the measured points along the axis: LineDefPoint (10, 5), P2 (0,
    // 0) and P3 (10, 2) give (0, 5).
    if (IsHorizontal())
        d1.x = GetLineDefPoint().x - GetP3().x + GetP2().x;
    else
        d1.y = GetLineDefPoint().y - GetP3().y + GetP2().y;
    return d1;
}

TPoint3D TDimensionLinear_::GetTextDirection(const TCAD_DimStyle& Style) const
{
    if (GetTextAngle() != 0.0)
        return {std::cos(GetTextAngle()), std::sin(GetTextAngle()), 0.0};
    const int just = Style.GetDIMJUST();
    return just == 3 || just == 4 ? GetExtLineDirection() : GetDimLineDirection();
}

bool TDimensionLinear_::LeftOfBoth() const
{
    // Strict and without the tolerance of IsHorizontal, as in the three tests below. A vertical
    // line that runs between the points is neither left nor right of both.
    return GetLineDefPoint().x < GetP2().x && GetLineDefPoint().x < GetP3().x;
}

bool TDimensionLinear_::RightOfBoth() const
{
    return GetLineDefPoint().x > GetP2().x && GetLineDefPoint().x > GetP3().x;
}

bool TDimensionLinear_::BelowBoth() const
{
    return GetLineDefPoint().y < GetP2().y && GetLineDefPoint().y < GetP3().y;
}

bool TDimensionLinear_::AboveBoth() const
{
    return GetLineDefPoint().y > GetP2().y && GetLineDefPoint().y > GetP3().y;
}

TDimFit TDimensionLinear_::CalcFit(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                                   double Space) const
{
    // The last argument is what sets this call apart from the aligned dimension, which passes
    // false.
    return FitTable(Style, TextBreaksLine, TextWidth, Space, true);
}

std::vector<TDimLinePiece> TDimensionLinear_::DimensionLinePieces(const TCAD_DimStyle& Style,
                                                                  const TDimLineInput& In) const
{
    return DimensionLines::Linear(Style, In);
}

// ---------------------------------------------------------------------------------------------
// Text offsets

double TDimensionLinear_::GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& TextBreaksLine, double W,
                                             const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const
{
    // The result is subtracted along the positive axis from the reference end that
    // BuildDimensionBlock picks. For text inside, that is the right end of a horizontal line, so
    // offsets into the line are positive, and the lower end of a vertical one, so they are
    // negative. For text outside it is the right or the upper end.
    const int tad = Style.GetDIMTAD();
    const int just = Style.GetDIMJUST();
    // Other style values leave the text at the reference end. This also lets the default branches
    // below stand for DIMTAD 2 and DIMJUST 4.
    if (tad < 0 || tad > 2 || just < 0 || just > 4)
        return 0.0;
    if ((just == 3 || just == 4) && GetTextAngle() != 0.0) {
        TextBreaksLine = true;
        return 0.0;
    }
    const double M = ActualMeasurement();
    const double g = Style.GetDIMGAP();
    const double a = Style.GetDIMASZ();
    const double k = Style.GetDIMSCALE();
    const double T = Style.GetDIMTXT();
    const bool N1 = ArrowSpace.NoArrowSpace1;
    const bool N2 = ArrowSpace.NoArrowSpace2;
    const bool H = AxisX();
    const bool rev = IsReversed();
    const TPoint3D& p2 = GetP2();
    const TPoint3D& p3 = GetP3();
    // Distance from an end to the centre of text that clears arrowhead and gap: gap 1, arrowhead
    // 2, scale 1 and W 4 give 5, and K2 with its double gap gives 6.
    const double K = (std::abs(g) + a) * k + W / 2.0;
    const double K2 = (2.0 * std::abs(g) + a) * k + W / 2.0;
    // Distance from an extension line to the centre of the text along it. Text height 4 at scale 1
    // gives 3 for a gap of 1 and 4 for a gap of -1, as a framed text keeps twice the gap.
    const double R0 = g > 0.0 ? (T / 2.0 + g) * k : (2.0 * std::abs(g) + T / 2.0) * k;
    const bool crowded = 2.0 * std::abs(g) * k + W + ArrowSpace.Space > M;
    // Reversed points take the first value, points in order the second.
    const auto pick = [rev](double reversed, double inOrder) { return rev ? reversed : inOrder; };

    if (!Fit.TextOutside) {
        if (just == 0) {
            // The middle, counted from the reference end: an M of 10 gives 5 on a horizontal line
            // and -5 on a vertical one.
            double q = IsHorizontal() ? CADUtilities::Distance(p3, {p2.x, p3.y, 0.0}) / 2.0
                                      : -CADUtilities::Distance(p3, {p3.x, p2.y, 0.0}) / 2.0;
            if (N1 != N2)
                q += N1 ? a * k / 2.0 : -a * k / 2.0;
            return q;
        }
        // The place next to P2's end, with beside2 next to P3's. For M 20 and K 5 on a horizontal
        // line with points in order they are 15 and 5; reversed points swap them, because the
        // reference end is then P2's.
        const double beside1 = H ? pick(K, M - K) : pick(K - M, -K);
        const double beside2 = H ? pick(M - K, K) : pick(-K, K - M);
        switch (tad) {
        case 0:
            switch (just) {
            case 1: return crowded ? M / 2.0 : beside1;
            case 2: return crowded ? M / 2.0 : beside2;
            case 3: {
                const double r = g > 0.0 ? (T / 2.0 - 2.0 * g) * k : (2.0 * std::abs(g) + T / 2.0) * k;
                return H ? pick(r + g, M + r + g) : pick(r - M + g, -r - g);
            }
            default: return H ? pick(M - R0 + 2.0 * g, 2.0 * g - R0) : pick(2.0 * g - R0, 2.0 * g - R0 - M);
            }
        case 1:
            // There is no crowded case here: text over the line keeps its place beside the end
            // even when space is short. DIMJUST 3 stands R0 left of or below P2's extension line,
            // the default the same at P3's.
            switch (just) {
            case 1: return beside1;
            case 2: return beside2;
            case 3: return H ? pick(R0, M + R0) : pick(R0 - M, R0);
            default: return H ? pick(M + R0, R0) : pick(R0, R0 - M);
            }
        default:
            switch (just) {
            case 1: return crowded ? pick(M / 2.0, W - M - g) : beside1;
            case 2:
                if (crowded)
                    return pick(M / 2.0, M / 2.0 - W - 5.0 * g);
                return H ? pick(M - K, K) : pick(-K2, K2 - M);
            // The text changes to the other side of the extension line with the side of
            // LineDefPoint. On a horizontal line with points in order, M + R0 stands left of P2's
            // extension line and M - R0, used below both points, stands right of it.
            case 3:
                if (H)
                    return BelowBoth() ? pick(-R0, M - R0) : pick(R0, M + R0);
                return RightOfBoth() ? pick(-R0 - M, -R0) : pick(R0 - M, R0);
            default:
                if (H)
                    return AboveBoth() ? pick(M + R0, R0) : pick(M - R0, -R0);
                return RightOfBoth() ? pick(-R0, -R0 - M) : pick(R0, R0 - M);
            }
        }
    }

    double beyond = std::abs(g + a) * k;
    if (Fit.ArrowsOutside)
        beyond = N1 && N2 ? std::abs(g) * k : std::abs(2.0 * a + g) * k;
    // Outside text passes the reference end with a negative offset and the far end with more than
    // M. With M 10, W 4, gap 1, arrowhead 2, scale 1 and arrowheads inside the values are -5 and
    // 15.
    const double out02 = -(beyond + W / 2.0);
    const double out1 = M + beyond + W / 2.0;
    const double moved =
        LeftOfBoth() || RightOfBoth() ? std::abs(p2.y - p3.y) / 2.0 : std::abs(p2.x - p3.x) / 2.0;
    if (just == 0 || just == 1 || just == 2) {
        const double out = just == 1 ? out1 : out02;
        // Text that DIMTMOVE takes off the line stays level with the middle between the points;
        // GetTextOffsetAcross then moves it away through MovedAcross.
        return tad != 2 && Style.GetDIMTMOVE() != 0 ? moved : out;
    }
    const bool V = !H;
    switch (tad) {
    case 0:
        if (just == 3)
            return rev ? R0 - M + 1.5 * g : M;
        return rev ? M - R0 + 2.0 * g : 2.0 * g - R0;
    case 1: {
        if (just == 3)
            return rev ? M - 0.6 * R0 : M + R0;
        if (rev)
            return M + R0;
        double q = M - 0.6 * R0;
        if (V && p3.y > p2.y && LeftOfBoth())
            q = M - 0.2 * q;
        if (H && p3.x > p2.x && p3.y < p2.y && AboveBoth())
            q = M - 0.8 * q;
        return q;
    }
    default:
        if (just == 3) {
            if (V)
                return LeftOfBoth() ? (p2.y > p3.y ? R0 : M + R0) : (p2.y > p3.y ? M - 2.0 * R0 - g : M - R0);
            return BelowBoth() ? (p2.x > p3.x ? -R0 : M - R0) : (p2.x > p3.x ? R0 : M + R0);
        }
        if (V)
            return RightOfBoth() ? (p2.y > p3.y ? M - R0 : -R0) : (p3.y > p2.y ? M : M + R0);
        return AboveBoth() ? (p2.x > p3.x ? 2.0 * R0 + g : R0) : (p2.x > p3.x ? R0 - g : -R0 - 0.5 * g);
    }
}

double TDimensionLinear_::MovedAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine, double Space,
                                      bool WithLastRule) const
{
    // The tests run in order and a later match replaces an earlier one, so a LineDefPoint both
    // left of and above the points ends with Space.
    const TPoint3D& l = GetLineDefPoint();
    const TPoint3D& p2 = GetP2();
    const TPoint3D& p3 = GetP3();
    const double exo = Style.GetDIMEXO() * Style.GetDIMSCALE();
    const bool inside = Style.GetDIMTIH() == 1;
    double q = 0.0;
    if (Style.GetDIMTXT() == 0.0 && inside && l.x > p2.x + SideTolerance && l.x > p3.x + SideTolerance)
        q = 4.0 * exo;
    if (l.x < p2.x + SideTolerance && l.x < p3.x - SideTolerance)
        q = inside ? -4.0 * exo : 0.0;
    if (l.y > p2.y + SideTolerance && l.y > p3.y + SideTolerance)
        q = Space;
    if (l.y < p2.y - SideTolerance && l.y < p3.y - SideTolerance)
        q = -Space;
    const int just = Style.GetDIMJUST();
    // Overrides the side tests: the text goes back onto the line, which is broken when DIMTVP is
    // below 0.7 either way. The caller asks for this rule with DIMTAD 1 and 2 alone.
    if (WithLastRule && inside && just >= 0 && just <= 2 && Style.GetDIMTAD() != 2) {
        q = 0.0;
        if (std::abs(Style.GetDIMTVP()) < 0.7)
            TextBreaksLine = true;
    }
    return q;
}

double TDimensionLinear_::GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                                              const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const
{
    const int tad = Style.GetDIMTAD();
    const int just = Style.GetDIMJUST();
    const double g = Style.GetDIMGAP();
    const double k = Style.GetDIMSCALE();
    const double T = Style.GetDIMTXT();
    const bool TO = Fit.TextOutside;
    const bool moving = Style.GetDIMTMOVE() != 0;
    const bool inside = Style.GetDIMTIH() == 1;
    double q = 0.0;
    if (just == 3 || just == 4) {
        if (GetTextAngle() == 0.0) {
            // A horizontal line with DIMTAD 0 pushes the text further out: gap 1, text height 3
            // and scale 1 give 7 instead of 4. The vertical case is negative here because the
            // return statement turns its sign.
            if (AxisX())
                q = tad == 0 ? (4.0 * std::abs(g) + T) * k : (std::abs(g) + T) * k;
            else
                q = -(std::abs(g) + T) * k;
        }
    } else if ((tad == 1 || tad == 2) && !(moving && TO)) {
        // For text height 4, gap 1 and scale 1 this is 3 with DIMTAD 1 and 1 with DIMTAD 2; a gap
        // of -1 gives 4 for both.
        const double q0 =
            g > 0.0 ? (tad == 1 ? (T / 2.0 + g) * k : g * k) : (2.0 * std::abs(g) + T / 2.0) * k;
        const double angle = GetDimLineAngle();
        // The angle is 0 or a quarter turn, so this branch handles the vertical line and the ones
        // after it the horizontal line.
        if (angle >= CADUtilities::Pi / 2.0 && angle <= 3.0 * CADUtilities::Pi / 2.0) {
            if (tad == 1) {
                q = -q0;
            } else {
                q = q0;
                if (inside && AxisY() && !TO)
                    q = RightOfBoth() ? -5.0 * q : -3.0 * q;
                if (TO && LeftOfBoth())
                    q = -q - 5.0 * g;
                if (!inside && AxisY() && !TO && LeftOfBoth())
                    q = q + g;
            }
            // DIMTIH 1 asks for horizontal text, which on a vertical line sits on the line instead
            // of beside it.
            if (inside && just >= 0 && just <= 2 && tad != 2) {
                q = 0.0;
                if (std::abs(Style.GetDIMTVP()) < 0.7)
                    TextBreaksLine = true;
            }
        } else if (tad == 1) {
            q = q0;
        } else {
            q = !TO && BelowBoth() ? -q0 : -q0 - g;
            if (TO && BelowBoth())
                q += g;
        }
    } else if (tad == 1 || tad == 2) {
        q = MovedAcross(Style, TextBreaksLine, ArrowSpace.Space, true);
    } else if (!moving) {
        q = Style.GetDIMTVP() * T * k;
        if (std::abs(Style.GetDIMTVP()) < 0.7)
            TextBreaksLine = true;
    } else if (TO) {
        q = MovedAcross(Style, TextBreaksLine, ArrowSpace.Space, false);
    }
    // Must stay after the branches: text with its own angle sits on the line and breaks it,
    // whatever they chose.
    if (GetTextAngle() != 0.0) {
        q = 0.0;
        TextBreaksLine = true;
    }
    // BuildDimensionBlock lets a positive offset point left of the axis. The -q0 of DIMTAD 1 thus
    // becomes positive and puts the text left of a vertical line, as q0 puts it above a horizontal
    // one.
    return AxisY() ? -q : q;
}

// ---------------------------------------------------------------------------------------------
// The block

std::vector<TMText_*> TDimensionLinear_::MakeTexts(const TCAD_DimStyle& Style, const QString& Text,
                                                   const TPoint3D& Direction, bool Split)
{
    // Clearing first lets a caller make the texts again in another direction without doubling
    // them; it must then go on with the returned pointers, not the earlier ones.
    ClearBlock();
    // Splits at the first marker and drops its two characters: "10\X254" has it at 2 and gives
    // "10" and "254". A further marker stays in the second text.
    const qsizetype at = Split ? Text.indexOf(QStringLiteral("\\X")) : -1;
    if (at < 0)
        return {AddDimensionText(Text, Direction, Style)};
    return {AddDimensionText(Text.left(at), Direction, Style),
            AddDimensionText(Text.mid(at + 2), Direction, Style)};
}

void TDimensionLinear_::BuildDimensionBlock()
{
    Rebuild([this] {
        ClearBlock();
        const TCAD_DimStyle* style = GetDimStyle();
        if (!style)
            return;
        const TCAD_DimStyle& s = *style;
        bool breaks = false;
        const double M = ActualMeasurement();
        const QString text = FormatMeasurement(s, M * s.GetDIMLFAC());
        const bool split = text.contains(QStringLiteral("\\X"));
        TPoint3D D = GetTextDirection(s);
        const TDimArrowSpace arrows = GetArrowSpace(s);
        const double S = arrows.Space;
        const double g = s.GetDIMGAP();
        const int just = s.GetDIMJUST();
        const bool overExtension = just == 3 || just == 4;
        const bool horizontal = IsHorizontal();
        const bool beside = LeftOfBoth() || RightOfBoth();
        const int tad = s.GetDIMTAD();
        std::vector<TMText_*> texts;
        double W = 0.0;
        // Both measure the last text made, so they follow each new call of MakeTexts; for split
        // text that is the second line.
        const auto width = [&] { return GetTextWidth(*texts.back()); };
        const auto height = [&] { return GetTextHeight(*texts.back()); };
        if (tad == 1 || tad == 2 || tad == 3) {
            if (split) {
                texts = MakeTexts(s, text, D, true);
                W = width();
            } else {
                // Drops the signs so that text along (0, -1) runs along (0, 1).
                D = {std::abs(D.x), std::abs(D.y), std::abs(D.z)};
                texts = MakeTexts(s, text, D, false);
                W = width();
                // With room on a vertical line and horizontal text asked for inside and outside,
                // upright text is laid flat. Its height is then what it takes up along the line,
                // so W changes from width to height.
                if (s.GetDIMTIH() == 1 && s.GetDIMTOH() == 1 && 2.0 * std::abs(g) + W + S < M && beside
                    && just < 3) {
                    D = TurnRight(D);
                    texts = MakeTexts(s, text, D, false);
                    W = height();
                }
                // The direction test keeps text that the step above has already laid flat from
                // being turned again.
                if (tad != 2 && s.GetDIMTMOVE() == 2 && s.GetDIMTIH() == 1 && just < 3
                    && SameDirection(D, AxisY3D)) {
                    D = TurnRight(D);
                    texts = MakeTexts(s, text, D, false);
                    W = height();
                }
            }
        } else {
            // Any other DIMTAD makes its text as 0 does, so the block always has one.
            D = overExtension && horizontal ? AxisY3D : AxisX3D;
            texts = MakeTexts(s, text, D, split);
            // W is meant along the line: text beside no extension line runs along x here, so it
            // takes its width on a horizontal line and its height on a vertical one.
            W = horizontal ? (overExtension ? height() : width()) : (overExtension ? width() : height());
            const bool turn =
                (s.GetDIMTMOVE() == 0 && s.GetDIMTIH() == 1) || (s.GetDIMTMOVE() == 2 && s.GetDIMTIH() == 0);
            if (!horizontal && 2.0 * std::abs(g) + W + S > M && !overExtension && turn) {
                D = TurnLeft(D);
                texts = MakeTexts(s, text, D, split);
                W = width();
            }
            if (s.GetDIMTIH() == 0 && s.GetDIMTOH() == 0 && 2.0 * std::abs(g) + W + S < M && beside
                && just < 3) {
                D = TurnLeft(D);
                texts = MakeTexts(s, text, D, false);
                W = width();
            }
        }
        texts.back()->NotifyChange(texts.back());
        BuildTextFrame(s, W);
        if (GetTextAngle() != 0.0)
            W = GetTextFrameLength() - 2.0 * std::abs(g * s.GetDIMSCALE());
        // For text over an extension line the fit gets the extent that W does not hold. The exact
        // comparison works because W came from the same measuring calls.
        const double fitWidth = overExtension ? (height() == W ? width() : height()) : W;
        TDimFit fit = CalcFit(s, breaks, fitWidth, S);
        const TDimTextOffsets offsets = GetTextOffsets(s, breaks, W, arrows, fit);

        const TPoint3D u = GetDimLineDirection();
        const TPoint3D n = GetExtLineDirection();
        TPoint3D across = offsets[1] * n;
        // Makes a positive offset point left of u whichever way the extension lines run: n (0, -1)
        // with u (1, 0) has the cross product (0, 0, 1), so the offset is turned to point up. Text
        // over an extension line follows n itself.
        if (SameDirection(CADUtilities::CrossProduct(n, u), AxisZ3D) && !overExtension)
            across = -across;
        const bool reversed = IsReversed();
        // Picks the end from which GetTextOffsetAlong counts. For P2 (0, 0), P3 (0, 10) and
        // LineDefPoint (-5, 10) with text inside it is the lower end (-5, 0), and an offset of -5
        // leads up to the middle (-5, 5).
        const bool toFirstEnd = (reversed && fit.TextOutside)
                                || (AxisY() && GetP3().y > GetP2().y && !fit.TextOutside)
                                || (AxisX() && GetP2().x > GetP3().x && !fit.TextOutside);
        const TPoint3D reference = toFirstEnd ? FirstLineEnd() : GetLineDefPoint();
        TPoint3D P = reference - offsets[0] * u + across;
        // Bit 128 marks text placed by the user. The stored world point is read and not written
        // back, so repeated rebuilds do not add up the offset.
        if ((GetDimensionType() & 128) != 0)
            P = CADUtilitiesGL::WcsToOcs(GetExtrusion(), GetTextMidPoint()) + across;
        else
            SetTextMidPointField(CADUtilities::OcsToWcs(GetExtrusion(), P));
        MoveTextFrame(P);
        // A second line stands five thirds of a text height below the first.
        const double below = 5.0 * s.GetDIMTXT() * s.GetDIMSCALE() / 3.0;
        // Adding 270 degrees points below the text as it reads: direction (1, 0) gives (0, -1), so
        // with text height 3 and scale 1 the second line stands 5 lower.
        const double w = (CADUtilities::VectorAngleXY(D) + 270.0) * CADUtilities::DegToRad;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->SetP1(i == 0 ? P : P + below * TPoint3D{std::cos(w), std::sin(w), 0.0});
            texts[i]->ForceRebuildExtents();
            Adopt(texts[i], s.GetDIMCLRT());
        }
        // Reversed points turn the arrowheads' sense of inside and outside.
        if (reversed)
            fit.ArrowsOutside = !fit.ArrowsOutside;
        AddBlockContents(s, offsets, W, breaks, arrows, fit);
    });
}
