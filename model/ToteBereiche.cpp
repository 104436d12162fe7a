#include "ToteBereiche.h"

#include "DBModulList.h"
#include "ModelMath.h"

#include <algorithm>
#include <cmath>

using namespace ModelMath;

namespace {
// A rectangle in plan with Top < Bottom, in whole millimetres.
struct TRechteck
{
    std::int64_t Left, Top, Right, Bottom;
};

// The rectangle of the given values; roof windows and sunk roof areas lie in the roof plane, so
// their y values (and those of the element tested against them) are measured along the slope.
TRechteck Rechteck(double Left, double Top, double Right, double Bottom, bool AlongSlope, double CosPitch)
{
    if (AlongSlope) {
        Top /= CosPitch;
        Bottom /= CosPitch;
    }
    return {TruncInt64(Left), TruncInt64(Top), TruncInt64(Right), TruncInt64(Bottom)};
}

TRechteck Hindernis(const TToterBereich& Bereich, bool AlongSlope, double CosPitch)
{
    const TPoint3D p1 = Bereich.GetP1();
    const TPoint3D p2 = Bereich.GetP2();
    return Rechteck(p1.x, p2.y, p2.x, p1.y, AlongSlope, CosPitch);
}

// Rectangles that only touch do not intersect.
bool Schneiden(const TRechteck& A, const TRechteck& B)
{
    const std::int64_t left = std::max(A.Left, B.Left);
    const std::int64_t top = std::max(A.Top, B.Top);
    const std::int64_t right = std::min(A.Right, B.Right);
    const std::int64_t bottom = std::min(A.Bottom, B.Bottom);
    return right > left && bottom > top;
}

bool AlongSlope(const TToterBereich& Bereich)
{
    return Bereich.GetTyp() == tbSenkDach || Bereich.GetTyp() == tbFenster;
}
} // namespace

TToterBereich TToteBereiche::Insert(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ,
                                    double Aufbauhoehe) const
{
    const TToterBereich bereich(
        Append(PlanungsTyp::ToterBereich, QStringLiteral("ToterBereich"), true, false));
    bereich.SetP1(P1);
    bereich.SetP2(P2);
    bereich.SetTyp(Typ);
    bereich.SetAufbauhoehe(Aufbauhoehe);
    return bereich;
}

TToterBereich TToteBereiche::Last() const
{
    return TToterBereich(List() ? List()->LastItem() : nullptr);
}

bool TToteBereiche::IntersectWithModul(const TPoint3D& Modulkoord, const TModultyp& Modultyp, double Winkel,
                                       TModulAusrichtung Modulausrichtung) const
{
    const double c = std::cos(Winkel * GradZuRad);
    double w = 0.0;
    double h = 0.0;
    if (Modulausrichtung == marVertikal) {
        w = Modultyp.GetBreiteMM();
        h = Modultyp.GetLaengeMM();
    } else if (Modulausrichtung == marHorizontal) {
        w = Modultyp.GetLaengeMM();
        h = Modultyp.GetBreiteMM();
    }
    for (int i = 0; i < Count(); ++i) {
        const TToterBereich bereich(List()->GetItem(i));
        const bool along = AlongSlope(bereich);
        const TRechteck modul =
            Rechteck(Modulkoord.x, Modulkoord.y - h * c, Modulkoord.x + w, Modulkoord.y, along, c);
        if (Schneiden(Hindernis(bereich, along, c), modul))
            return true;
    }
    return false;
}

bool TToteBereiche::IntersectWithRail(const TPoint3D& P1, const TPoint3D& P2,
                                      TSchienenAusrichtung Ausrichtung, double Winkel) const
{
    if (Ausrichtung != sarHorizontal && Ausrichtung != sarVertikal)
        return false;
    const double c = Winkel;
    for (int i = 0; i < Count(); ++i) {
        const TToterBereich bereich(List()->GetItem(i));
        const bool along = AlongSlope(bereich);
        // A horizontal rail covers the 40 mm strip of the roof face below its line; a vertical
        // rail (P1 its upper end) the 40 mm strip to the left of its line.
        const TRechteck band = Ausrichtung == sarHorizontal
                                   ? Rechteck(P1.x, P2.y - 40 * c, P2.x, P1.y, along, c)
                                   : Rechteck(P1.x - 40, P2.y, P1.x, P1.y, along, c);
        if (Schneiden(Hindernis(bereich, along, c), band))
            return true;
    }
    return false;
}
