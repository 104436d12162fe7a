/*
 * Reads and writes roof zones and their proof results through handles onto stored objects, so the
 * const methods change the record and not the handle. Lists append typed children, and a zone's
 * values lie under numeric property IDs. For a zone result, the utilisations must be stored before
 * Validate derives the flags from them, and FlagsValid then reads only those flags. The remaining
 * utilisations and the spacing counts are evaluated afresh at each call.
 */
#include "LastenList.h"

#include <algorithm>

namespace LastenList {

void TPunktList::addPunkt(double x, double y, double z) const
{
    TUniversalObject* punkt = AppendFromTop(LastenTyp::Punktlist, QStringLiteral("Punktlist"), true, false);
    punkt->SetShortValue_Double(1, x);
    punkt->SetShortValue_Double(2, y);
    punkt->SetShortValue_Double(3, z);
}

TPoint3D TPunktList::getPunkt(int Index) const
{
    TPoint3D p;
    if (TUniversalObject* punkt = ItemAt(Index)) {
        punkt->GetShortValue_Double(1, p.x);
        punkt->GetShortValue_Double(2, p.y);
        punkt->GetShortValue_Double(3, p.z);
    }
    return p;
}

} // namespace LastenList

TDachBereichDescription TUBereich::GetDescription() const
{
    // Range-checked as a plain integer before the cast, so a number outside the known kinds never
    // becomes an enum value.
    const std::int32_t stored = LongInt(idDescription);
    if (stored >= ddFeldbereich && stored <= ddRandbereichWalmRechts)
        return static_cast<TDachBereichDescription>(stored);
    return ddnoneBereich;
}

void TUBereich::SetDescription(TDachBereichDescription Value) const
{
    // A rejected value leaves the kind stored before in place.
    if (Value <= ddRandbereichWalmRechts)
        SetLongInt(idDescription, Value);
}

TUBereich TUDachLasten::addBereich() const
{
    return TUBereich(AppendFromTop(LastenTyp::Bereich, QStringLiteral("Bereich"), true, true));
}

std::int32_t TKonfBereich::GetAnzahlModultrageschienen() const
{
    std::int32_t value = 0;
    // Only a missing object or a failed read gives 2; a stored 0 is returned as 0.
    if (!Object() || !Object()->GetShortValue_LongInt(idAnzahlModultrageschienen, value))
        return 2;
    return value;
}

void TKonfBereich::Validate() const
{
    SetBefestigerValid(!(GetHakenAuslastung() > 1.0));
    SetSchieneValid(!(GetSchienenAuslastung() > 1.0));
    SetDurchbiegungValid(!(GetSchienenAuslastungDurchbiegung() > 1.0));
    SetKragarmValid(!(GetSchienenAuslastungKragArm() > 1.0));
    SetKragarmXValid(!(GetKreuzSchienenAuslastungKragArm() > 1.0));
}

bool TKonfBereich::FlagsValid() const
{
    // Flags are not recomputed here: after a utilisation changes they stay as they were until
    // Validate runs again.
    return GetBefestigerValid() && GetSchieneValid() && GetDurchbiegungValid() && GetKragarmValid()
           && GetKragarmXValid();
}

std::int32_t TKonfBereich::BefestigerSchritte() const
{
    // The smallest count satisfies all three proofs: 4, 3 and 5 give 3, while 0, 3 and 5 give 1
    // through the lower bound.
    return std::max<std::int32_t>(1, std::min({GetHakenAbstand_ltHaken(), GetHakenAbstand_ltSchiene(),
                                               GetHakenAbstand_ltDurchbiegung()}));
}

std::int32_t TKonfBereich::KreuzverbinderSchritte() const
{
    return std::max<std::int32_t>(1, std::min({GetXStoneAbstand_ltXStone(), GetXStoneAbstand_ltSchiene(),
                                               GetXStoneAbstand_ltDurchbiegung()}));
}

bool TKonfBereich::WeitereAuslastungenZulaessig() const
{
    // Compared directly, so the result does not depend on Validate; 1.0 passes and 1.01 in one of
    // them fails the zone.
    for (double auslastung : {GetKreuzSchienenAuslastung(), GetKreuzSchienenAuslastungDurchbiegung(),
                              GetXStoneAuslastung(), GetScrewAuslastungAbscheren(),
                              GetScrewAuslastungHerausziehen(), GetScrewAuslastungAbscherenundHerausziehen()})
        if (auslastung > 1.0)
            return false;
    return true;
}
