#pragma once

// What the earlier planners wrote into a load record when a planner opened a file on their load page
// and edited it there: a small model of each, checked against files those planners wrote. They
// keep the fields they do not know as they are.
//
// - VorEingabeart: keeps neither the input mode of a load nor a typed value apart. Its page opens a
//   section on its zone unless no zone is stored and a load is (Germany: as the input mode says, the
//   manual mode with both sections on direct entry); it takes a gable-side hip face's shape
//   coefficient from the main roof's pitch and a trough's from its pitch.
// - VorGetrenntenWerten: keeps the input mode of each load (opening a section as it was left), else
//   as above; the hip face's own shape coefficient, a trough's from its pitch.
// - VorMarken: keeps typed values apart as this planner does and derives every load from the inputs
//   (a trough's from its pitch), but writes no marks of what it wrote.
//
// The first two recompute a section on its zone after every input and keep a direct-entry section's
// load as it is: typing stores the load itself.

#include "LastenAbleitung.h"

#include <ostream>

namespace FruehererPlaner {

enum TPlaner
{
    VorEingabeart,
    VorGetrenntenWerten,
    VorMarken
};

inline const char* Name(TPlaner Planer)
{
    static const char* const namen[] = {"VorEingabeart", "VorGetrenntenWerten", "VorMarken"};
    return namen[Planer];
}

struct TBearbeitung
{
    enum TArt
    {
        Neigung,
        Gelaendehoehe,
        Radio,
        Tippen
    };
    TArt Art;
    bool Schnee = true;
    bool Direkt = true;
    double Wert = 0;
};

inline std::ostream& operator<<(std::ostream& os, const TBearbeitung& B)
{
    const char* arten[] = {"Neigung", "Gelaendehoehe", "Radio", "Tippen"};
    return os << arten[B.Art] << (B.Schnee ? " Schnee" : " Wind") << (B.Direkt ? " direkt " : " Zone ")
              << B.Wert;
}

// The earlier planner's load page open on a record.
class TSeite
{
public:
    TSeite(TPlaner Planer, TLand Land, const TLastParameterBase& P, const THausParameterList& H)
        : FPlaner(Planer)
        , FLand(Land)
        , P(P)
        , H(H)
    {
        const bool gesperrt = Gesperrt();
        FSchneeDirekt = !gesperrt && Oeffnen(P.GetSchneeEingabe(), !SchneeZone() && P.GetSchneeLast() > 0);
        FWindDirekt =
            !gesperrt && Oeffnen(P.GetWindEingabe(), !WindZone() && P.GetBoeengeschwindigkeitsdruck() > 0);
        if (FPlaner != VorEingabeart) {
            Eingabe(true, FSchneeDirekt);
            Eingabe(false, FWindDirekt);
        }
        Neuberechnen();
    }

    bool Direkt(bool Schnee) const { return Schnee ? FSchneeDirekt : FWindDirekt; }
    // Germany's postal-code and map modes lock both sections to their zones.
    bool Gesperrt() const
    {
        if (FLand != D)
            return false;
        const TLastEingabeTyp typ = TLastParameter(P.Object()).GetEingabeTyp();
        return typ == wtPLZ || typ == wtMapQuery;
    }
    // Whether the page lets the planner make the edit: radios and typing outside the locked modes,
    // typing only into a direct-entry field, the altitude only while the snow is on its zone.
    bool Moeglich(const TBearbeitung& B) const
    {
        switch (B.Art) {
        case TBearbeitung::Neigung: return true;
        case TBearbeitung::Gelaendehoehe: return !FSchneeDirekt;
        case TBearbeitung::Radio: return !Gesperrt();
        case TBearbeitung::Tippen: return !Gesperrt() && Direkt(B.Schnee);
        }
        return false;
    }

    void Bearbeiten(const TBearbeitung& B)
    {
        if (!Moeglich(B))
            return;
        switch (B.Art) {
        case TBearbeitung::Neigung: H.SetDachneigung(B.Wert); break;
        case TBearbeitung::Gelaendehoehe: P.SetGelaendehoeheInM(static_cast<std::int32_t>(B.Wert)); break;
        case TBearbeitung::Radio:
            (B.Schnee ? FSchneeDirekt : FWindDirekt) = B.Direkt;
            if (FPlaner != VorEingabeart)
                Eingabe(B.Schnee, B.Direkt);
            break;
        case TBearbeitung::Tippen:
            if (FPlaner == VorMarken)
                B.Schnee ? P.SchneeLastTippen(B.Wert) : P.WindLastTippen(B.Wert);
            else
                B.Schnee ? P.SetSchneeLast(B.Wert) : P.SetBoeengeschwindigkeitsdruck(B.Wert);
            break;
        }
        Neuberechnen();
    }

private:
    bool Oeffnen(TLastEingabe Gespeichert, bool DirektOhneZone) const
    {
        if (FPlaner != VorEingabeart && Gespeichert != leUnbekannt)
            return Gespeichert == leDirekt;
        if (FLand == D)
            return TLastParameter(P.Object()).GetEingabeTyp() == wtCustom;
        return DirektOhneZone;
    }
    bool SchneeZone() const { return TLastParameter(P.Object()).GetSLZ() != szNone; }
    bool WindZone() const
    {
        if (FLand == GB)
            return TLastParameterUK(P.Object()).GetVbMap() > 0;
        return TLastParameter(P.Object()).GetWLZ() != wzNone;
    }
    // The radio as the planner writes it: the one before the typed values drops none.
    void Eingabe(bool Schnee, bool Direkt) const
    {
        if (FPlaner == VorMarken)
            Schnee ? P.SetSchneeDirekt(Direkt) : P.SetWindDirekt(Direkt);
        else
            Schnee ? P.SetSchneeEingabe(Direkt ? leDirekt : leZone)
                   : P.SetWindEingabe(Direkt ? leDirekt : leZone);
    }
    void Neuberechnen() const
    {
        const LastenAbleitung::TLastwerte zone = LastenAbleitung::ZonenwerteVon(
            FPlaner == VorEingabeart ? LastenAbleitung::fpOhneEingabeart : LastenAbleitung::fpOhneKehle,
            FLand, P, H);
        if (FPlaner == VorMarken) {
            // It derives both loads: the typed value where one was typed, the zone's otherwise.
            const bool schneeGetippt = FSchneeDirekt && P.HatSchneeLastGetippt();
            const bool windGetippt = FWindDirekt && P.HatWindLastGetippt();
            P.SetSchneeLast(schneeGetippt ? P.GetSchneeLastGetippt() : zone.SchneeLast);
            P.SetBoeengeschwindigkeitsdruck(windGetippt ? P.GetWindLastGetippt()
                                                        : zone.Boeengeschwindigkeitsdruck);
            return;
        }
        // A roof the formulas do not know leaves the snow load as it was; Germany and France keep
        // the pressure where none can be computed, the others store 0.
        if (!FSchneeDirekt && zone.SchneeFormbeiwert != -1 && zone.SchneeAbminderung != -1)
            P.SetSchneeLast(zone.SchneeLast);
        if (!FWindDirekt && (zone.Boeengeschwindigkeitsdruck > 0 || (FLand != D && FLand != F)))
            P.SetBoeengeschwindigkeitsdruck(zone.Boeengeschwindigkeitsdruck);
    }

    TPlaner FPlaner;
    TLand FLand;
    TLastParameterBase P;
    THausParameterList H;
    bool FSchneeDirekt = false;
    bool FWindDirekt = false;
};

} // namespace FruehererPlaner
