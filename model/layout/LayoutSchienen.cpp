// The module rails of the generator, the trimming of vertical cross rails and the query whether
// module rails on purlins could be lengthened.

#include "CADUtilities.h"
#include "CallBudget.h"
#include "DBRails.h"
#include "HausParameterList.h"
#include "LayoutHilfen.h"
#include "Materialbestimmung.h"
#include "NachweisDEU.h"
#include "PlanungsParameter.h"

using namespace LayoutHilfen;

// Lays two rails under each unbroken run of visible modules, shortens vertical cross rails towards
// their outermost hooks, and tells whether an overloaded module rail has room to reach one support
// further. The laid pieces go straight on to VerbindeSchienen, which joins them in the same list.
// The trimming works on the cross rails and needs their hooks to be in place already. The query
// reads the cantilevers stored on the module rails, so these must be set first, and it only
// reports: the rail ends stay as they are.
void TPlanungsParameterList::CreateSchienen(const THausParameterList& HausParameter,
                                            bool SchienenVerbindenFuerStatik) const
{
    const double w = GetDachWinkel(HausParameter);
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const double X = GetModulXLength();
    const double S = GetModulYZLength();
    const TAnordnung anordnung = Anordnung(*this);
    const TSchienen schienen = GetSchienen();
    const TModulStraenge straenge = GetModulstraenge();

    // Two rails under the run of visible modules from F to L: at a quarter and at three quarters
    // of the module, reaching 25 mm beyond the outer module edges.
    const auto lege = [&](const TPoint3D& F, const TPoint3D& L) {
        // In rows with S = 1600 on a flat roof, the rails lie 400 and 1200 below the upper module
        // edge. On a slope c and s split these distances into y and z.
        for (const double k : {0.25, 0.75}) {
            if (anordnung == anReihen)
                schienen.Insert({F.x - 25, F.y - k * S * c, F.z - k * S * s},
                                {L.x + X + 25, L.y - k * S * c, L.z - k * S * s}, false);
            else
                schienen.Insert({F.x + k * X, F.y + 25 * c, F.z + 25 * s},
                                {L.x + k * X, L.y - (S + 25) * c, L.z - (S + 25) * s}, false);
        }
    };
    if (schienen && anordnung != anKeine) {
        for (int i = 0; i < straenge.Count(); ++i) {
            CallBudget::Check();
            const TModulKoords strang = straenge.getModulStrang(i);
            // -1 means that no run is open. With modules visible, visible, deleted, visible, the
            // loop lays rails for 0 to 1 and for 3 alone.
            int erstes = -1;
            int letztes = -1;
            for (int m = 0; m <= strang.Count(); ++m) {
                // A deleted module, like the end of the string, ends a run.
                const bool sichtbar = m < strang.Count() && !strang.getModulKoord(m).GetTransparent();
                if (sichtbar) {
                    if (erstes < 0)
                        erstes = m;
                    letztes = m;
                    continue;
                }
                // Several deleted modules in a row, or a string without visible ones, get here
                // with no open run and lay nothing.
                if (erstes >= 0)
                    lege(strang.getModulKoord(erstes).GetP1(), strang.getModulKoord(letztes).GetP1());
                erstes = -1;
            }
        }
    }
    // The 25 mm overhang at both ends makes rails on one line touch when their modules are up to
    // 50 mm apart, so such pieces become one rail here.
    VerbindeSchienen(HausParameter, SchienenVerbindenFuerStatik);
}

