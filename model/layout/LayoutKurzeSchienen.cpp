// Short rail pieces: on trapezoidal sheet roofs a rail type of short sheet-metal pieces replaces the
// continuous rails by one 395 mm piece under each clamp (module rails) or under each fastening point
// (cross rails), set between the ribs of the sheet.

#include "CallBudget.h"
#include "DBRails.h"
#include "Klemmenlage.h"
#include "LayoutAusbau.h"

#include <algorithm>
#include <cmath>

using namespace LayoutAusbau;
using namespace ModelMath;

namespace {

constexpr double Stueck = 395.0;
// Positions are sums of the same lengths in floating point.
constexpr double Toleranz = 1e-9;

bool IstStueck(const TBaseRail& Typ)
{
    return Typ && Typ.GetBlechRailStueck();
}

// A piece along x starts at the rib left of Q; with no rib to the left it ends at the next rib,
// and a roof without ribs has it centred on Q. It holds Q with a clamp's end distance of piece on
// both sides: where the rib left of Q leaves too little piece beyond Q, the piece ends at the rib
// right of Q instead, and where that does not serve either (ribs about a piece or more apart), the
// piece moves the least that makes it hold Q.
std::pair<TPoint3D, TPoint3D> StueckEntlangX(const THausParameterList& Haus, const TPoint3D& Q)
{
    const double rand = Klemmenlage::Randabstand;
    const auto haelt = [&](double Anfang) {
        return Q.x - Anfang >= rand - Toleranz && Anfang + Stueck - Q.x >= rand - Toleranz;
    };
    const double p = Haus.getPrevSicke(Q.x);
    const double n = Haus.getNextSicke(Q.x);
    double anfang = Q.x - Stueck / 2;
    if (p != -KeinWert)
        anfang = p;
    else if (n != KeinWert)
        anfang = n - Stueck;
    if (!haelt(anfang) && n != KeinWert && haelt(n - Stueck))
        anfang = n - Stueck;
    anfang = std::clamp(anfang, Q.x + rand - Stueck, Q.x - rand);
    return {{anfang, Q.y, Q.z}, {anfang + Stueck, Q.y, Q.z}};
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
