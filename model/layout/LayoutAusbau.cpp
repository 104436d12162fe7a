/*
 * Numbers rails that are laid in bulk and answers the zone questions of the later layout steps.
 * TSchienenFolge searches the collection for a free identity at the start and then counts
 * downwards itself; Insert and Ueberspringe lower the counter by the same rule, so laid and
 * skipped rails can alternate. For the proofs, ZonenNachweisMoeglich checks the prerequisites, and
 * DurchbiegungUeberschritten looks up the zone of a point and calculates with it.
 */
#include "LayoutAusbau.h"

#include "DBRails.h"
#include "Materialbestimmung.h"
#include "NachweisDEU.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace LayoutAusbau {

TSchienenFolge::TSchienenFolge(const TSchienen& Ziel)
    : FZiel(Ziel)
{
    FZiel->PrepareChildList()->FindNextFreeID(FNaechsteID, FID2);
}

TSchiene TSchienenFolge::Insert(const TPoint3D& P1, const TPoint3D& P2, bool IstDritteModulschiene)
{
    TUniversalList* rails = FZiel->PrepareChildList();
    // The rail and its five children as TSchienen::Insert lays them out.
    const TSchiene schiene = TSchienen::Lege(rails, FNaechsteID, FID2, P1, P2, IstDritteModulschiene);
    TUniversalList* children = schiene->ChildList();

    // The next free identity below everything in the collection, as a search would find it.
    std::int64_t kleinste = FNaechsteID;
    // Only children sharing the rail's second identity take numbers from its sequence. With the
    // rail at -3 and such children down to -5, the next rail gets -6.
    for (TUniversalObject* kind : *children)
        if (kind->GetID2() == FID2)
            kleinste = std::min<std::int64_t>(kleinste, kind->GetID());
    // Computed in 64 bits, so the subtraction cannot overflow. At the lower end of the 32-bit
    // range a new search replaces the counting and may also change FID2.
    if (kleinste - 1 <= -std::numeric_limits<std::int32_t>::max())
        FZiel->PrepareChildList()->FindNextFreeID(FNaechsteID, FID2);
    else
        FNaechsteID = static_cast<std::int32_t>(kleinste - 1);
    return schiene;
}

bool TSchienenFolge::Ueberspringe()
{
    // The smallest identity of the five children Insert gives a rail, by their second identity
    // (none: the largest value), read once from a rail laid in a child list of its own.
    static const std::array<std::int64_t, 256> kleinsteKindID = [] {
        // One slot for each value of the 8-bit FID2, so the lookup below needs no range check.
        std::array<std::int64_t, 256> kleinste;
        kleinste.fill(std::numeric_limits<std::int64_t>::max());
        TUniversalList liste;
        TUniversalObject* rail = liste.NewItem(0, 0, PlanungsTyp::Schiene, QStringLiteral("Schiene"));
        // The end points and the flag are placeholders, as only the children's identities are
        // read.
        TSchienen::Ausstatten(rail, {}, {}, false);
        for (const TUniversalObject* kind : *rail->ChildList())
            kleinste[kind->GetID2()] = std::min<std::int64_t>(kleinste[kind->GetID2()], kind->GetID());
        return kleinste;
    }();
    // An empty slot holds the largest value and leaves FNaechsteID as the minimum.
    const std::int64_t kleinste = std::min<std::int64_t>(FNaechsteID, kleinsteKindID[FID2]);
    if (kleinste - 1 <= -std::numeric_limits<std::int32_t>::max())
        return false;
    FNaechsteID = static_cast<std::int32_t>(kleinste - 1);
    return true;
}

bool ZonenNachweisMoeglich(const TPlanungsParameterList& Planung, double mindestXRailDist)
{
    const TKonfDachlasten bereiche = Planung.GetBereiche();
    return mindestXRailDist != -1 && bereiche && bereiche.Count() > 0
           && static_cast<bool>(Planung.GetSchienenTyp<TBaseRail>());
}

TKonfBereich BereichFuerPunkt(const TPlanungsParameterList& Planung, double x, double y)
{
    // Truncation goes towards zero: 1999.9 becomes 1999 and -0.7 becomes 0.
    return Materialbestimmung::GetBereichForPoint(QPoint(ModelMath::TruncInt(x), ModelMath::TruncInt(y)),
                                                  Planung);
}

bool DurchbiegungUeberschritten(const TPlanungsParameterList& Planung, const TPoint3D& Punkt,
                                double SpannweiteM, double Lastbreite)
{
    const TKonfBereich bereich = BereichFuerPunkt(Planung, Punkt.x, Punkt.y);
    // A point without a zone result counts as not exceeded.
    if (!bereich)
        return false;
    const TBaseRail typ = Planung.GetSchienenTyp<TBaseRail>();
    double auslastung = 0.0;
    NachweisDEU::CalcSpannweiteDurchbiegung(bereich, auslastung, Lastbreite, NachweisDEU::Grenzspannung,
                                            typ.GetStaticWz(), typ.GetStaticWy(), typ.GetStaticIy(),
                                            SpannweiteM);
    // A utilisation of exactly 1 is still admissible.
    return auslastung > 1;
}

} // namespace LayoutAusbau
