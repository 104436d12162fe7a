/*
 * Derives the geometry of a pitched-roof house from its stored dimensions, pitches and overhangs.
 * GebaeudePunkte places wall and ridge corners, DachPunkte pushes the roof corners out by the
 * overhangs, and edge lengths, point tests and member positions follow from those points. They are
 * worked out anew on every call; the verge overhang of a hip roof is stored instead, and refreshed
 * when a pitch or the eaves overhang is set. Rafters, ribs, purlins and battens become rows of
 * start, step and last index, searched for the neighbour of a coordinate.
 */
#include "HausParameterList.h"

#include "ModelMath.h"
#include "Modulflaeche.h"

#include <cmath>

using namespace ModelMath;

namespace {
double TanGrad(double Grad)
{
    return std::tan(Grad * GradZuRad);
}
double CosGrad(double Grad)
{
    return std::cos(Grad * GradZuRad);
}
double Abstand(const TPoint3D& A, const TPoint3D& B)
{
    return std::sqrt((B.x - A.x) * (B.x - A.x) + (B.y - A.y) * (B.y - A.y) + (B.z - A.z) * (B.z - A.z));
}
double AbstandYZ(const TPoint3D& A, const TPoint3D& B)
{
    return std::sqrt((B.y - A.y) * (B.y - A.y) + (B.z - A.z) * (B.z - A.z));
}
} // namespace

void THausParameterList::SetDachneigung(double Value) const
{
    SetDouble(idDachneigung, Value);
    UpdateUeberhangOrt();
}

void THausParameterList::SetGiebelneigung(double Value) const
{
    SetDouble(idGiebelneigung, Value);
    UpdateUeberhangOrt();
}

void THausParameterList::SetUeberhangTraufe(double Value) const
{
    SetDouble(idUeberhangTraufe, Value);
    UpdateUeberhangOrt();
}

// Keeps the eaves of a hip roof at one height all round: the verge overhang follows the eaves
// overhang in the ratio of the two pitches.
void THausParameterList::UpdateUeberhangOrt() const
{
    const TDachtyp typ = GetDachtyp();
    if (typ != dtWalmdach_Laengsseite && typ != dtWalmdach_Giebelseite)
        return;
    const double tanTraufe = TanGrad(GetDachneigung());
    const double tanGiebel = TanGrad(GetGiebelneigung());
    if (tanTraufe == 0.0) {
        // A flat main face needs no verge overhang to meet the eaves.
        SetDouble(idUeberhangOrt, 0.0);
        return;
    }
    // A hip face without pitch would need an endless overhang: keep the one there is.
    if (tanGiebel == 0.0)
        return;
    // An eaves overhang of 500 mm with a main pitch of 45° and a hip pitch of 60° stores 500 /
    // 1.732, about 289 mm; both edges then drop by the same 500 mm.
    SetDouble(idUeberhangOrt, GetUeberhangTraufe() * std::fabs(tanTraufe / tanGiebel));
}

