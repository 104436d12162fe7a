/*
 * Builds and measures the coordinate lists of a module planning: clamps, hooks, gaps, module
 * strings, module fields and labels. Items are appended to the universal lists behind the views,
 * and the extents are computed anew from those lists on every call, so nothing is cached. A
 * string's extremes are taken from its visible modules; the set of strings then takes its extremes
 * from the strings' answers, optionally limited to strings lying over a given x. An empty list
 * answers ±KeinWert, which callers have to recognise as "none". The purlin and rafter counts
 * combine these extents with the house's geometry.
 */
#include "PlanungsElemente.h"

#include "DBModulList.h"
#include "HausParameterList.h"
#include "LayoutHilfen.h"
#include "LayoutVorrat.h"
#include "ModelMath.h"
#include "PlanungsParameter.h"

#include <cmath>

using namespace ModelMath;

// --- Position lists ---

TUniversalObject* TKoordListe::InsertKoord(std::int32_t TypID, const QString& Name, const TPoint3D& P1) const
{
    // TLayoutVorrat is asked first; a new item with short properties is appended only when it
    // answers null. P1 is written on either path, so no earlier point survives in the item.
    TUniversalObject* item = TLayoutVorrat::Koord(List(), TypID, Name);
    if (!item)
        item = Append(TypID, Name, true, false);
    TKoord(item).SetP1(P1);
    return item;
}

TKoord THakenKoords::Insert(const TPoint3D& P1) const
{
    return TKoord(InsertKoord(PlanungsTyp::HakenKoord, QStringLiteral("HakenKoord"), P1));
}

TKoord TModuleClampKoords::Insert(const TPoint3D& P1) const
{
    return TKoord(InsertKoord(PlanungsTyp::ModuleClampKoord, QStringLiteral("ModuleClampKoord"), P1));
}

TModuleEndClampKoord TModuleEndClampKoords::Insert(const TPoint3D& P1, TPosition Position) const
{
    TModuleEndClampKoord koord(
        InsertKoord(PlanungsTyp::ModuleEndClampKoord, QStringLiteral("ModuleEndClampKoord"), P1));
    // The position is stored after the insert because the shared helper knows only the point.
    koord.SetPos(Position);
    return koord;
}

TKoord TLueckenKoords::Insert(const TPoint3D& P1, std::int32_t SortValue) const
{
    TUniversalObject* item = InsertKoord(PlanungsTyp::LueckenKoord, QStringLiteral("LueckenKoord"), P1);
    item->SetSortOrder(SortValue);
    return TKoord(item);
}

TKoord TRutschsicherungen::Insert(const TPoint3D& P1) const
{
    return TKoord(InsertKoord(PlanungsTyp::Rutschsicherung, QStringLiteral("Rutschsicherung"), P1));
}

// --- Module strings ---

TKoord TModulKoords::Insert(const TPoint3D& P1) const
{
    TKoord koord(InsertKoord(PlanungsTyp::ModulKoord, QStringLiteral("ModulKoord"), P1));
    // Written explicitly because the extents and VisibleModuleCount skip transparent modules; an
    // inserted module must count from the start.
    koord.SetTransparent(false);
    return koord;
}

template <class Pick> double TModulKoords::Extreme(bool Maximum, const Pick& Value) const
{
    // Starts at the opposite end of the number range, so the first visible module replaces it. If
    // the list is null, empty or wholly transparent, the start value itself is the answer.
    double result = Maximum ? -KeinWert : KeinWert;
    if (!List())
        return result;
    for (TUniversalObject* item : *List()) {
        const TKoord koord(item);
        if (koord.GetTransparent())
            continue;
        const double v = Value(koord.GetP1());
        result = Maximum ? std::max(result, v) : std::min(result, v);
    }
    return result;
}

double TModulKoords::Left() const
{
    return Extreme(false, [](const TPoint3D& p) { return p.x; });
}

double TModulKoords::Right() const
{
    // P1 is a module's left edge, so the width is added to the largest x. With no visible module
    // the sum is still -KeinWert, because a width is far too small to change a double of that
    // size.
    return Extreme(true, [](const TPoint3D& p) { return p.x; }) + ModulBreiteInX();
}

