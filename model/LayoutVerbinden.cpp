// Joining of rail pieces into continuous rails, across expansion joints for the statics, and the
// cutting of a joined rail back into its pieces.

#include "HausParameterList.h"
#include "LayoutHilfen.h"
#include "Materialbestimmung.h"
#include "PlanungsParameter.h"

#include <algorithm>

using namespace LayoutHilfen;

namespace {
// The kind of rail being joined. It decides how a rail's direction is found, which joint tests
// apply and whether gaps are bridged even when no joint or corridor is in use.
enum TJoiner : std::uint8_t
{
    joModulschienen,
    joKreuzHorizontal,
    joKreuzVertikal,
};

// Sort orders are 32-bit, so the rounded coordinate is clamped instead of wrapping round, which
// would put a gap in the wrong place when the rail is cut.
std::int32_t SortWert(double Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(Value), INT32_MIN, INT32_MAX));
}

// Width of the gap that an expansion joint or maintenance corridor leaves in a rail.
double Fugenbreite(const TPlanungsParameterList& Planung)
{
    // The corridor wins when both are in use. Joining and cutting both take the width from here,
    // so a setting changed between the two would shift the ends of the cut pieces.
    return Planung.GetUseWartungsgang() ? Planung.GetWartungsgangBreite() : Planung.GetDehnungsfugeBreite();
}

// Appends the gaps of Quelle to those Ziel already has, with their sort orders, so that a rail
// joined from several pieces can still be cut at each of its joints.
void KopiereLuecken(const TSchiene& Ziel, const TSchiene& Quelle)
{
    const TLueckenKoords quelle = Quelle.GetDehnungslueckenKoords();
    const TLueckenKoords ziel = Ziel.GetDehnungslueckenKoords();
    for (int i = 0; i < quelle.Count(); ++i) {
        const TKoord luecke = quelle.getLueckenKoord(i);
        ziel.Insert(luecke.GetP1(), luecke->GetSortOrder());
    }
}

// Joins the rails of one list in place: the surviving rail gets new ends and the absorbed one is
// deleted. It keeps references to the planning and the house, so both must outlive it.
class TVerbinder
{
public:
    TVerbinder(const TPlanungsParameterList& Planung, const THausParameterList& Haus, const TSchienen& Liste,
               TJoiner Art)
        : FPlanung(Planung)
        , FHaus(Haus)
        , FListe(Liste)
        , FArt(Art)
    {}

    void Run(bool SchienenVerbindenFuerStatik)
    {
        if (!FListe)
            return;
        // Touching pieces are joined first, so that the second pass compares whole rails with
        // their final ends on either side of a joint.
        Scan([this](const TSchiene& A, const TSchiene& B) { return Beruehrend(A, B); });
        const bool fugen = FPlanung.GetUseDehnungsfuge() || FPlanung.GetUseWartungsgang();
        if (SchienenVerbindenFuerStatik && (FArt == joKreuzHorizontal || fugen))
            Scan([this](const TSchiene& A, const TSchiene& B) { return UeberFuge(A, B); });
    }

private:
    // Each rail A in turn absorbs every later or earlier rail B that a rule joins to it; A keeps
    // its new ends for the rest of its scan, and the scan goes on with the rail that followed B.
    template <class Regel> void Scan(const Regel& Verbinde)
    {
        TUniversalList* rails = FListe->ChildList();
        if (!rails)
            return;
        for (int i = 0; i < rails->Count(); ++i) {
            const TSchiene A(rails->GetItem(i));
            for (int j = 0; j < rails->Count();) {
                const TSchiene B(rails->GetItem(j));
                // The rule is not a mere test: when it returns true it has already moved A's ends,
                // so B has to be removed. The index check must come first, or a rail could be
                // joined to itself.
                if (j == i || !Verbinde(A, B)) {
                    ++j;
                    continue;
                }
                // B's gaps have to reach A before B leaves the list. After a join across a joint,
                // A already holds the new gap and now gets B's older ones as well.
                KopiereLuecken(A, B);
                FPlanung.UebertrageClampKoords(A, B);
                rails->Delete(j);
                // Deleting a rail ahead of A moves A down one place: with i = 3 and j = 1, A is
                // then at 2. j itself stays, as it now points to the rail after B.
                if (j < i)
                    --i;
            }
        }
    }

    bool Horizontal(const TSchiene& A) const
    {
        return FArt == joKreuzHorizontal || (FArt == joModulschienen && A.IsHorizontal());
    }

