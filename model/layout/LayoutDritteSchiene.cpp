// Third module rails: where the zone results of a configuration ask for three rails under a module
// run, a third rail midway between the run's two rails over the stretch of clamps in such zones,
// carrying copies of the first rail's clamps; and the trimming of vertical third rails.

#include "LayoutAusbau.h"

#include "CallBudget.h"
#include <algorithm>
#include <cmath>
#include <vector>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

// A clamp of the first rail: its position and, for end clamps, its side.
struct TKlemme
{
    TPoint3D P;
    bool Ende = false;
    // Read for end clamps only; middle clamps carry poLeft as a filler.
    TPosition Pos = poLeft;
};

// Lists the end clamps first and the middle clamps after them, so the result is not ordered along
// the rail and callers sort the positions themselves.
std::vector<TKlemme> Klemmen(const TSchiene& Schiene)
{
    std::vector<TKlemme> result;
    const TModuleEndClampKoords enden = Schiene.GetModuleEndClampKoords();
    for (int i = 0; i < enden.Count(); ++i) {
        const TModuleEndClampKoord k = enden.getKoord(i);
        result.push_back({k.GetP1(), true, k.GetPos()});
    }
    const TModuleClampKoords mitten = Schiene.GetModuleClampKoords();
    for (int i = 0; i < mitten.Count(); ++i)
        result.push_back({mitten.getKoord(i).GetP1(), false, poLeft});
    return result;
}

// Every position next to one that needs three rails needs them too (read before widening).
std::vector<std::int32_t> Verbreitert(const std::vector<std::int32_t>& V)
{
    // Widening works on a copy while V is read. {2,3,2,2} becomes {3,3,3,2}; widened in place, the
    // new 3 at index 2 would spread on to the end.
    std::vector<std::int32_t> result = V;
    for (std::size_t j = 0; j < V.size(); ++j)
        if (V[j] == 3) {
            if (j > 0)
                result[j - 1] = 3;
            if (j + 1 < V.size())
                result[j + 1] = 3;
        }
    return result;
}

// The stretches of positions that need three rails: pairs of indices (first, last), where first
// -1 stands for the rail's start and last -1 for its end.
struct TStrecke
{
    std::ptrdiff_t Von = 0;
    std::ptrdiff_t Bis = 0;
};

// Walks the positions once, opening a stretch at a 3 and closing it at the next 2; other values
// neither open nor close one. {2,3,3,2} gives (1,2), {3,3,2} gives (-1,1) and {2,3} gives (1,-1).
std::vector<TStrecke> Strecken(const std::vector<std::int32_t>& V)
{
    std::vector<TStrecke> result;
    bool offen = false;
    TStrecke aktuell;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(V.size());
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        // A stretch that includes the first clamp begins at the rail's own end, not just before
        // that clamp.
        if (j == 0 && V[0] == 3) {
            aktuell.Von = -1;
            offen = true;
        } else if (!offen && V[j] == 3) {
            aktuell.Von = j;
            offen = true;
        } else if (offen && V[j] == 2) {
            aktuell.Bis = j - 1;
            result.push_back(aktuell);
            offen = false;
        }
        // Tested in the same pass as the opening, so a stretch that begins at the last position is
        // closed too: {3} alone gives (-1,-1).
        if (offen && j == n - 1) {
            aktuell.Bis = -1;
            result.push_back(aktuell);
            offen = false;
        }
    }
    return result;
}

std::int32_t Anzahl(const TPlanungsParameterList& Planung, double x, double y)
{
    // The caller CreateDritteModulschiene returns early when the configuration has no zone
    // results, so there are some to look up here.
    return BereichFuerPunkt(Planung, x, y).GetAnzahlModultrageschienen();
}