double TModulKoords::Top() const
{
    return Extreme(true, [](const TPoint3D& p) { return p.y; });
}

double TModulKoords::Bottom() const
{
    // This is the lowest P1, not the lower edge of the lowest module; PfettenCount subtracts the
    // module's run in plan itself.
    return Extreme(false, [](const TPoint3D& p) { return p.y; });
}

double TModulKoords::High() const
{
    return Extreme(true, [](const TPoint3D& p) { return p.z; });
}

double TModulKoords::Low() const
{
    return Extreme(false, [](const TPoint3D& p) { return p.z; });
}

// The planning is reached through the string's holder item (5000), the strings list, its holder
// (5017) and the planning's child list; a string elsewhere has no module extent.
double TModulKoords::ModulBreiteInX() const
{
    // Each step up checks both the type and the parent list before going on, so a detached string
    // ends with width 0 instead of following a null pointer.
    TUniversalObject* holder = List() ? List()->GetParentObject() : nullptr;
    if (!holder || holder->GetTypID() != PlanungsTyp::Modulkoords || !holder->GetParentList())
        return 0.0;
    TUniversalObject* strings = holder->GetParentList()->GetParentObject();
    if (!strings || strings->GetTypID() != PlanungsTyp::ModulStraenge || !strings->GetParentList())
        return 0.0;
    const TPlanungsParameterList planung(strings->GetParentList()->GetParentObject());
    if (!planung)
        return 0.0;
    const TModultyp modul = planung.GetModultyp();
    // An upright module spans its width along x, a lying one its length.
    switch (planung.GetModulausrichtung()) {
    case marVertikal: return modul.GetBreiteMM();
    case marHorizontal: return modul.GetLaengeMM();
    default: return 0.0;
    }
}

int TModulKoords::VisibleModuleCount() const
{
    int count = 0;
    if (List())
        for (TUniversalObject* item : *List())
            if (!TKoord(item).GetTransparent())
                ++count;
    return count;
}

std::int32_t TModulKoords::GetModulfeldnummer() const
{
    // The first module speaks for the whole string, which holds as long as numbers are set through
    // SetModulfeldnummer, since that writes every item, transparent ones included.
    if (Count() == 0)
        return -1;
    return TKoord(List()->GetItem(0)).GetModulfeldnummer();
}

void TModulKoords::SetModulfeldnummer(std::int32_t Value) const
{
    if (List())
        for (TUniversalObject* item : *List())
            TKoord(item).SetModulfeldnummer(Value);
}

int TModulKoords::PfettenCount(const THausParameterList& Haus, const TModultyp& Modultyp) const
{
    if (VisibleModuleCount() == 0)
        return 0;
    // Purlin spacing is measured along the slope while the module positions are in plan, so the
    // cosine shortens it: at 60° a spacing of 2000 becomes 1000.
    const double c = std::cos(Haus.GetModulflaechenNeigung() * GradZuRad);
    const double a = c * Haus.GetPfettenAbstand();
    // Without a purlin spacing there is nothing to count.
    if (!(a > 0.0))
        return 0;
    const double top = Top();
    const double bottom = Bottom() - c * Modultyp.GetBreiteMM();
    // An extent shorter than one spacing counts as no purlin, so the + 1 below applies only from
    // one full spacing upwards.
    if (std::fabs(top - bottom) < a)
        return 0;
    return LayoutHilfen::GepruefteAnzahl((top - bottom) / a,
                                         LayoutHilfen::Hoechstzahl(LayoutHilfen::Dachausdehnung(Haus)))
           + 1;
}

