#pragma once

// The loads of a project, derived in one place from what the planner entered (country, zones,
// postal code, altitude, terrain, flags, and a value only where one was typed) and from the roof as
// it is at that moment (the pitch of the face that carries the modules, the roof form, the height).
// The calculation, the load pages, the report and the file reader all take them from here; the
// derived values stored in the load record are written for readers of the file, never read back as
// the source of a load.

#include "HausParameterList.h"
#include "LastParameter.h"

#include <QString>

#include <vector>

class TProjectData;

namespace LastenAbleitung {

struct TLastwerte
{
    double SchneelastAufDemBoden = 0;
    double SchneeFormbeiwert = 0;
    double SchneeAbminderung = 0;
    // Per m² of plan, as the exceptional load; the calculation turns both onto the slope.
    double SchneeLast = 0;
    double aussergewoehnlicheLast = 0;
    double Boeengeschwindigkeitsdruck = 0;
    // The zone's snow load could be computed: a load of 0 is then a roof too steep to hold snow.
    bool SchneeBerechnet = false;
    // The snow (the wind) load is the value the planner typed, not that of the zone: the zone's
    // figures then give no load.
    bool SchneeGetippt = false;
    bool WindGetippt = false;
};

// The country whose load page and formulas a project takes: its stored one, Germany for a value
// outside the five.
TLand LastLand(TLand Land);

// The loads of the record's zones and site for the roof, with no typed value; a load that cannot be
// computed is 0.
TLastwerte AusZonen(TLand Land, const TLastParameterBase& P, const THausParameterList& H);
// The loads the calculation takes: those of the zones, where the planner typed a value that value
// (the snow load per m² of plan, turned onto the slope with the cosine of the roof as it is now); a
// value of a file that could not show it as typed is taken only where it lies above the zone's.
TLastwerte Ableiten(TLand Land, const TLastParameterBase& P, const THausParameterList& H);

// The formulas earlier planners took the zones' loads with: the German wind before the altitude
// factor; Spain, Italy and the UK before the trough's valley, and before that also before the hip
// face's own shape coefficient.
enum TFruehererPlaner : std::uint8_t
{
    fpHeute,
    fpOhneHoehenfaktor,
    fpOhneKehle,
    fpOhneEingabeart,
};
TLastwerte ZonenwerteVon(TFruehererPlaner Planer, TLand Land, const TLastParameterBase& P,
                         const THausParameterList& H);

// Whether the country's snow formulas know the roof's form (a flat roof abroad they do not): a
// snow load typed for another cannot be put on its slope.
bool SchneeformelFuerDach(TLand Land, const TLastParameterBase& P, const THausParameterList& H);
// Why a snow load cannot be typed for the roof (a flat roof abroad), naming what to choose instead;
// empty where it can.
QString GetippteSchneeAbgelehnt(TLand Land, const TLastParameterBase& P, const THausParameterList& H);

// Writes the derived loads into the record, with the marks of what was written, and sets their
// validity: a load above 0, or a snow load of 0 that the zone gives (a roof too steep to hold snow).
void Schreiben(TLand Land, const TLastParameterBase& P, const THausParameterList& H);
void Schreiben(const TProjectData& Project);

// Why a load cannot be computed: a choice missing on the load page, as the project's country asks
// for them (zone, Italy's snow exposure, terrain category, the UK's wind speed; Wahl is its text),
// or the roof form, the pitch, the building height or the altitude, each with a sentence that names
// it; urKeine where the load can be computed or no cause is known.
struct TFehlendeLast
{
    enum TUrsache : std::uint8_t
    {
        urKeine,
        urWahl,
        urDachform,
        urDachneigung,
        urGebaeudehoehe,
        urGelaendehoehe,
    };
    TUrsache Ursache = urKeine;
    int Wahl = 0;
    QString Text;
};
TFehlendeLast SchneeFehlt(const TProjectData& Project);
TFehlendeLast WindFehlt(const TProjectData& Project);

// The project's country changes to Land: the loads entered for the country being left are reset,
// the new country's input starts afresh.
void LandWechseln(const TProjectData& Project, TLand Land);

// A load of a file that cannot show whether it was typed: the stored one and the zone's.
struct TUnklareLast
{
    bool Schnee;
    double Gespeichert;
    double AusZone;
};

// A record read from a file, whose loads may have been written or changed by a planner that cannot
// show typed and derived loads apart (written before this planner kept them apart, or changed since
// by one that knows only the loads). A section as this planner wrote it tells what was typed. Of any
// other: a load that equals what the zone of any planner gives for the inputs as they are follows
// the zone; one retyped in a direct-entry field that held a typed value, or stored where the zone
// gives none, was typed; any other may have been typed or left behind, and the higher of it and the
// zone's is taken from now on, until the planner types a value or chooses the zone: those loads are
// returned, for the planner to be told. VorHoehenfaktor: a German file written before the wind's
// altitude factor. Marks the record, so that nothing is taken over twice.
std::vector<TUnklareLast> EingabenUebernehmen(TLand Land, const TLastParameterBase& P,
                                              const THausParameterList& H, bool VorHoehenfaktor = false);

// What the planner is told of an unclear load when the project opens, naming the page (its caption)
// where it is changed.
QString Hinweis(const TUnklareLast& Last, const QString& Seite);

} // namespace LastenAbleitung