// Corners in mm about the centre of the plan, z from the ground. Entries 0 to 5 belong to the
// roof, 6 to 9 to the wall feet. Entries a form does not use stay zero, such as 4 and 5 of the
// mono-pitch roof; a flat or unset roof gives ten zero points.
std::array<TPoint3D, 10> THausParameterList::GebaeudePunkte() const
{
    std::array<TPoint3D, 10> g{};
    const double L = GetGebaeudelaenge();
    const double B = GetGebaeudebreite();
    const double H = GetGebaeudehoehe();
    const double tanA = TanGrad(GetDachneigung());
    const double tanB = TanGrad(GetGiebelneigung());
    // The stored height belongs to the ridge, or to the outer edges of a trough. With H 9000, B
    // 8000 and 45°, a mono-pitch roof falls over the whole width to 1000, a gable roof over half
    // of it to 5000.
    const double e1 = H - B * tanA;
    const double e2 = H - B / 2 * tanA;
    // A hip without pitch would run endlessly; half the length is the longest run it can have.
    const double h = tanB != 0.0 ? B / 2 * tanA / tanB : L / 2;
    const TDachtyp typ = GetDachtyp();
    if (typ >= dtPultdach && typ <= dtWalmdach_Laengsseite) {
        g[6] = {-L / 2, -B / 2, 0};
        g[7] = {L / 2, -B / 2, 0};
        g[8] = {L / 2, B / 2, 0};
        g[9] = {-L / 2, B / 2, 0};
    }
    switch (typ) {
    case dtPultdach:
        g[0] = {-L / 2, -B / 2, e1};
        g[1] = {L / 2, -B / 2, e1};
        g[2] = {L / 2, B / 2, H};
        g[3] = {-L / 2, B / 2, H};
        break;
    case dtTrogdach:
        g[0] = {-L / 2, -B / 2, H};
        g[1] = {L / 2, -B / 2, H};
        g[2] = {L / 2, 0, e2};
        g[3] = {-L / 2, 0, e2};
        g[4] = {-L / 2, B / 2, H};
        g[5] = {L / 2, B / 2, H};
        break;
    case dtSatteldach:
    case dtWalmdach_Laengsseite: {
        // The ridge ends move in by the run of the hip, which is the rise of the main face over
        // the hip's tangent: B 8000 with pitches of 45° and 60° gives 4000 / 1.732, about 2309 mm.
        const double d = typ == dtSatteldach ? 0.0 : h;
        g[0] = {-L / 2, -B / 2, e2};
        g[1] = {L / 2, -B / 2, e2};
        g[2] = {L / 2 - d, 0, H};
        g[3] = {-L / 2 + d, 0, H};
        g[4] = {-L / 2, B / 2, e2};
        g[5] = {L / 2, B / 2, e2};
        break;
    }
    case dtWalmdach_Giebelseite:
        // The same house turned a quarter: B runs along x and L along y, which brings the hip face
        // between points 0, 4 and 3 to the front.
        g[0] = {B / 2, -L / 2, e2};
        g[1] = {B / 2, L / 2, e2};
        g[2] = {0, L / 2 - h, H};
        g[3] = {0, -L / 2 + h, H};
        g[4] = {-B / 2, -L / 2, e2};
        g[5] = {-B / 2, L / 2, e2};
        g[6] = {B / 2, -L / 2, 0};
        g[7] = {B / 2, L / 2, 0};
        g[8] = {-B / 2, L / 2, 0};
        g[9] = {-B / 2, -L / 2, 0};
        break;
    default: break;
    }
    return g;
}

std::array<TPoint3D, 10> THausParameterList::DachPunkte() const
{
    std::array<TPoint3D, 10> d = GebaeudePunkte();
    const double T = GetUeberhangTraufe();
    const double O = GetUeberhangOrt();
    const double F = GetUeberhangFirst();
    const double tanA = TanGrad(GetDachneigung());
    const double tT = T * tanA;
    std::array<TPoint3D, 10> off{};
    switch (GetDachtyp()) {
    case dtPultdach:
        off[0] = {-O, -T, -tT};
        off[1] = {O, -T, -tT};
        off[2] = {O, F, F * tanA};
        off[3] = {-O, F, F * tanA};
        break;
    case dtTrogdach:
        off[0] = {-O, -T, tT};
        off[1] = {O, -T, tT};
        off[2] = {O, 0, 0};
        off[3] = {-O, 0, 0};
        off[4] = {-O, T, tT};
        off[5] = {O, T, tT};
        break;
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
        // On a hip roof this corner lies on two faces at once. It fits both only while O * tanB
        // equals T * tanA, the relation UpdateUeberhangOrt maintains.
        off[0] = {-O, -T, -tT};
        off[1] = {O, -T, -tT};
        if (GetDachtyp() == dtSatteldach) {
            off[2] = {O, 0, 0};
            off[3] = {-O, 0, 0};
        }
        off[4] = {-O, T, -tT};
        off[5] = {O, T, -tT};
        break;
    case dtWalmdach_Giebelseite:
        off[0] = {T, -O, -tT};
        off[1] = {T, O, -tT};
        off[4] = {-T, -O, -tT};
        off[5] = {-T, O, -tT};
        break;
    default: break;
    }
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] += off[i];
    return d;
}