int TModulKoords::SparrenCount(const THausParameterList& Haus) const
{
    const double s = Haus.GetSparrenAbstand();
    const double b = Haus.getSparrenBeginn();
    const double halb = Haus.GetSparrenbreite() / 2.0;
    // Left() and Right() in one pass over the modules.
    double L = KeinWert;
    double R = -KeinWert;
    if (List())
        for (TUniversalObject* item : *List()) {
            const TKoord koord(item);
            if (koord.GetTransparent())
                continue;
            const double x = koord.GetP1().x;
            L = std::min(L, x);
            R = std::max(R, x);
        }
    // The width is added once after the loop, which saves climbing to the planning for each
    // module.
    R += ModulBreiteInX();
    // Also catches a string without visible modules: L and R then still hold their start values
    // and the difference is hugely negative.
    if (R - L < s)
        return 0;
    double x0 = Haus.GetGebaeudelaenge() / 2;
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ >= dtPultdach && typ <= dtWalmdach_Laengsseite)
        x0 = Haus.DachPunkte()[0].x;
    else if (typ == dtWalmdach_Giebelseite)
        x0 = Haus.DachPunkte()[4].x;
    const std::int32_t n = Haus.getSparrenAnzahl();
    // A positive spacing is required by the searches below, as the centres must rise with k.
    // Indices run from 0 to n inclusive, so n = 0 still means one rafter.
    if (n < 0 || !(s > 0.0))
        return 0;
    // Rafter centres rise with k: those fully between L and R form one run of indices.
    const auto mitte = [&](std::int64_t k) { return x0 + b + static_cast<double>(k) * s; };
    // Both tests are strict, so a rafter flush with a module edge is not counted. With x0 + b = 0,
    // s = 800, halb = 40, L = 500, R = 3000 and n = 10, first is 1 (760 > 500) and last is 3 (2440
    // < 3000), giving 3 rafters.
    const std::int64_t first = FirstIndex(0, n, [&](std::int64_t k) { return L < mitte(k) - halb; });
    const std::int64_t last = LastIndex(0, n, [&](std::int64_t k) { return R > mitte(k) + halb; });
    // If either search finds nothing, first is n + 1 or last is -1, so last falls below first and
    // the count is 0.
    return last >= first ? static_cast<int>(last - first + 1) : 0;
}

// --- The strings of a planning ---

TModulKoords TModulStraenge::Add() const
{
    // The child list is requested with the item, so the returned view can be filled at once.
    return TModulKoords(
        Append(PlanungsTyp::Modulkoords, QStringLiteral("Modulkoords"), false, true)->ChildList());
}

TModulKoords TModulStraenge::getModulStrang(int Index) const
{
    // A bad index gives an empty view without a report to the library; its count is 0 and its
    // extremes are "none".
    if (Index < 0 || Index >= Count())
        return TModulKoords();
    return TModulKoords(List()->GetItem(Index)->ChildList());
}

int TModulStraenge::TotalModulCount() const
{
    int count = 0;
    // Counts transparent modules too, unlike TotalVisibleModulCount.
    for (int i = 0; i < Count(); ++i)
        count += getModulStrang(i).Count();
    return count;
}

int TModulStraenge::TotalVisibleModulCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += getModulStrang(i).VisibleModuleCount();
    return count;
}

template <class Pick>
double TModulStraenge::Extreme(bool Maximum, const Pick& Value, bool OnlyOver, double X) const
{
    double result = Maximum ? -KeinWert : KeinWert;
    for (int i = 0; i < Count(); ++i) {
        const TModulKoords strang = getModulStrang(i);
        // The comparison is strict, so an X exactly on a string's edge does not select it. A
        // string without visible modules has Left above Right and never passes; without the X
        // filter its "none" values leave the minimum or maximum unchanged.
        if (OnlyOver && !(strang.Left() < X && X < strang.Right()))
            continue;
        const double v = Value(strang);
        result = Maximum ? std::max(result, v) : std::min(result, v);
    }
    return result;
}

double TModulStraenge::Left() const
{
    return Extreme(
        false, [](const TModulKoords& s) { return s.Left(); }, false, 0);
}

double TModulStraenge::Right() const
{
    return Extreme(
        true, [](const TModulKoords& s) { return s.Right(); }, false, 0);
}

double TModulStraenge::Top() const
{
    return Extreme(
        true, [](const TModulKoords& s) { return s.Top(); }, false, 0);
}

double TModulStraenge::Bottom() const
{
    return Extreme(
        false, [](const TModulKoords& s) { return s.Bottom(); }, false, 0);
}