void Horizontal(const TPlanungsParameterList& Planung, const TSchiene& A, const TSchiene& B)
{
    const TPoint3D a1 = P1(A);
    const TPoint3D a2 = P2(A);
    const TPoint3D b1 = P1(B);
    // Halfway between the two rails: with a1.y 3000 and b1.y 1000, y3 is 2000.
    const double y3 = a1.y - (a1.y - b1.y) / 2;
    const double z3 = a1.z - (a1.z - b1.z) / 2;
    const std::vector<TKlemme> klemmen = Klemmen(A);
    std::vector<double> X;
    for (const TKlemme& k : klemmen)
        X.push_back(std::trunc(k.P.x));
    // Sorted so that neighbouring entries are neighbouring clamps, which Verbreitert and Strecken
    // rely on. V is filled in the same order, so an index from Strecken fits X as well.
    std::sort(X.begin(), X.end());
    std::vector<std::int32_t> V;
    // The zone is asked for on the line of the third rail, not on rail A where the clamp sits.
    for (double x : X)
        V.push_back(Anzahl(Planung, x, std::trunc(y3)));
    const TSchienen schienen = Planung.GetSchienen();
    for (const TStrecke& s : Strecken(Verbreitert(V))) {
        // The rail reaches 20 beyond its outermost clamps: a stretch from X 2150 to 3300 gives a
        // rail from 2130 to 3320. The overhang also keeps those clamps inside the range test
        // below, although X holds truncated values.
        const TPoint3D start{s.Von < 0 ? a1.x : X[s.Von] - 20, y3, z3};
        const TPoint3D ende{s.Bis < 0 ? a2.x : X[s.Bis] + 20, y3, z3};
        // The flag marks the rail as a third module rail, by which TrimDritteModulschiene later
        // picks it out.
        const TSchiene dritte = schienen.Insert(start, ende, true);
        // Copies the end clamps in the first pass and the middle clamps in the second, each at its
        // untruncated x. The range test needs start.x to be no greater than ende.x, so for an open
        // stretch a1 has to be the end with the smaller x.
        for (bool enden : {true, false})
            for (const TKlemme& k : klemmen)
                if (k.Ende == enden && start.x <= k.P.x && k.P.x <= ende.x) {
                    if (enden)
                        dritte.GetModuleEndClampKoords().Insert({k.P.x, y3, z3}, k.Pos);
                    else
                        dritte.GetModuleClampKoords().Insert({k.P.x, y3, z3});
                }
    }
}

void Vertikal(const TPlanungsParameterList& Planung, const TSchiene& A, const TSchiene& B)
{
    const TPoint3D a1 = P1(A);
    const TPoint3D a2 = P2(A);
    // Only x is halved; y and z follow rail A, whose clamps lie at the same heights as the copies.
    const double x3 = a1.x + (P1(B).x - a1.x) / 2;
    const std::vector<TKlemme> klemmen = Klemmen(A);
    std::vector<double> Y;
    std::vector<double> Z;
    for (const TKlemme& k : klemmen) {
        Y.push_back(std::trunc(k.P.y));
        Z.push_back(std::trunc(k.P.z));
    }
    // Y and Z are sorted separately but used under one index. They stay paired because z rises
    // with y along a rail up the slope.
    std::sort(Y.begin(), Y.end());
    std::sort(Z.begin(), Z.end());
    std::vector<std::int32_t> V;
    for (double y : Y)
        V.push_back(Anzahl(Planung, std::trunc(x3), y));
    const TSchienen schienen = Planung.GetSchienen();
    for (const TStrecke& s : Strecken(Verbreitert(V))) {
        // From the bottom up: the start is the lower end, the upper end closes the stretch.
        const TPoint3D start =
            s.Von < 0 ? TPoint3D{x3, a2.y, a2.z} : TPoint3D{x3, Y[s.Von] - 20, Z[s.Von] - 20};
        const TPoint3D ende =
            s.Bis < 0 ? TPoint3D{x3, a1.y, a1.z} : TPoint3D{x3, Y[s.Bis] + 20, Z[s.Bis] + 20};
        // The range test below compares y, so the lower end has to be passed as the start.
        const TSchiene dritte = schienen.Insert(start, ende, true);
        for (bool enden : {true, false})
            for (const TKlemme& k : klemmen)
                if (k.Ende == enden && start.y <= k.P.y && k.P.y <= ende.y) {
                    if (enden)
                        dritte.GetModuleEndClampKoords().Insert({x3, k.P.y, k.P.z}, k.Pos);
                    else
                        dritte.GetModuleClampKoords().Insert({x3, k.P.y, k.P.z});
                }
    }
}

} // namespace