void THausParameterList::getGebaeudePunkte(TPoint3DList& PList) const
{
    for (const TPoint3D& p : GebaeudePunkte())
        PList.Add(p);
}

void THausParameterList::getDachPunkte(TPoint3DList& PList) const
{
    for (const TPoint3D& p : DachPunkte())
        PList.Add(p);
}

// Square metres of one face, its plan area over the cosine: on a gable roof L 10000, B 8000, both
// overhangs 500 and 60° give 11000 * 9000 / 2 / 0.5 / 1000000 = 99.
double THausParameterList::GetDachflaecheM2() const
{
    const double L = GetGebaeudelaenge();
    const double B = GetGebaeudebreite();
    const double O = GetUeberhangOrt();
    const double T = GetUeberhangTraufe();
    const double cosA = CosGrad(GetDachneigung());
    switch (GetDachtyp()) {
    case dtPultdach: return (L + 2 * O) * (T + B + GetUeberhangFirst()) / cosA / 1000000;
    case dtTrogdach:
    case dtSatteldach: return (L + 2 * O) * (B + 2 * T) / 2 / cosA / 1000000;
    default: return 0.0;
    }
}

double THausParameterList::GetDachflaechenlaenge() const
{
    if (GetDachtyp() == dtWalmdach_Giebelseite)
        return GetGebaeudebreite() + 2 * GetUeberhangTraufe();
    return GetGebaeudelaenge() + 2 * GetUeberhangOrt();
}

void THausParameterList::SetDachflaechenlaenge(double Value) const
{
    const TDachtyp typ = GetDachtyp();
    if (typ >= dtPultdach && typ <= dtWalmdach_Laengsseite)
        SetGebaeudelaenge(Value - 2 * GetUeberhangOrt());
    else if (typ == dtWalmdach_Giebelseite)
        SetGebaeudebreite(Value - 2 * GetUeberhangTraufe());
}

// Slope length of the face with its overhangs. The trough roof measures its rear face, from the
// valley outwards; hip roofs leave x out, since the line between the two corners runs diagonally
// across the slope.
double THausParameterList::GetOrtganglaenge() const
{
    const std::array<TPoint3D, 10> d = DachPunkte();
    switch (GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach: return Abstand(d[1], d[2]);
    case dtTrogdach: return Abstand(d[2], d[5]);
    case dtWalmdach_Laengsseite: return AbstandYZ(d[1], d[2]);
    case dtWalmdach_Giebelseite: return AbstandYZ(d[0], d[3]);
    default: return 0.0;
    }
}

void THausParameterList::SetOrtganglaenge(double Value) const
{
    const double cosA = CosGrad(GetDachneigung());
    const double T = GetUeberhangTraufe();
    switch (GetDachtyp()) {
    // Solves the getter for the width: slope length times cosine is the plan run, from which the
    // overhangs come off. 10000 mm at 60° with 500 mm at the eaves and none at the ridge leave
    // 4500; the forms below span half the house and double that to 9000.
    case dtPultdach: SetGebaeudebreite(cosA * (Value - T / cosA - GetUeberhangFirst() / cosA)); break;
    case dtTrogdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite: SetGebaeudebreite(2 * cosA * (Value - T / cosA)); break;
    case dtWalmdach_Giebelseite: {
        const double tanA = TanGrad(GetDachneigung());
        // Without a main pitch no width gives the verge: nothing to store.
        if (tanA == 0.0)
            return;
        const double beta = GetGiebelneigung();
        const double cosB = CosGrad(beta);
        // The hip's plan run, cosB * Value less the overhang, times tanB is the rise from wall to
        // ridge; divided by tanA it is half the width.
        SetGebaeudebreite(2 * cosB * (Value - GetUeberhangOrt() / cosB) * TanGrad(beta) / tanA);
        break;
    }
    default: break;
    }
}