double TModulStraenge::High() const
{
    return Extreme(
        true, [](const TModulKoords& s) { return s.High(); }, false, 0);
}

double TModulStraenge::Low() const
{
    return Extreme(
        false, [](const TModulKoords& s) { return s.Low(); }, false, 0);
}

double TModulStraenge::Top(double X) const
{
    return Extreme(
        true, [](const TModulKoords& s) { return s.Top(); }, true, X);
}

double TModulStraenge::Bottom(double X) const
{
    return Extreme(
        false, [](const TModulKoords& s) { return s.Bottom(); }, true, X);
}

double TModulStraenge::High(double X) const
{
    return Extreme(
        true, [](const TModulKoords& s) { return s.High(); }, true, X);
}

double TModulStraenge::Low(double X) const
{
    return Extreme(
        false, [](const TModulKoords& s) { return s.Low(); }, true, X);
}

// --- Module fields ---

TModulFeld TModulFelder::Add() const
{
    TUniversalObject* feld = Append(PlanungsTyp::Modulfeld, QStringLiteral("Modulfeld"), false, true);
    TUniversalList* children = feld->ChildList();
    // The size record is created together with the field, because Extreme passes over fields that
    // have none.
    children->NewItem(children, PlanungsTyp::PVFeldSize, QStringLiteral("PVFeldSize"))
        ->PreparePropertyListShort();
    return TModulFeld(feld);
}

template <class Pick> double TModulFelder::Extreme(bool Maximum, const Pick& Value) const
{
    double result = Maximum ? -KeinWert : KeinWert;
    for (int i = 0; i < Count(); ++i) {
        const TKoord size = TModulFeld(List()->GetItem(i)).GetPVFeldSize();
        if (!size)
            continue;
        // Both corners are examined, so the result does not depend on which of them is the lower
        // or the left one.
        for (const TPoint3D& p : {size.GetP1(), size.GetP2()}) {
            const double v = Value(p);
            result = Maximum ? std::max(result, v) : std::min(result, v);
        }
    }
    return result;
}

double TModulFelder::Left() const
{
    return Extreme(false, [](const TPoint3D& p) { return p.x; });
}

double TModulFelder::Right() const
{
    return Extreme(true, [](const TPoint3D& p) { return p.x; });
}

double TModulFelder::BottomY() const
{
    return Extreme(false, [](const TPoint3D& p) { return p.y; });
}

double TModulFelder::TopY() const
{
    return Extreme(true, [](const TPoint3D& p) { return p.y; });
}

// --- Labels ---

TBeschriftungstyp TBeschriftungsListe::search(const QString& Beschriftung) const
{
    // The first exact match wins; without one the answer is an empty view, which callers must
    // test.
    if (List())
        for (TUniversalObject* item : *List())
            if (TBeschriftungstyp(item).GetBeschriftung() == Beschriftung)
                return TBeschriftungstyp(item);
    return TBeschriftungstyp();
}

// --- Numeric routine of the generator ---

double LargestMultipleBelow(double Step, double Limit)
{
    // A step of zero would never reach the limit, nor would any step reach an endless one.
    if (!(Step > 0.0) || !std::isfinite(Step) || !std::isfinite(Limit) || Limit >= KeinWert)
        return 0.0;
    // The multiple must lie strictly below the limit, so a step equal to it already gives 0, as
    // does a limit of zero or less.
    if (Step >= Limit)
        return 0.0;
    // The quotient is off by at most a step or two; counts beyond double precision cannot be
    // corrected by single steps, so the corrections are bounded.
    double k = std::floor(Limit / Step);
    // An exact multiple is stepped down here: Step 250 and Limit 1000 give k = 4, 1000 is not
    // below 1000, so k becomes 3 and the result 750.
    for (int i = 0; i < 4 && k > 1 && k * Step >= Limit; ++i)
        k -= 1;
    for (int i = 0; i < 4 && (k + 1) * Step < Limit; ++i)
        k += 1;
    // Tested once more because the bounded corrections may not suffice; 0 is returned rather than
    // a value at or above the limit.
    return k >= 1 && k * Step < Limit ? k * Step : 0.0;
}