    // Rails on one line that touch or overlap. A rail that lies wholly within the other leaves the
    // joined rail covering both.
    bool Beruehrend(const TSchiene& A, const TSchiene& B) const
    {
        // ka writes straight into the stored rail, while a1 and a2 are copies, so the comparisons
        // below still see the old ends after a change.
        const TKoord ka = A.GetSchienenKoords();
        const TPoint3D a1 = ka.GetP1();
        const TPoint3D a2 = ka.GetP2();
        const TPoint3D b1 = B.GetSchienenKoords().GetP1();
        const TPoint3D b2 = B.GetSchienenKoords().GetP2();
        if (Horizontal(A)) {
            if (!Gleich(a1.y, b1.y) || !Gleich(a1.z, b1.z))
                return false;
            // P1 is taken as the left end. A from 0 to 1000 and B from 1000.05 to 2000 become one
            // rail from 0 to 2000.
            if (Gleich(a2.x, b1.x)) {
                ka.SetP2(b2);
            } else if (Gleich(a1.x, b2.x)) {
                ka.SetP1(b1);
            } else if (a1.x < b1.x && b1.x < a2.x) {
                // B starts inside A. With A from 0 to 1000, a B from 500 to 1500 extends A to
                // 1500, while a B from 200 to 800 changes nothing but still counts as joined.
                if (b2.x > a2.x)
                    ka.SetP2(b2);
            } else if (b1.x < a1.x && a1.x < b2.x) {
                ka.SetP1(b1);
                if (b2.x > a2.x)
                    ka.SetP2(b2);
            } else {
                return false;
            }
            return true;
        }
        if (!Gleich(a1.x, b1.x))
            return false;
        // On a vertical rail y falls from P1 to P2, so the comparisons are reversed: A from 3000
        // down to 2000 and B from 2000 down to 1000 become 3000 down to 1000.
        if (Gleich(a2.y, b1.y) && Gleich(a2.z, b1.z)) {
            ka.SetP2(b2);
        } else if (Gleich(a1.y, b2.y) && Gleich(a1.z, b2.z)) {
            ka.SetP1(b1);
        } else if (a2.y < b1.y && b1.y < a1.y) {
            if (b2.y < a2.y)
                ka.SetP2(b2);
        } else if (b2.y < a1.y && a1.y < b1.y) {
            ka.SetP1(b1);
            if (b2.y < a2.y)
                ka.SetP2(b2);
        } else {
            return false;
        }
        return true;
    }

    // Where B lies relative to A. For fgJ1 and fgJ4 B comes before A and A's P1 moves; for fgJ2
    // and fgJ3 B follows and A's P2 moves.
    enum TFuge : std::uint8_t
    {
        fgKeine,
        fgJ1,
        fgJ2,
        fgJ3,
        fgJ4,
    };

    // Rails that continue each other across a joint: joined, with the gap recorded on A.
    bool UeberFuge(const TSchiene& A, const TSchiene& B) const
    {
        const TKoord ka = A.GetSchienenKoords();
        const TPoint3D a1 = ka.GetP1();
        const TPoint3D a2 = ka.GetP2();
        const TPoint3D b1 = B.GetSchienenKoords().GetP1();
        const TPoint3D b2 = B.GetSchienenKoords().GetP2();
        const auto bVorA = [&](bool Gedreht, double Winkel) {
            return Materialbestimmung::IsAdjacent(b1, b2, a1, a2, Gedreht, Winkel);
        };
        const auto aVorB = [&](bool Gedreht, double Winkel) {
            return Materialbestimmung::IsAdjacent(a1, a2, b1, b2, Gedreht, Winkel);
        };
        const double w = FPlanung.GetDachWinkel(FHaus);
        const double neigung = FHaus.GetDachneigung();
        TFuge fuge = fgKeine;
        switch (FArt) {
        case joModulschienen:
            if (A.IsHorizontal())
                fuge = bVorA(false, neigung) ? fgJ1 : (aVorB(false, neigung) ? fgJ2 : fgKeine);
            else
                fuge = aVorB(true, neigung) ? fgJ3 : (bVorA(true, neigung) ? fgJ4 : fgKeine);
            break;
        case joKreuzHorizontal: {
            const bool gedreht = A.Schienenausrichtung() == sarVertikal;
            fuge = aVorB(gedreht, w) ? fgJ2 : (bVorA(gedreht, w) ? fgJ1 : fgKeine);
            break;
        }
        case joKreuzVertikal: {
            const bool gedreht = A.Schienenausrichtung() == sarVertikal;
            fuge = aVorB(gedreht, w) ? fgJ3 : (bVorA(gedreht, w) ? fgJ4 : fgKeine);
            break;
        }
        }
        const double E = Fugenbreite(FPlanung);
        const TLueckenKoords luecken = A.GetDehnungslueckenKoords();
        switch (fuge) {
        case fgKeine: return false;
        // A gap is recorded as the start of the piece behind it. With B from 0 to 1000, a gap of
        // 20 and A from 1020 to 2000, A becomes 0 to 2000 with a gap at 1020.
        case fgJ1:
            ka.SetP1(b1);
            luecken.Insert({b2.x + E, b2.y, b2.z}, SortWert(b2.x + E));
            break;
        // B is the piece behind the gap here, so its own start is the point to record.
        case fgJ2:
            ka.SetP2(b2);
            luecken.Insert(b1, SortWert(b1.x));
            break;
        case fgJ3:
            ka.SetP2(b2);
            luecken.Insert(b1, SortWert(b1.y));
            break;
        case fgJ4: {
            ka.SetP1(b1);
            // B lies above A, so the piece behind the gap starts one gap width further down the
            // slope. At a pitch of 60 degrees and a width of 20, that is 10 less in y and about
            // 17.3 less in z.
            const TPoint3D p{b2.x, b2.y - E * CosGrad(w), b2.z - E * SinGrad(w)};
            luecken.Insert(p, SortWert(p.y));
            break;
        }
        }
        return true;
    }