// Tests the plan position only and ignores z. The tolerance widens the mono-pitch face along y and
// the gable face on all sides; trough and hip roofs compare exactly.
bool THausParameterList::IsPointOnDachflaeche(const TPoint3D& Point, double Toleranz) const
{
    const std::array<TPoint3D, 10> d = DachPunkte();
    const double x = Point.x;
    const double y = Point.y;
    switch (GetDachtyp()) {
    case dtPultdach: return d[0].x <= x && x <= d[1].x && d[1].y - Toleranz <= y && y <= d[2].y + Toleranz;
    case dtTrogdach: return d[0].x <= x && x <= d[1].x && d[3].y <= y && y <= d[4].y;
    case dtSatteldach:
        return d[0].x - Toleranz <= x && x <= d[1].x + Toleranz && d[1].y - Toleranz <= y
               && y <= d[2].y + Toleranz;
    case dtWalmdach_Laengsseite: return d[0].x <= x && x <= d[1].x && d[1].y <= y && y <= d[2].y;
    // The hip face at the front: its bounding rectangle, from the eaves to the ridge end.
    case dtWalmdach_Giebelseite: return d[4].x <= x && x <= d[0].x && d[0].y <= y && y <= d[3].y;
    default: return true;
    }
}

double THausParameterList::DistPointToFusspfette(const TPoint3D& Point, double Winkel, double Toleranz) const
{
    Q_UNUSED(Toleranz);
    const TDachtyp typ = GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite || Winkel == 0.0)
        return 0.0;
    return (Point.y - GebaeudePunkte()[0].y) / Winkel;
}

// --- Rafters and sheet ribs ---

double THausParameterList::FlaechenBreite() const
{
    const std::array<TPoint3D, 10> d = DachPunkte();
    return GetDachtyp() == dtWalmdach_Giebelseite ? d[0].x - d[4].x : d[1].x - d[0].x;
}

double THausParameterList::LinkerRand() const
{
    const std::array<TPoint3D, 10> d = DachPunkte();
    // Point 4 is unused on a mono-pitch roof and would read as x = 0, the middle of the house.
    return GetDachtyp() == dtPultdach ? d[3].x : d[4].x;
}

// Yields the index of the last member, one less than their number: a face of 11000 mm at 800 mm
// spacing gives 13.75, cut to 13, so members 0 to 13. The negated comparison also turns away NaN;
// -1 means no members.
std::int32_t THausParameterList::QuerAnzahl(double Abstand) const
{
    if (!(Abstand > 0.0))
        return -1;
    const double q = FlaechenBreite() / Abstand;
    return std::isfinite(q) ? TruncInt(q) : -1;
}

// Half of what the whole steps leave over, which centres the row: in the same example 800 * 0.75 /
// 2 = 300 mm remain before the first and after the last member.
double THausParameterList::QuerBeginn(double Abstand) const
{
    if (!(Abstand > 0.0))
        return 0.0;
    return Abstand * Frac(FlaechenBreite() / Abstand) / 2;
}

THausParameterList::TReihe THausParameterList::QuerReihe(double Abstand) const
{
    TReihe r;
    r.Last = QuerAnzahl(Abstand);
    if (r.Last >= 0) {
        r.Start = LinkerRand() + QuerBeginn(Abstand);
        r.Step = Abstand;
    }
    return r;
}

std::int32_t THausParameterList::getSparrenAnzahl() const
{
    return QuerAnzahl(GetSparrenAbstand());
}

double THausParameterList::getSparrenBeginn() const
{
    return QuerBeginn(GetSparrenAbstand());
}

std::int32_t THausParameterList::getSickenAnzahl() const
{
    return QuerAnzahl(GetSickenAbstand());
}

double THausParameterList::getSickenBeginn() const
{
    return QuerBeginn(GetSickenAbstand());
}