// Cuts both ends of a vertical cross rail back towards its highest and lowest hook. P1 is expected
// at the upper end and the hooks between the ends, because the distances are taken without their
// sign.
void TPlanungsParameterList::TrimLowerRails(const THausParameterList& HausParameter) const
{
    if (GetZweilagig())
        return;
    const double w = GetDachWinkel(HausParameter);
    const double c = CosGrad(w);
    const double s = SinGrad(w);
    const double h = HausParameter.GetSparrenbreite() / 2.0;
    const TSchienen kreuzSchienen = GetKreuzSchienen();
    for (int i = 0; i < kreuzSchienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene schiene = kreuzSchienen.getSchiene(i);
        const THakenKoords haken = schiene.GetBefestigerKoords();
        // Without hooks, top and bottom would keep their start values and the cut would be
        // meaningless.
        if (!schiene.IsVertikal() || haken.Count() == 0)
            continue;
        double top = -ModelMath::KeinWert;
        double bottom = ModelMath::KeinWert;
        for (int k = 0; k < haken.Count(); ++k) {
            const double y = haken.getHakenKoord(k).GetP1().y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
        // The plan distance is applied along the slope, as the rail was always cut.
        const TKoord koords = schiene.GetSchienenKoords();
        TPoint3D P1 = koords.GetP1();
        TPoint3D P2 = koords.GetP2();
        double d = std::fabs(P1.y - top);
        // An overhang of up to 100 stays as it is, and d > h keeps a large h from lengthening the
        // rail. With d = 300, h = 40 and a 30° roof, the end moves 260 along the slope: about 225
        // in y and 130 in z.
        if (d > 100 && d > h) {
            P1 = {P1.x, P1.y - (d - h) * c, P1.z - (d - h) * s};
            koords.SetP1(P1);
        }
        d = std::fabs(P2.y - bottom);
        if (d > 100 && d > h) {
            P2 = {P2.x, P2.y + (d - h) * c, P2.z + (d - h) * s};
            koords.SetP2(P2);
        }
    }
}

// True if at least one horizontal rail has an end whose cantilever exceeds the minimum length, is
// loaded beyond 1, and could be lengthened within the roof and clear of the dead areas.
bool TPlanungsParameterList::CouldExtendUpperRails(const THausParameterList& Hausparameter) const
{
    const TSchienen schienen = GetSchienen();
    const TBaseRail profil = GetSchienenTyp<TBaseRail>();
    if (!GetKragArmeVerlaengern() || Hausparameter.GetBefestigungsArt() != baPfetten
        || GetKreuzSchienen().Count() == 0 || GetSchienenausrichtung() != sarVertikal
        || GetModulausrichtung() != marVertikal || schienen.Count() == 0 || !profil
        || GetAbstandKreuzSchienen() == -1)
        return false;
    // Without roof zones there are no loads to check a cantilever against.
    if (GetBereiche().Count() == 0)
        return false;
    const double h = Hausparameter.GetSparrenbreite() / 2.0;
    const double a = Hausparameter.GetSickenAbstand();
    const double c = CosGrad(GetDachWinkel(Hausparameter));
    const double mindestlaenge = GetMindestlaengeKragarmStatik();
    const double lastbreite = GetAbstandKreuzSchienen();
    const TToteBereiche tote = GetToteBereiche();
    const auto auslastung = [&](const TPoint3D& Ende, double Kragarm) {
        const TKonfBereich bereich =
            Materialbestimmung::GetBereichForPoint(QPoint(RoundInt(Ende.x), RoundInt(Ende.y)), *this);
        // The calculation hands its result back through v; an end for which it stays 0 counts as
        // not overloaded.
        double v = 0.0;
        NachweisDEU::CalcSpannweiteDurchbiegung(bereich, v, lastbreite, NachweisDEU::Grenzspannung,
                                                profil.GetStaticWz(), profil.GetStaticWy(),
                                                profil.GetStaticIy(), Kragarm / 1000);
        return v;
    };
    bool verlaengerbar = false;
    for (int i = 0; i < schienen.Count(); ++i) {
        const TSchiene schiene = schienen.getSchiene(i);
        if (!schiene.IsHorizontal())
            continue;
        const TPoint3D P1 = schiene.GetSchienenKoords().GetP1();
        const TPoint3D P2 = schiene.GetSchienenKoords().GetP2();
        const double links = schiene.GetKragArmLinks();
        const double rechts = schiene.GetKragArmRechts();
        const double vL = links > mindestlaenge ? auslastung(P1, links) : 0.0;
        const double vR = rechts > mindestlaenge ? auslastung(P2, rechts) : 0.0;
        if (vL > 1) {
            // The cantilever already covers part of the spacing a, so only the rest plus h is
            // added outwards. With a = 1000, links = 300 and h = 40, Q lies 740 beyond P1, which
            // is 40 past the next support.
            const TPoint3D Q = P1 + (a - links + h) * CADUtilities::Normalize(P1 - P2);
            if (Hausparameter.IsPointOnDachflaeche(Q, h + 1)
                && !tote.IntersectWithRail(Q, P1, sarHorizontal, c))
                verlaengerbar = true;
        }
        if (vR > 1) {
            const TPoint3D Q = P2 + (a - rechts + h) * CADUtilities::Normalize(P2 - P1);
            // The added piece is passed from left to right, so P2 comes before Q here, while Q
            // comes before P1 at the other end.
            if (Hausparameter.IsPointOnDachflaeche(Q, h + 1)
                && !tote.IntersectWithRail(P2, Q, sarHorizontal, c))
                verlaengerbar = true;
        }
    }
    return verlaengerbar;
}
