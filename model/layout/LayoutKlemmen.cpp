// Module clamps on the module rails, slip protections under the lowest portrait modules and the
// adapters that carry clamps on battened roofs.

#include "CallBudget.h"
#include "HausParameterList.h"
#include "Klemmenlage.h"
#include "LayoutHilfen.h"
#include "Modulflaeche.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <vector>

using namespace LayoutHilfen;

namespace {
// The gap between neighbouring modules.
constexpr double Modulfuge = 20.0;
constexpr double EndklemmenAbstand = Klemmenlage::Randabstand;
constexpr double Modulrand = Klemmenlage::Modulrand;
// Middle clamps of modules in columns sit left of the rail's axis.
constexpr double MittelklemmenVersatzX = Klemmenlage::NebenDerAchse;
// An adapter sits this far below its clamp before it moves onto a batten.
constexpr double AdapterTiefe = 25.0;

// Clamps of one rail piece from P1 to P2: the middle clamps between the modules, then the two end
// clamps. G is the module size along the rail.
void KlemmeStueck(const TSchiene& Schiene, TAnordnung Anordnung, double G, double c, double s,
                  const TPoint3D& P1, const TPoint3D& P2, std::int64_t Hoechstens)
{
    const TModuleClampKoords mitte = Schiene.GetModuleClampKoords();
    const TModuleEndClampKoords enden = Schiene.GetModuleEndClampKoords();
    if (!mitte || !enden || !(G + Modulfuge > 0.0))
        return;
    // Every middle clamp sits in the centre of the gap it serves: the modules lie at a pitch of
    // G + 20 from 25 mm inside the end, so gap r is centred at 25 - 10 + r (G + 20) along the rail.
    const auto fugenMitte = [G](int r) { return Modulrand - Modulfuge / 2 + r * (G + Modulfuge); };
    if (Anordnung == anReihen) {
        const int n = GepruefteAnzahl((P2.x - P1.x) / (G + Modulfuge), Hoechstens) - 1;
        for (int r = 1; r <= n; ++r)
            mitte.Insert({P1.x + fugenMitte(r), P1.y, P1.z});
        enden.Insert({P1.x + EndklemmenAbstand, P1.y, P1.z}, poLeft);
        enden.Insert({P2.x - EndklemmenAbstand, P2.y, P2.z}, poRight);
        return;
    }
    // Along the slope the modules keep the same 20 mm gaps as along x, so a piece of k modules
    // gets k - 1 middle clamps however long it is. A vertical roof has no plan extent to count.
    const int n = c > 1e-9 ? GepruefteAnzahl((P1.y - P2.y) / ((G + Modulfuge) * c), Hoechstens) - 1 : 0;
    for (int r = 1; r <= n; ++r)
        mitte.Insert({P1.x - MittelklemmenVersatzX, P1.y - fugenMitte(r) * c, P1.z - fugenMitte(r) * s});
    enden.Insert({P1.x, P1.y - EndklemmenAbstand * c, P1.z - EndklemmenAbstand * s}, poTop);
    enden.Insert({P2.x, P2.y + EndklemmenAbstand * c, P2.z + EndklemmenAbstand * s}, poBottom);
}
} // namespace

void TPlanungsParameterList::CreateClampKoords(const THausParameterList& HausParameter) const
{
    const TAnordnung anordnung = Anordnung(*this);
    if (anordnung == anKeine)
        return;
    const double w = GetDachWinkel(HausParameter);
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    // The module size along the rail: across x in rows, along the slope in columns.
    const double G = anordnung == anReihen ? GetModulXLength() : GetModulYZLength();
    const std::int64_t hoechstens = Hoechstzahl(Dachausdehnung(HausParameter));
    const TSchienen schienen = GetSchienen();
    for (int i = 0; i < schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene schiene = schienen.getSchiene(i);
        const std::unique_ptr<TUniversalObject> stuecke =
            ZerlegeSchieneMitLaengenausdehnungsluecken(schiene, w);
        const TSchienen teile(stuecke.get());
        for (int k = 0; k < teile.Count(); ++k) {
            const TKoord koords = teile.getSchiene(k).GetSchienenKoords();
            KlemmeStueck(schiene, anordnung, G, c, s, koords.GetP1(), koords.GetP2(), hoechstens);
        }
    }
}

void TPlanungsParameterList::UebertrageClampKoords(const TSchiene& Ziel, const TSchiene& Quelle) const
{
    const TModuleClampKoords mitteQuelle = Quelle.GetModuleClampKoords();
    const TModuleClampKoords mitteZiel = Ziel.GetModuleClampKoords();
    // Counted before copying, so a rail copied onto itself doubles its clamps once.
    const int mitten = mitteQuelle.Count();
    if (mitteZiel)
        for (int i = 0; i < mitten; ++i)
            mitteZiel.Insert(mitteQuelle.getKoord(i).GetP1());
    const TModuleEndClampKoords endenQuelle = Quelle.GetModuleEndClampKoords();
    const TModuleEndClampKoords endenZiel = Ziel.GetModuleEndClampKoords();
    const int enden = endenQuelle.Count();
    if (endenZiel)
        for (int i = 0; i < enden; ++i) {
            const TModuleEndClampKoord klemme = endenQuelle.getKoord(i);
            endenZiel.Insert(klemme.GetP1(), klemme.GetPos());
        }
}