// Strictly beyond Current, so feeding a result back in moves on. With rafters at -5200, -4400 and
// -3600, starting from -4400 gives -3600 here and -5200 in PrevRising. Running out gives KeinWert
// here, -KeinWert there.
double THausParameterList::NextRising(const TReihe& Reihe, double Current)
{
    const std::int64_t i = FirstIndex(0, Reihe.Last, [&](std::int64_t k) { return Current < Reihe.At(k); });
    return i <= Reihe.Last ? Reihe.At(i) : KeinWert;
}

double THausParameterList::PrevRising(const TReihe& Reihe, double Current)
{
    const std::int64_t i = LastIndex(0, Reihe.Last, [&](std::int64_t k) { return Reihe.At(k) < Current; });
    return i >= 0 ? Reihe.At(i) : -KeinWert;
}

// Rows running down the slope: At(i) falls with i.
double THausParameterList::NextFalling(const TReihe& Reihe, double Current)
{
    // Next means further down the slope, so the smaller coordinate. Past the last member the
    // result is still the positive KeinWert: compare with that value, not by size.
    const std::int64_t i = FirstIndex(0, Reihe.Last, [&](std::int64_t k) { return Reihe.At(k) < Current; });
    return i <= Reihe.Last ? Reihe.At(i) : KeinWert;
}

double THausParameterList::PrevFalling(const TReihe& Reihe, double Current)
{
    const std::int64_t i = LastIndex(0, Reihe.Last, [&](std::int64_t k) { return Reihe.At(k) > Current; });
    return i >= 0 ? Reihe.At(i) : -KeinWert;
}

double THausParameterList::getNextSparren(double currentX) const
{
    return NextRising(QuerReihe(GetSparrenAbstand()), currentX);
}

double THausParameterList::getPrevSparren(double currentX) const
{
    return PrevRising(QuerReihe(GetSparrenAbstand()), currentX);
}

double THausParameterList::getNextSicke(double currentX) const
{
    return NextRising(QuerReihe(GetSickenAbstand()), currentX);
}

double THausParameterList::getPrevSicke(double currentX) const
{
    return PrevRising(QuerReihe(GetSickenAbstand()), currentX);
}

bool THausParameterList::IsUeberSparren(double X, double& SparrenMitte) const
{
    const TReihe reihe = QuerReihe(GetSparrenAbstand());
    const double halb = GetSparrenbreite() / 2.0;
    // Upper and lower edges rise with the rafter index: the first rafter whose upper edge lies
    // beyond X is the only candidate.
    const std::int64_t i = FirstIndex(0, reihe.Last, [&](std::int64_t k) { return X < reihe.At(k) + halb; });
    // Both edges are excluded. A rafter at -5200 with a breadth of 80 covers X between -5240 and
    // -5160; at exactly -5160 the candidate is already the next rafter, which starts beyond X.
    // SparrenMitte is written only on success.
    if (i > reihe.Last || !(reihe.At(i) - halb < X))
        return false;
    SparrenMitte = reihe.At(i);
    return true;
}

void THausParameterList::setSparrenAbstandByAnzahl(std::int32_t AnzahlSparren) const
{
    if (AnzahlSparren < 2)
        return;
    // Puts the outermost rafters flush with the edges of the face: 11000 mm, breadth 80 and 14
    // rafters give 10920 / 13 = 840. QuerBeginn then yields 40, half a breadth.
    SetSparrenAbstand((FlaechenBreite() - GetSparrenbreite()) / (AnzahlSparren - 1));
}

// --- Purlins and battens ---

