#include "ModulAuflage.h"

#include "CADUtilities.h"
#include "Klemmenlage.h"
#include "ModelMath.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ModulAuflage {
namespace {
// Laid positions come from floating-point sums of the same lengths.
constexpr double Toleranz = 1e-6; // mm

// A point's place along a line through A in the unit direction U, and its distance from the line.
struct TAmStrahl
{
    double Entlang = 0.0;
    double Quer = 0.0;
};

TAmStrahl AmStrahl(const TPoint3D& A, const TPoint3D& U, const TPoint3D& P)
{
    const TPoint3D d = P - A;
    const double entlang = CADUtilities::DotProduct(d, U);
    const TPoint3D quer = d - U * entlang;
    return {entlang, std::sqrt(CADUtilities::DotProduct(quer, quer))};
}

// The clamps in plan cells, so that an edge looks at the few clamps near it and not at all of a
// roof's.
class TKlemmenRaster
{
public:
    void Nimm(const TPoint3D& P) { FZellen[Schluessel(Zelle(P.x), Zelle(P.y))].push_back(P); }

    // Whether a clamp within a cell of P satisfies Passt.
    template <class F> bool Irgendeine(const TPoint3D& P, const F& Passt) const
    {
        const std::int64_t x = Zelle(P.x);
        const std::int64_t y = Zelle(P.y);
        for (std::int64_t i = x - 1; i <= x + 1; ++i)
            for (std::int64_t j = y - 1; j <= y + 1; ++j)
                if (const auto it = FZellen.find(Schluessel(i, j)); it != FZellen.end())
                    for (const TPoint3D& k : it->second)
                        if (Passt(k))
                            return true;
        return false;
    }

private:
    // Wider than the reach of a clamp from an edge in every direction.
    static constexpr double Weite = 64.0;
    static std::int64_t Zelle(double v) { return ModelMath::TruncInt64(std::floor(v / Weite)); }
    static std::int64_t Schluessel(std::int64_t i, std::int64_t j) { return i * 4'000'000'007LL + j; }

    std::unordered_map<std::int64_t, std::vector<TPoint3D>> FZellen;
};

std::optional<TBefund> KlemmeAmEnde(const TSchiene& Schiene, const TPoint3D& P)
{
    const TPoint3D A = Schiene.GetSchienenKoords().GetP1();
    const TPoint3D B = Schiene.GetSchienenKoords().GetP2();
    const double laenge = CADUtilities::Distance(A, B);
    if (!(laenge > 0.0))
        return TBefund{mgKlemmeAmSchienenende, P, 0.0, Klemmenlage::Randabstand};
    const TAmStrahl a = AmStrahl(A, (B - A) * (1.0 / laenge), P);
    const double rand = std::min(a.Entlang, laenge - a.Entlang);
    if (rand < Klemmenlage::Randabstand - Toleranz || a.Quer > Klemmenlage::NebenDerAchse + Toleranz)
        return TBefund{mgKlemmeAmSchienenende, P, rand, Klemmenlage::Randabstand};
    return std::nullopt;
}
} // namespace

std::optional<TBefund> ErsterMangel(const TPlanungsParameterList& Konfiguration,
                                    const THausParameterList& Haus)
{
    const TModulAusrichtung ausrichtung = Konfiguration.GetModulausrichtung();
    const TModultyp modul = Konfiguration.GetModultyp();
    if (ausrichtung == marDoppeltQuer || !modul)
        return std::nullopt;
    TKlemmenRaster raster;
    const TSchienen schienen = Konfiguration.GetSchienen();
    for (int s = 0; schienen && s < schienen.Count(); ++s) {
        const TSchiene schiene = schienen.getSchiene(s);
        // End and middle clamps alike lie on their rail with a clamp's end distance beyond them.
        const auto pruefeUndNimm = [&](const auto& Klemmen) -> std::optional<TBefund> {
            for (int i = 0; Klemmen && i < Klemmen.Count(); ++i) {
                const TPoint3D P = Klemmen.getKoord(i).GetP1();
                if (std::optional<TBefund> b = KlemmeAmEnde(schiene, P))
                    return b;
                raster.Nimm(P);
            }
            return std::nullopt;
        };
        if (std::optional<TBefund> b = pruefeUndNimm(schiene.GetModuleEndClampKoords()))
            return b;
        if (std::optional<TBefund> b = pruefeUndNimm(schiene.GetModuleClampKoords()))
            return b;
    }

    // Rows lie on rails along x, columns on rails down the slope.
    const bool kurz = Konfiguration.GetUseKlemmungKurzeSeite() && modul.GetAnDerKurzenSeiteBelastbar();
    const bool reihen = (ausrichtung == marVertikal) != kurz;
    const double w = Haus.GetModulflaechenNeigung() * ModelMath::GradZuRad;
    const TPoint3D hangab{0, -std::cos(w), -std::sin(w)};
    const double X = Konfiguration.GetModulXLength();
    const double S = Konfiguration.GetModulYZLength();
    const TPoint3D u = reihen ? TPoint3D{1, 0, 0} : hangab;
    const TPoint3D quer = reihen ? hangab * S : TPoint3D{X, 0, 0};
    const double lang = reihen ? X : S;
    const TModulStraenge straenge = Konfiguration.GetModulstraenge();
    for (int i = 0; straenge && i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int m = 0; m < strang.Count(); ++m) {
            const TKoord koord = strang.getModulKoord(m);
            if (koord.GetTransparent())
                continue;
            for (const double k : {0.25, 0.75})
                for (const bool anfang : {true, false}) {
                    const TPoint3D kante = koord.GetP1() + quer * k + (anfang ? TPoint3D{} : u * lang);
                    const TPoint3D aussen = anfang ? u * -1.0 : u;
                    const bool gehalten = raster.Irgendeine(kante, [&](const TPoint3D& P) {
                        const TAmStrahl a = AmStrahl(kante, aussen, P);
                        return a.Quer <= Klemmenlage::NebenDerAchse + Toleranz && a.Entlang >= -Toleranz
                               && a.Entlang <= Klemmenlage::VorDerKante + Toleranz;
                    });
                    if (!gehalten)
                        return TBefund{mgKanteOhneKlemme, kante, 0.0, Klemmenlage::VorDerKante};
                }
        }
    }
    return std::nullopt;
}

} // namespace ModulAuflage
