// Short rail pieces: on trapezoidal sheet roofs a rail type of short sheet-metal pieces replaces the
// continuous rails by one 395 mm piece under each clamp (module rails) or under each fastening point
// (cross rails), set between the ribs of the sheet.

#include "CallBudget.h"
#include "DBRails.h"
#include "LayoutAusbau.h"

#include <cmath>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

constexpr double Stueck = 395.0;

bool IstStueck(const TBaseRail& Typ)
{
    return Typ && Typ.GetBlechRailStueck();
}

// A piece along x starts at the rib left of Q; with no rib to the left it ends at the next rib.
// A roof without ribs has no rib to set the piece against: the piece is centred on Q.
std::pair<TPoint3D, TPoint3D> StueckEntlangX(const THausParameterList& Haus, const TPoint3D& Q)
{
    const double p = Haus.getPrevSicke(Q.x);
    if (p != -KeinWert)
        return {{p, Q.y, Q.z}, {p + Stueck, Q.y, Q.z}};
    const double n = Haus.getNextSicke(Q.x);
    if (n != KeinWert)
        return {{n - Stueck, Q.y, Q.z}, {n, Q.y, Q.z}};
    return {{Q.x - Stueck / 2, Q.y, Q.z}, {Q.x + Stueck / 2, Q.y, Q.z}};
}

// A piece down the slope is centred on Q.
std::pair<TPoint3D, TPoint3D> StueckEntlangHang(const TPoint3D& Q, double c, double s)
{
    const TPoint3D halb{0, Stueck / 2 * c, Stueck / 2 * s};
    return {Q + halb, Q - halb};
}

// Removes every rail that is not exactly one piece long.
void NurStuecke(const TSchienen& Schienen)
{
    TUniversalList* liste = Schienenliste(Schienen);
    if (!liste)
        return;
    for (int i = liste->Count() - 1; i >= 0; --i) {
        CallBudget::Check();
        if (!SameValue(TSchiene(liste->GetItem(i)).Laenge(), Stueck))
            liste->Delete(i);
    }
}

} // namespace

bool TPlanungsParameterList::CreateKurzeSchienenStuecke(const THausParameterList& HausParameter) const
{
    const double w = HausParameter.GetModulflaechenNeigung() * GradZuRad;
    const double c = std::cos(w);
    const double s = std::sin(w);
    const TSchienen schienen = GetSchienen();
    const TSchienen kreuz = GetKreuzSchienen();
    const auto stueck = [&](const TPoint3D& Q, bool EntlangX) {
        return EntlangX ? StueckEntlangX(HausParameter, Q) : StueckEntlangHang(Q, c, s);
    };
    bool geaendert = false;

    if (schienen && IstStueck(GetSchienenTyp<TBaseRail>())) {
        const int anfang = schienen.Count();
        TSchienenFolge folge(schienen);
        for (int i = 0; i < anfang; ++i) {
            CallBudget::Check();
            const TSchiene r = schienen.getSchiene(i);
            const bool entlangX = r.IsHorizontal();
            const TModuleEndClampKoords enden = r.GetModuleEndClampKoords();
            for (int k = 0; k < enden.Count(); ++k) {
                const TModuleEndClampKoord klemme = enden.getKoord(k);
                const auto [a, b] = stueck(klemme.GetP1(), entlangX);
                folge.Insert(a, b, false).GetModuleEndClampKoords().Insert(klemme.GetP1(), klemme.GetPos());
            }
            const TModuleClampKoords mitten = r.GetModuleClampKoords();
            for (int k = 0; k < mitten.Count(); ++k) {
                const TPoint3D q = mitten.getKoord(k).GetP1();
                const auto [a, b] = stueck(q, entlangX);
                folge.Insert(a, b, false).GetModuleClampKoords().Insert(q);
            }
        }
        NurStuecke(schienen);
        geaendert = true;
    }

    if (schienen && kreuz && IstStueck(GetKreuzSchienenTyp<TBaseRail>())) {
        TSchienenFolge folge(kreuz);
        for (int i = 0; i < schienen.Count(); ++i) {
            CallBudget::Check();
            const TSchiene r = schienen.getSchiene(i);
            // Across the module rail: down the slope under a rail along x, along x under one down it.
            const bool entlangX = !r.IsHorizontal();
            const THakenKoords haken = r.GetBefestigerKoords();
            for (int k = 0; k < haken.Count(); ++k) {
                const auto [a, b] = stueck(haken.getHakenKoord(k).GetP1(), entlangX);
                folge.Insert(a, b, false);
            }
        }
        NurStuecke(kreuz);
        geaendert = true;
    }
    return geaendert;
}