std::int32_t THausParameterList::getPfettenAnzahl() const
{
    const std::array<TPoint3D, 10> g = GebaeudePunkte();
    // The run of the face the modules lie on in plan: a hip face's from the gable wall to the ridge.
    const std::int64_t lauf =
        TruncInt(GetDachtyp() == dtWalmdach_Giebelseite ? g[3].y - g[0].y : g[2].y - g[1].y);
    // The spacing runs along the slope but the run is in plan, hence the cosine. Both are cut to
    // whole millimetres: 1200 at 45° becomes 848, and a run of 4000 gives 4 + 1 = 5.
    const std::int64_t schritt = TruncInt(GetPfettenAbstand() * CosGrad(GetModulflaechenNeigung()));
    // Purlins closer than a millimetre in plan cannot be counted: none.
    if (schritt == 0)
        return -1;
    const std::int64_t m = lauf / schritt + 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(m, INT32_MIN, INT32_MAX));
}

double THausParameterList::getPfettenBeginn() const
{
    const TDachtyp typ = GetDachtyp();
    const double p =
        typ >= dtPultdach && typ <= dtWalmdach_Laengsseite ? GetDachneigung() : GetGiebelneigung();
    return GetPfettenAbstand() * CosGrad(p);
}

// The purlin and batten rows start at the top line D3.y, which only the roof forms 1 to 4 have.
THausParameterList::TReihe THausParameterList::PfettenReihe() const
{
    TReihe r;
    const TDachtyp typ = GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Laengsseite)
        return r;
    const double step = getPfettenBeginn();
    if (!(step > 0.0))
        return r;
    // The negative step leads from the line through points 2 and 3 towards the front eaves, so
    // this row needs NextFalling and PrevFalling.
    r.Start = DachPunkte()[3].y;
    r.Step = -step;
    r.Last = getPfettenAnzahl();
    return r;
}

THausParameterList::TReihe THausParameterList::LattenReihe() const
{
    TReihe r;
    const TDachtyp typ = GetDachtyp();
    const double s = GetLattenAbstand() * CosGrad(GetDachneigung());
    if (typ < dtPultdach || typ > dtWalmdach_Laengsseite || !(s > 0.0))
        return r;
    const std::array<TPoint3D, 10> d = DachPunkte();
    // Must stay the same quotient as in getLattenBeginn: its fraction becomes the offset at the
    // top, its whole part the last index, and the lowest batten lands one batten breadth above the
    // eaves edge. Run 4500, breadth 50 and step 300 give 14.83, so batten 0 lies 250 below the top
    // and batten 14 at 4450.
    const double q = (d[2].y - d[1].y - GetLattenBreite()) / s;
    if (!std::isfinite(q))
        return r;
    // The battens of the face, from the top line down to the eaves.
    r.Start = d[3].y - getLattenBeginn();
    r.Step = -s;
    r.Last = TruncInt(q);
    return r;
}

std::int32_t THausParameterList::getLattenAnzahl() const
{
    const double s = GetLattenAbstand() * CosGrad(GetDachneigung());
    if (!(s > 0.0))
        return 0;
    const std::array<TPoint3D, 10> d = DachPunkte();
    const double lauf = d[2].y - d[1].y;
    const TDachtyp typ = GetDachtyp();
    if (typ == dtPultdach)
        return TruncInt((lauf - GetLattenBreite()) / s);
    // Counts over a doubled run, unlike the single face of LattenReihe: with the same numbers
    // (9000 - 50) / 300 is cut to 29, while that row ends at index 14.
    if (typ >= dtTrogdach && typ <= dtWalmdach_Giebelseite)
        return TruncInt((2 * lauf - GetLattenBreite()) / s);
    return 0;
}

double THausParameterList::getLattenBeginn() const
{
    const double s = GetLattenAbstand() * CosGrad(GetDachneigung());
    if (!(s > 0.0))
        return 0.0;
    const std::array<TPoint3D, 10> d = DachPunkte();
    return s * Frac((d[2].y - d[1].y - GetLattenBreite()) / s);
}

double THausParameterList::getNextPfette(double currentY) const
{
    return NextFalling(PfettenReihe(), currentY);
}

double THausParameterList::getPrevPfette(double currentY) const
{
    return PrevFalling(PfettenReihe(), currentY);
}

double THausParameterList::getNextDachlatte(double currentY) const
{
    return NextFalling(LattenReihe(), currentY);
}