void TPlanungsParameterList::CreateRutschsicherungen(const THausParameterList& HausParameter) const
{
    const TRutschsicherungen sicherungen = GetRutschsicherungen();
    if (GetModulausrichtung() != marVertikal || !sicherungen)
        return;
    const double w = GetDachWinkel(HausParameter);
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const double B = GetModultyp().GetBreiteMM();
    const double L = GetModultyp().GetLaengeMM();
    struct TModul
    {
        int Strang;
        TPoint3D P1;
    };
    std::vector<TModul> module;
    const TModulStraenge straenge = GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i) {
        CallBudget::Check();
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int m = 0; m < strang.Count(); ++m)
            module.push_back({i, strang.getModulKoord(m).GetP1()});
    }
    // Sorted by x (the order of equal x does not matter here) and searched by column and y: the
    // candidates below a module are the few near the point below it, not its whole column.
    std::vector<TModul> nachX = module;
    std::sort(nachX.begin(), nachX.end(), [](const TModul& a, const TModul& b) { return a.P1.x < b.P1.x; });
    std::vector<TPoint3D> punkte;
    punkte.reserve(nachX.size());
    for (const TModul& m : nachX)
        punkte.push_back(m.P1);
    const TSpalten spalten(punkte);
    const auto hatModulDarunter = [&](const TModul& M) {
        const double unten = M.P1.y - c * L;
        bool gefunden = false;
        spalten.Nahe({M.P1.x, unten, M.P1.z}, 0.1, [&](std::size_t i) {
            gefunden = gefunden || (nachX[i].Strang != M.Strang && Gleich(nachX[i].P1.y, unten));
            return gefunden;
        });
        return gefunden;
    };
    for (const TModul& M : module) {
        CallBudget::Check();
        if (hatModulDarunter(M))
            continue;
        const double y = M.P1.y - 0.75 * L * c;
        const double z = M.P1.z - 0.75 * L * s;
        sicherungen.Insert({M.P1.x, y, z});
        sicherungen.Insert({M.P1.x + B, y, z});
    }
}

void TPlanungsParameterList::CreateAdapterKoords(const THausParameterList& HausParameter) const
{
    const TAdapterList adapter = GetAdapterList();
    if (!adapter)
        return;
    double ca = 0.0;
    double sa = 0.0;
    double ta = 0.0;
    const TDachtyp dachtyp = HausParameter.GetDachtyp();
    if (dachtyp >= dtPultdach && dachtyp <= dtWalmdach_Giebelseite) {
        const double a = Modulflaeche::Neigung(HausParameter);
        ca = CosGrad(a);
        sa = SinGrad(a);
        ta = TanGrad(a);
    }
    const auto neu = [&](TAdapterTyp Typ, const TPoint3D& P1) {
        const TAdapter a = adapter.Add();
        a.SetTyp(Typ);
        a.SetP1(P1);
    };
    // The adapter sits 25 mm below the clamp and is moved along the slope onto a batten; without a
    // batten on the face it stays below the clamp.
    const auto aufLatte = [&](TAdapterTyp Typ, const TPoint3D& Klemme, double Zusatz) {
        const TPoint3D Q{Klemme.x, Klemme.y + AdapterTiefe * sa, Klemme.z - AdapterTiefe * ca};
        const double latte = HausParameter.getNextDachlatte(Q.y);
        const double t = std::fabs(latte) < ModelMath::KeinWert ? Q.y - latte + Zusatz : 0.0;
        neu(Typ, {Q.x, Q.y - t, Q.z - t * ta});
    };
    const TSchienen schienen = GetSchienen();
    switch (GetModulausrichtung()) {
    case marHorizontal:
        for (int i = 0; i < schienen.Count(); ++i) {
            CallBudget::Check();
            const TSchiene schiene = schienen.getSchiene(i);
            const TModuleEndClampKoords enden = schiene.GetModuleEndClampKoords();
            if (enden.Count() == 2) {
                const TPoint3D E0 = enden.getKoord(0).GetP1();
                const TPoint3D E1 = enden.getKoord(1).GetP1();
                const bool ersteOben = E1.y < E0.y;
                aufLatte(ersteOben ? atQuerKurzOben : atQuerKurzUnten, E0, 0.0);
                aufLatte(ersteOben ? atQuerKurzUnten : atQuerKurzOben, E1, 0.0);
            }
            const TModuleClampKoords mitte = schiene.GetModuleClampKoords();
            for (int k = 0; k < mitte.Count(); ++k)
                aufLatte(atQuerLang, mitte.getKoord(k).GetP1(), HausParameter.GetLattenBreite() * ca);
        }
        break;
    case marVertikal:
        for (int i = 0; i < schienen.Count(); ++i) {
            CallBudget::Check();
            const TModuleEndClampKoords enden = schienen.getSchiene(i).GetModuleEndClampKoords();
            if (enden.Count() == 2) {
                neu(atHochkant, enden.getKoord(0).GetP1());
                neu(atHochkant, enden.getKoord(1).GetP1());
            }
        }
        for (int i = 0; i < schienen.Count(); ++i) {
            CallBudget::Check();
            const TModuleClampKoords mitte = schienen.getSchiene(i).GetModuleClampKoords();
            for (int k = 0; k < mitte.Count(); ++k)
                neu(atHochkant, mitte.getKoord(k).GetP1());
        }
        break;
    default: break;
    }
}
