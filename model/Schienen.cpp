/*
 * Stores rails as children of a collection object and answers questions about their position.
 * Insert picks a free ID and hands over to Lege, which takes a rail from the layout store or has
 * Ausstatten build a new one; both ways end in Belege, where Geordnet fixes which end becomes P1.
 * The neighbour searches read P1 alone, so they depend on that choice and on the rails standing in
 * falling coordinate order.
 */
#include "Schienen.h"

#include "LayoutVorrat.h"
#include "ModelMath.h"

#include <cmath>

using namespace ModelMath;

// --- TSchiene ---

TLueckenKoords TSchiene::GetDehnungslueckenKoords() const
{
    // A view without an object answers an unattached list; with one, a missing child is added
    // first, so this const getter can change the planning tree.
    if (!Object())
        return TLueckenKoords();
    TUniversalObject* child = Child(PlanungsTyp::LueckenKoords);
    if (!child) {
        TUniversalList* children = Object()->PrepareChildList();
        child = children->NewItem(children, PlanungsTyp::LueckenKoords, QStringLiteral("LueckenKoords"));
    }
    return TLueckenKoords(child->PrepareChildList());
}

double TSchiene::Laenge() const
{
    const TKoord koords = GetSchienenKoords();
    const TPoint3D d = koords.GetP2() - koords.GetP1();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool TSchiene::IsHorizontal() const
{
    const TKoord koords = GetSchienenKoords();
    return SameValue(koords.GetP1().y, koords.GetP2().y);
}

bool TSchiene::IsVertikal() const
{
    const TKoord koords = GetSchienenKoords();
    return SameValue(koords.GetP1().x, koords.GetP2().x);
}

// --- TSchienen ---

TSchiene TSchienen::Insert(const TPoint3D& P1, const TPoint3D& P2, bool IstDritteModulschiene) const
{
    TUniversalList* rails = Object()->PrepareChildList();
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    rails->FindNextFreeID(id, id2);
    return Lege(rails, id, id2, P1, P2, IstDritteModulschiene);
}

TSchiene TSchienen::Lege(TUniversalList* Rails, std::int32_t ID, std::uint8_t ID2, const TPoint3D& P1,
                         const TPoint3D& P2, bool IstDritteModulschiene)
{
    // A rail from the store already has its children, so only its values are rewritten; running
    // Ausstatten on it would append a second set of five.
    if (TUniversalObject* rail = TLayoutVorrat::Schiene(Rails, ID, ID2))
        return Belege(rail, P1, P2, IstDritteModulschiene);
    return Ausstatten(Rails->NewItem(ID, ID2, PlanungsTyp::Schiene, QStringLiteral("Schiene")), P1, P2,
                      IstDritteModulschiene);
}

TSchiene TSchienen::Ausstatten(TUniversalObject* Rail, const TPoint3D& P1, const TPoint3D& P2,
                               bool IstDritteModulschiene)
{
    TUniversalList* children = Rail->PrepareChildList();
    for (const TKind& kind : Kinder) {
        TUniversalObject* child = children->NewItem(children, kind.TypID, QString::fromLatin1(kind.Name));
        // The end points are values of the child itself and need a property list before Belege
        // writes them; the other four children hold items.
        if (kind.TypID == PlanungsTyp::Schienenkoords)
            child->PreparePropertyListShort();
        else
            child->PrepareChildList();
    }
    return Belege(Rail, P1, P2, IstDritteModulschiene);
}

TSchiene TSchienen::Belege(TUniversalObject* Rail, const TPoint3D& P1, const TPoint3D& P2,
                           bool IstDritteModulschiene)
{
    const auto [p1, p2] = Geordnet(P1, P2);
    const TSchiene schiene(Rail);
    const TKoord koords = schiene.GetSchienenKoords();
    koords.SetP1(p1);
    koords.SetP2(p2);
    schiene.SetIstDritteModulschiene(IstDritteModulschiene);
    return schiene;
}

std::pair<TPoint3D, TPoint3D> TSchienen::Geordnet(const TPoint3D& P1, const TPoint3D& P2)
{
    // The direction is judged by x alone: ends (100, 500) and (100.05, 2000) differ by 0.05, count
    // as vertical and are swapped so that P1 gets y 2000. Ends (3000, 0) and (0, 0) are swapped
    // too, putting x 0 first.
    const bool vertikal = std::fabs(P1.x - P2.x) <= 0.1;
    const bool tauschen = vertikal ? P2.y > P1.y : P2.x < P1.x;
    return tauschen ? std::pair{P2, P1} : std::pair{P1, P2};
}

TSchiene TSchienen::getSchiene(int Index) const
{
    TUniversalList* rails = Rails();
    if (!rails) {
        // An upper bound of -1 leaves no valid index, so every Index is out of range here.
        UniObject::CheckIndex(Index, -1);
        return TSchiene();
    }
    return TSchiene(rails->GetItem(Index));
}

int TSchienen::Count() const
{
    return Rails() ? Rails()->Count() : 0;
}

void TSchienen::Clear() const
{
    TLayoutVorrat::LeereSchienen(Object()->PrepareChildList());
}

double TSchienen::Left() const
{
    double result = KeinWert;
    for (int i = 0; i < Count(); ++i) {
        const TKoord koords = TSchiene(Rails()->GetItem(i)).GetSchienenKoords();
        result = std::min({result, koords.GetP1().x, koords.GetP2().x});
    }
    return result;
}

double TSchienen::Right() const
{
    double result = -KeinWert;
    for (int i = 0; i < Count(); ++i) {
        const TKoord koords = TSchiene(Rails()->GetItem(i)).GetSchienenKoords();
        result = std::max({result, koords.GetP1().x, koords.GetP2().x});
    }
    return result;
}

double TSchienen::Coordinate(int Index, bool Vertical) const
{
    const TPoint3D p1 = TSchiene(Rails()->GetItem(Index)).GetSchienenKoords().GetP1();
    return Vertical ? p1.x : p1.y;
}

// Walks the pairs (rail i, rail i + 1) from (none, first) to (last, none) and answers the first
// pair that Answer accepts; -1.0 when none does.
template <class Test> double TSchienen::Neighbour(bool Vertical, const Test& Answer) const
{
    // With no rails the loop still runs once, for i = -1, with the pair (KeinWert, -KeinWert); an
    // accepted pair at either end of the list can thus answer a sentinel instead of a rail's
    // coordinate.
    const int count = Count();
    for (int i = -1; i < count; ++i) {
        const double prev = i < 0 ? KeinWert : Coordinate(i, Vertical);
        const double next = i + 1 == count ? -KeinWert : Coordinate(i + 1, Vertical);
        double result = 0.0;
        if (Answer(prev, next, result))
            return result;
    }
    return -1.0;
}

double TSchienen::getNextHorizontal(double currentY) const
{
    // For rails at y 3000, 2000 and 1000, a currentY of 2000 skips (3000, 2000), since next must
    // be strictly smaller, and answers 1000 from (2000, 1000).
    return Neighbour(false, [&](double prev, double next, double& result) {
        result = next;
        return next < currentY && currentY <= prev;
    });
}

double TSchienen::getPrevHorizontal(double currentY) const
{
    return Neighbour(false, [&](double prev, double next, double& result) {
        result = prev;
        return next < currentY && currentY < prev;
    });
}

double TSchienen::getNextVertical(double currentX) const
{
    // x falls along the list, so the rail to the right is the earlier of the pair: 1500 between
    // 2000 and 1000 answers 2000.
    return Neighbour(true, [&](double prev, double next, double& result) {
        result = prev;
        return next < currentX && currentX <= prev;
    });
}

double TSchienen::getPrevVertical(double currentX) const
{
    return Neighbour(true, [&](double prev, double next, double& result) {
        result = next;
        return next < currentX && currentX <= prev;
    });
}