double THausParameterList::getPrevDachlatte(double currentY) const
{
    return PrevFalling(LattenReihe(), currentY);
}

void THausParameterList::setPfettenAbstandByAnzahl(std::int32_t AnzahlPfetten) const
{
    if (AnzahlPfetten < 2)
        return;
    const double p = Modulflaeche::Neigung(*this);
    const std::array<TPoint3D, 10> g = GebaeudePunkte();
    // Dividing by the cosine turns the plan run into a slope length, the measure in which the
    // spacing is stored.
    SetPfettenAbstand((GetSparrenbreite() + (g[2].y - g[1].y) / CosGrad(p)) / (AnzahlPfetten - 1));
}

// --- Roof-height tests ---

bool THausParameterList::DachHochGenug(double Breite, double Hoehe, double Traufwinkel, double Giebelwinkel,
                                       double Ueberhang) const
{
    const TDachtyp typ = GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return true;
    // A mono-pitch roof rises over its whole width, the others up to the middle. Counting the
    // overhang keeps the eaves edge above ground: 45°, 500 mm overhang and 8000 mm width need
    // about 4500 of height on a gable roof, 8500 on a mono-pitch one.
    const double k = typ == dtPultdach ? 1.0 : 0.5;
    const double anstieg = TanGrad(Traufwinkel) * (Ueberhang + k * Breite);
    if (!(Hoehe - anstieg >= 0))
        return false;
    // Both hip roofs are one building, planned from another side: their hip faces must meet the
    // ridge before the middle of the house, whichever face carries the modules.
    if (typ != dtWalmdach_Laengsseite && typ != dtWalmdach_Giebelseite)
        return true;
    const double tanGiebel = TanGrad(Giebelwinkel);
    // A hip without pitch only fits a roof without rise.
    if (tanGiebel == 0.0)
        return anstieg <= 0.0;
    // The hip must climb the same rise within half the length plus the verge overhang. With 45° on
    // both faces, a rise of 4500 passes at length 10000 and overhang 500 (5500 available) and
    // fails at length 7000 (4000).
    return GetGebaeudelaenge() / 2 + GetUeberhangOrt() >= anstieg / tanGiebel;
}

// Like the tests that follow, swaps one proposed value for the stored one and stores nothing, so
// an input can be checked before its setter is called.
bool THausParameterList::IsDachHochGenugForBreite(double newBreite) const
{
    return DachHochGenug(newBreite, GetGebaeudehoehe(), GetDachneigung(), GetGiebelneigung(),
                         GetUeberhangTraufe());
}

bool THausParameterList::IsDachHochGenugForHoehe(double newHoehe) const
{
    return DachHochGenug(GetGebaeudebreite(), newHoehe, GetDachneigung(), GetGiebelneigung(),
                         GetUeberhangTraufe());
}

// The main pitch counts twice on a hip roof: a steeper one needs more height and also a longer run
// of the hip faces.
bool THausParameterList::IsDachHochGenugForTraufWinkel(double newWinkel) const
{
    return DachHochGenug(GetGebaeudebreite(), GetGebaeudehoehe(), newWinkel, GetGiebelneigung(),
                         GetUeberhangTraufe());
}

// Affects the result on hip roofs only, where a flatter hip face needs more run.
bool THausParameterList::IsDachHochGenugForGiebelWinkel(double newWinkel) const
{
    return DachHochGenug(GetGebaeudebreite(), GetGebaeudehoehe(), GetDachneigung(), newWinkel,
                         GetUeberhangTraufe());
}

// The overhang enters the rise in full, the width of a two-sided roof by half: at 45°, 100 mm more
// overhang takes 100 mm of height, 100 mm more width only 50.
bool THausParameterList::IsDachHochGenugForUeberhangTraufe(double newUeberhang) const
{
    return DachHochGenug(GetGebaeudebreite(), GetGebaeudehoehe(), GetDachneigung(), GetGiebelneigung(),
                         newUeberhang);
}
