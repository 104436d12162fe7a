#include "LastParameterLaender.h"
#include "CalcESP_LastParameter.h"
#include "CalcFRA_LastParameter.h"
#include "CalcITA_LastParameter.h"
#include "CalcUK_LastParameter.h"
#include "InputMessages.h"

#include <cmath>

namespace {
QString Roemisch(int Value)
{
    static const char* const Zahlen[] = {"I", "II", "III", "IV", "V"};
    return Value >= 1 && Value <= 5 ? QStringLiteral("Kategorie %1").arg(QLatin1String(Zahlen[Value - 1]))
                                    : QString();
}
} // namespace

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

void TLastParameterPresenterESP::RecalcSchnee(TSchneePfad Pfad)
{
    CalcESP_LastParameter::RecalcSchneelast(FParameter, FHaus, Pfad);
}

void TLastParameterPresenterESP::RecalcWind()
{
    CalcESP_LastParameter::RecalcWindlast(FParameter, FHaus);
}

void TLastParameterPresenterESP::SelectSchneeZone(int ListIndex)
{
    FListIndex = ListIndex;
    UpdateSchneelast();
}

void TLastParameterPresenterESP::SelectWindZone(int ListIndex)
{
    FParameter.SetWLZ(static_cast<TWLZ_E>(ListIndex + 1));
    UpdateWindlast();
}

void TLastParameterPresenterESP::UpdateSchneelast()
{
    if (!FState.Schnee.ZoneChecked) {
        if (!FOeffnet)
            RecalcSchnee(TSchneePfad::Getippt);
        NotifyChange();
        Raise(OnParameterChanged);
        return;
    }
    // The list shows the stored zone unless the planner just chose another.
    const int zone = FListIndex >= 0 ? FListIndex + 1 : StoredSchneeZone();
    FListIndex = -1;
    if (zone == StoredSchneeZone()) {
        RecalcSchnee(TSchneePfad::ZoneUnveraendert);
        NotifyChange();
        Raise(OnParameterChanged);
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
    RecalcSchnee(TSchneePfad::ZoneGeaendert);
    NotifyChange();
    Raise(OnParameterChanged);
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
    return Value >= 1 && Value <= 4 ? QStringLiteral("Klasse %1").arg(QChar(u'A' + Value - 1)) : QString();
}

void TLastParameterPresenterITA::ShowOwn()
{
    const int zone = FParameter.GetWLZ();
    FState.WindZoneText = zone >= 1 && zone <= 9 ? QStringLiteral("Zone %1").arg(zone) : QString();
    static const char* const Umgebungen[] = {"Offen", "Normal", "Abgeschirmt"};
    const int umgebung = FParameter.GetUmgebung();
    FState.UmgebungText =
        umgebung >= 1 && umgebung <= 3 ? QString::fromLatin1(Umgebungen[umgebung - 1]) : QString();
    FState.AbstandKm = FParameter.GetAbstandZurKueste() / 1000.0;
}

void TLastParameterPresenterITA::RecalcSchnee(TSchneePfad Pfad)
{
    CalcITA_LastParameter::RecalcSchneelast(FParameter, FHaus, Pfad);
}

void TLastParameterPresenterITA::RecalcWind()
{
    CalcITA_LastParameter::RecalcWindlast(FParameter, FHaus);
}

void TLastParameterPresenterITA::SetWindZone(int Value)
{
    if (Value == FParameter.GetWLZ())
        return;
    FParameter.SetWLZ(static_cast<TWLZ_I>(Value));
    UpdateWindlast();
}

void TLastParameterPresenterITA::SetUmgebung(int Value)
{
    if (Value == FParameter.GetUmgebung())
        return;
    FParameter.SetUmgebung(static_cast<TUmgebungSchnee_I>(Value));
    UpdateSchneelast();
}

void TLastParameterPresenterITA::SetAbstandKm(double Km)
{
    const std::int32_t meter = LastParameterLaender::KmToMeter(Km);
    if (meter == FParameter.GetAbstandZurKueste())
        return;
    FParameter.SetAbstandZurKueste(meter);
    UpdateWindlast();
}

// France.

TLastParameterPresenterFRA::TLastParameterPresenterFRA(TLastParameterFRA Parameter, THausParameterList Haus,
                                                       TKonfigurationen Konfigurationen,
                                                       const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{
    FState.ExponiertVisible = true;
}

QString TLastParameterPresenterFRA::GelaendeText(int Value) const
{
    return Roemisch(Value);
}

void TLastParameterPresenterFRA::RecalcSchnee(TSchneePfad Pfad)
{
    CalcFRA_LastParameter::RecalcSchneelast(FParameter, FHaus, Pfad);
}

void TLastParameterPresenterFRA::RecalcWind()
{
    CalcFRA_LastParameter::RecalcWindlast(FParameter, FHaus);
}

void TLastParameterPresenterFRA::SelectWindZone(int ListIndex)
{
    FParameter.SetWLZ(static_cast<TWLZ_F>(ListIndex + 1));
    UpdateWindlast();
}

// United Kingdom.

TLastParameterPresenterUK::TLastParameterPresenterUK(TLastParameterUK Parameter, THausParameterList Haus,
                                                     TKonfigurationen Konfigurationen, const TLangList* Texts)
    : TLastParameterLandPresenter(Parameter.Object(), Haus, Konfigurationen, Texts)
    , FParameter(Parameter)
{}

QString TLastParameterPresenterUK::GelaendeText(int Value) const
{
    static const char* const Texte[] = {"See", "Land", "Stadt"};
    return Value >= 1 && Value <= 3 ? QString::fromLatin1(Texte[Value - 1]) : QString();
}

void TLastParameterPresenterUK::ShowOwn()
{
    FState.AbstandKm = FParameter.GetAbstandZurKueste() / 1000.0;
    FState.VbMap = FParameter.GetVbMap();
}

void TLastParameterPresenterUK::RecalcSchnee(TSchneePfad Pfad)
{
    CalcUK_LastParameter::RecalcSchneelast(FParameter, FHaus, Pfad);
}

void TLastParameterPresenterUK::RecalcWind()
{
    CalcUK_LastParameter::RecalcWindlast(FParameter, FHaus);
}

void TLastParameterPresenterUK::SetAbstandKm(double Km)
{
    const std::int32_t meter = LastParameterLaender::KmToMeter(Km);
    if (meter == FParameter.GetAbstandZurKueste())
        return;
    FParameter.SetAbstandZurKueste(meter);
    UpdateWindlast();
}

void TLastParameterPresenterUK::SetVbMap(double Value)
{
    if (Value == FParameter.GetVbMap())
        return;
    FParameter.SetVbMap(Value);
    UpdateWindlast();
}