void TPlanungsParameterList::CreateDritteModulschiene(const THausParameterList& HausParameter,
                                                      bool SchienenVerbindenFuerStatik) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(SchienenVerbindenFuerStatik);
    const TKonfDachlasten bereiche = GetBereiche();
    const TSchienen schienen = GetSchienen();
    if (!bereiche || bereiche.Count() == 0 || !schienen)
        return;
    // Counted before the loop, because Horizontal and Vertikal append third rails to this same
    // collection, and those must not be paired in turn.
    const int anfang = schienen.Count();
    // Takes the rails two by two as 0 and 1, 2 and 3, so both rails of a run have to be adjacent
    // in the collection. With five rails the last has no partner and is passed over.
    for (int k = 0; k + 1 < anfang; k += 2) {
        CallBudget::Check();
        const TSchiene A = schienen.getSchiene(k);
        const TSchiene B = schienen.getSchiene(k + 1);
        // A pair shifted by an earlier join may mix a rail along x with one down the slope: it
        // has no line midway between them.
        if (A.IsHorizontal() != B.IsHorizontal())
            continue;
        if (A.IsHorizontal())
            Horizontal(*this, A, B);
        else
            Vertikal(*this, A, B);
    }
}

// Shortens vertical third rails whose ends reach far past their outermost fasteners or clamps. It
// works from the records already laid on each rail, so it has to run after the clamps and
// fasteners exist.
void TPlanungsParameterList::TrimDritteModulschiene(const THausParameterList& HausParameter) const
{
    if (GetZweilagig() || GetModulausrichtung() != marHorizontal || GetSchienenausrichtung() != sarHorizontal)
        return;
    const double w = DachWinkel(HausParameter) * GradZuRad;
    const double c = std::cos(w);
    const double s = std::sin(w);
    // Half the rafter width is the part of an overhang that is not cut away.
    const double h = HausParameter.GetSparrenbreite() / 2.0;
    const TSchienen schienen = GetSchienen();
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = schienen.getSchiene(i);
        if (!r.GetIstDritteModulschiene() || !r.IsVertikal())
            continue;
        // Started the wrong way round, so that the first position found sets both limits.
        double top = -KeinWert;
        double bottom = KeinWert;
        const auto nimm = [&](TUniversalList* liste) {
            if (liste)
                for (TUniversalObject* item : *liste) {
                    const double y = TKoord(item).GetP1().y;
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                }
        };
        nimm(r.GetBefestigerKoords().List());
        nimm(r.GetModuleEndClampKoords().List());
        nimm(r.GetModuleClampKoords().List());
        // Still the wrong way round when the rail carries neither fasteners nor clamps; there is
        // nothing to measure against, and it keeps its length.
        if (top < bottom)
            continue;
        const TKoord koords = r.GetSchienenKoords();
        const TPoint3D a = koords.GetP1();
        double d = std::fabs(a.y - top);
        // Overhangs up to 100 stay. The second test matters for h above 100: with d 110 and h 120
        // the shift would be negative and lengthen the rail. At pitch 0, a.y 5000, top 4700 and h
        // 40 give d 300, and P1 moves to 4740. On a pitched roof, cosine and sine split the shift
        // between y and z.
        if (d > 100 && d > h)
            koords.SetP1({a.x, a.y - (d - h) * c, a.z - (d - h) * s});
        const TPoint3D b = koords.GetP2();
        d = std::fabs(b.y - bottom);
        // The same rule with opposite signs, moving P2 up the slope towards the lowest position.
        if (d > 100 && d > h)
            koords.SetP2({b.x, b.y + (d - h) * c, b.z + (d - h) * s});
    }
}