    const TPlanungsParameterList& FPlanung;
    const THausParameterList& FHaus;
    TSchienen FListe;
    TJoiner FArt;
};
} // namespace

void TPlanungsParameterList::VerbindeSchienen(const THausParameterList& HausParameter,
                                              bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetSchienen(), joModulschienen).Run(SchienenVerbindenFuerStatik);
}

// Both kinds of cross rail share one list, so the caller must choose the method that fits the
// direction in which they were laid.
void TPlanungsParameterList::VerbindeKreuzSchienenHorizontal(const THausParameterList& HausParameter,
                                                             bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetKreuzSchienen(), joKreuzHorizontal).Run(SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::VerbindeKreuzSchienenVertikal(const THausParameterList& HausParameter,
                                                           bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetKreuzSchienen(), joKreuzVertikal).Run(SchienenVerbindenFuerStatik);
}

// Reverses the joining across gaps without changing the rail's ends. The caller owns the returned
// container, and ergebnis is only a view of it.
std::unique_ptr<TUniversalObject>
TPlanungsParameterList::ZerlegeSchieneMitLaengenausdehnungsluecken(const TSchiene& Schiene,
                                                                   double Dachneigung) const
{
    const TSchienen schienen = GetSchienen();
    std::unique_ptr<TUniversalObject> stuecke =
        schienen ? schienen->DuplicateObject(false, true, false)
                 : std::make_unique<TUniversalObject>(0, 0, 5012, 0, 0, QStringLiteral("Schienen"), nullptr);
    const TSchienen ergebnis(stuecke.get());
    const TKoord koords = Schiene.GetSchienenKoords();
    const TPoint3D P1 = koords.GetP1();
    const TPoint3D P2 = koords.GetP2();
    const TLueckenKoords luecken = Schiene.GetDehnungslueckenKoords();
    if (luecken.Count() == 0) {
        ergebnis.Insert(P1, P2, false);
        return stuecke;
    }
    // A vertical rail is cut from the top down, any other from left to right.
    const bool vertikal = Schiene.IsVertikal();
    // Cutting starts at P1, so the gap nearest to it has to come first: the largest y on a
    // vertical rail, the smallest x on any other. This reorders the rail's own gap list.
    luecken.List()->CustomSort(
        [vertikal](const TUniversalObject* a, const TUniversalObject* b, int) {
            return vertikal ? a->GetSortOrder() < b->GetSortOrder() : a->GetSortOrder() > b->GetSortOrder();
        },
        true, 0);
    const double E = Fugenbreite(*this);
    const double c = CosGrad(Dachneigung);
    const double s = SinGrad(Dachneigung);
    TPoint3D anfang = P1;
    for (int i = 0; i < luecken.Count(); ++i) {
        const TPoint3D g = luecken.getLueckenKoord(i).GetP1();
        // The piece ends one gap width before the recorded point, the reverse of what UeberFuge
        // stores: a gap at 1020 with a width of 20 ends the piece at 1000, and the next starts at
        // 1020.
        const TPoint3D ende =
            vertikal ? TPoint3D{g.x, g.y + E * c, g.z + E * s} : TPoint3D{g.x - E, g.y, g.z};
        ergebnis.Insert(anfang, ende, false);
        anfang = g;
    }
    // The last piece runs from the last gap to the rail's end, so n gaps give n + 1 pieces.
    ergebnis.Insert(anfang, P2, false);
    return stuecke;
}

bool TPlanungsParameterList::HasDehnungsfuge() const
{
    // Read without creating the gap lists of rails that have none.
    for (const TSchienen& liste : {GetSchienen(), GetKreuzSchienen()}) {
        for (int i = 0; i < liste.Count(); ++i) {
            TUniversalList* children = liste.getSchiene(i)->ChildList();
            TUniversalObject* luecken = children ? children->SearchObjectByTypID(11003, true) : nullptr;
            // An empty gap list does not count as a joint, since merely asking a rail for its gaps
            // can create one.
            if (luecken && luecken->ChildList() && luecken->ChildList()->Count() > 0)
                return true;
        }
    }
    return false;
}
