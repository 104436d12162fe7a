/*
 * Stores the planner's input for four country pages and turns the stored numbers back into what
 * the pages show. A setter that has a new value stores it and then calls UpdateLasten or
 * UpdateSchneelast, while ShowOwn and GelaendeText go the other way and fill FState or return a
 * label. Stored zones count from 1 and list positions from 0, hence the shift by one in
 * SelectWindZone. Spain has its own snow update, which may ask the planner before it stores a
 * zone.
 */
#include "LastParameterLaender.h"
#include "InputMessages.h"

#include <cmath>

namespace {
// Gives "Kategorie III" for 3 and an empty string for a value outside 1 to 5, so the table is
// never read past its ends.
QString Roemisch(int Value)
{
    static const char* const Zahlen[] = {"I", "II", "III", "IV", "V"};
    return Value >= 1 && Value <= 5 ? QStringLiteral("Kategorie %1").arg(QLatin1String(Zahlen[Value - 1]))
                                    : QString();
}
} // namespace

// Rounding keeps a product just below a whole number from losing a metre, as a plain cast would.
// 2.3456 km gives 2346.
std::int32_t LastParameterLaender::KmToMeter(double Km)
{
    return static_cast<std::int32_t>(std::llround(Km * 1000));
}

// Spain.

TLastParameterPresenterESP::TLastParameterPresenterESP(TLastParameterESP Parameter, THausParameterList Haus,
                                                       TKonfigurationen Konfigurationen,
                                                       const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{}

QString TLastParameterPresenterESP::GelaendeText(int Value) const
{
    return Roemisch(Value);
}

// Only notes the choice; UpdateSchneelast compares it with the stored zone and decides whether to
// store it.
void TLastParameterPresenterESP::SelectSchneeZone(int ListIndex)
{
    FListIndex = ListIndex;
    UpdateSchneelast();
}

void TLastParameterPresenterESP::SelectWindZone(int ListIndex)
{
    FParameter.SetWLZ(static_cast<TWLZ_E>(ListIndex + 1));
    UpdateLasten();
}

// With zone 2 stored and list index 3 chosen, zone becomes 4. If configurations exist, the planner
// is asked, and any answer but yes leaves zone 2 stored.
void TLastParameterPresenterESP::UpdateSchneelast()
{
    // The list shows the stored zone unless the planner just chose another.
    const int zone = FListIndex >= 0 ? FListIndex + 1 : StoredSchneeZone();
    // The choice is used up here, before any return below, so the next update starts from the
    // stored zone.
    FListIndex = -1;
    // With direct entry, or with the zone unchanged, nothing would be lost, so the loads are
    // updated without a question.
    if (!FState.Schnee.ZoneChecked || zone == StoredSchneeZone()) {
        UpdateLasten();
        return;
    }
    if (FKonfigurationen.Count() > 0
        && InputMessages::Show(QStringLiteral("Berechnungsreihenfolge Unterbrechen"),
                               QStringLiteral("Nachfolgende Eingaben gehen verloren."), mtConfirmation,
                               {mbYes, mbNo})
               != mrYes) {
        SetSchneelastEingabe(1); // the list shows the stored zone again
        NotifyChange();
        return;
    }
    StoreSchneeZone(zone);
    UpdateLasten();
}

// Italy.

TLastParameterPresenterITA::TLastParameterPresenterITA(TLastParameterITA Parameter, THausParameterList Haus,
                                                       TKonfigurationen Konfigurationen,
                                                       const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{}

QString TLastParameterPresenterITA::GelaendeText(int Value) const
{
    // Counts up from the letter A: 1 gives "Klasse A" and 4 gives "Klasse D". Other values give an
    // empty string.
    return Value >= 1 && Value <= 4 ? QStringLiteral("Klasse %1").arg(QChar(u'A' + Value - 1)) : QString();
}

void TLastParameterPresenterITA::ShowOwn()
{
    const int zone = FParameter.GetWLZ();
    FState.WindZoneText = zone >= 1 && zone <= 9 ? QStringLiteral("Zone %1").arg(zone) : QString();
    static const char* const Umgebungen[] = {"Offen", "Normal", "Abgeschirmt"};
    const int umgebung = FParameter.GetUmgebung();
    // The value counts from 1 and the table from 0, so 2 reads "Normal". The range check comes
    // before the access.
    FState.UmgebungText =
        umgebung >= 1 && umgebung <= 3 ? QString::fromLatin1(Umgebungen[umgebung - 1]) : QString();
    // The divisor is a double, so 1500 m shows as 1.5 km and not as 1.
    FState.AbstandKm = FParameter.GetAbstandZurKueste() / 1000.0;
}

// Takes the zone number itself and not a list index. An unchanged value causes no new calculation.
void TLastParameterPresenterITA::SetWindZone(int Value)
{
    if (Value == FParameter.GetWLZ())
        return;
    FParameter.SetWLZ(static_cast<TWLZ_I>(Value));
    UpdateLasten();
}

void TLastParameterPresenterITA::SetUmgebung(int Value)
{
    if (Value == FParameter.GetUmgebung())
        return;
    FParameter.SetUmgebung(static_cast<TUmgebungSchnee_I>(Value));
    // Goes through the snow update and not straight to UpdateLasten, unlike the wind zone and the
    // distance.
    UpdateSchneelast();
}

void TLastParameterPresenterITA::SetAbstandKm(double Km)
{
    const std::int32_t meter = LastParameterLaender::KmToMeter(Km);
    // Compared in whole metres: with 1200 stored, an entry of 1.2004 km counts as unchanged.
    if (meter == FParameter.GetAbstandZurKueste())
        return;
    FParameter.SetAbstandZurKueste(meter);
    UpdateLasten();
}

// France.

TLastParameterPresenterFRA::TLastParameterPresenterFRA(TLastParameterFRA Parameter, THausParameterList Haus,
                                                       TKonfigurationen Konfigurationen,
                                                       const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{
    // Set once here, and among these four presenters only for France.
    FState.ExponiertVisible = true;
}

QString TLastParameterPresenterFRA::GelaendeText(int Value) const
{
    return Roemisch(Value);
}

void TLastParameterPresenterFRA::SelectWindZone(int ListIndex)
{
    // The index is shifted to the zone number, so the first entry stores 1. StoredWindListIndex
    // undoes the shift.
    FParameter.SetWLZ(static_cast<TWLZ_F>(ListIndex + 1));
    UpdateLasten();
}

// United Kingdom.

TLastParameterPresenterUK::TLastParameterPresenterUK(TLastParameterUK Parameter, THausParameterList Haus,
                                                     TKonfigurationen Konfigurationen, const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{}

QString TLastParameterPresenterUK::GelaendeText(int Value) const
{
    // The order follows the stored value: 1 is "See", 2 "Land" and 3 "Stadt".
    static const char* const Texte[] = {"See", "Land", "Stadt"};
    return Value >= 1 && Value <= 3 ? QString::fromLatin1(Texte[Value - 1]) : QString();
}

void TLastParameterPresenterUK::ShowOwn()
{
    FState.AbstandKm = FParameter.GetAbstandZurKueste() / 1000.0;
    FState.VbMap = FParameter.GetVbMap();
}

void TLastParameterPresenterUK::SetAbstandKm(double Km)
{
    const std::int32_t meter = LastParameterLaender::KmToMeter(Km);
    if (meter == FParameter.GetAbstandZurKueste())
        return;
    FParameter.SetAbstandZurKueste(meter);
    UpdateLasten();
}

void TLastParameterPresenterUK::SetVbMap(double Value)
{
    // An exact comparison, so even the smallest difference is stored and calculated, with no
    // rounding as for the distance.
    if (Value == FParameter.GetVbMap())
        return;
    FParameter.SetVbMap(Value);
    UpdateLasten();
}
