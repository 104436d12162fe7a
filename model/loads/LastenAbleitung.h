#pragma once

// The loads of a project, derived in one place from what the planner entered (country, zones,
// postal code, altitude, terrain, flags, and a value only where one was typed) and from the roof as
// it is at that moment (the pitch of the face that carries the modules, the roof form, the height).
// The calculation, the load pages, the report and the file reader all take them from here; the
// derived values stored in the load record are written for readers of the file, never read back as
// the source of a load.

#include "HausParameterList.h"
#include "LastParameter.h"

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
    // The snow (the wind) load is the value the planner typed, not that of the zone: the zone's
    // figures then give no load.
    bool SchneeGetippt = false;
    bool WindGetippt = false;
};

// The country whose load page and formulas a project takes: its stored one, Germany for a value
// outside the five.
TLand LastLand(TLand Land);

// The loads of the record's zones and site for the roof, with no typed value; a load that cannot be
// computed is 0. OhneHoehenfaktor leaves the German wind without its altitude factor, as files
// written before it stored it.
TLastwerte AusZonen(TLand Land, const TLastParameterBase& P, const THausParameterList& H,
                    bool OhneHoehenfaktor = false);
// The loads the calculation takes: those of the zones, where the planner typed a value that value
// (the snow load per m² of plan, turned onto the slope with the cosine of the roof as it is now).
TLastwerte Ableiten(TLand Land, const TLastParameterBase& P, const THausParameterList& H);

// Writes the derived loads into the record and sets its validity as the country decides.
void Schreiben(TLand Land, const TLastParameterBase& P, const THausParameterList& H);
void Schreiben(const TProjectData& Project);

// The text of the choice on the load page without which the snow (the wind) load cannot be
// computed, as the project's country asks for them (zone, Italy's snow exposure, terrain category,
// the UK's wind speed); 0 when none is missing.
int FehlendeSchneeWahl(const TProjectData& Project);
int FehlendeWindWahl(const TProjectData& Project);

// The project's country changes to Land: the loads entered for the country being left are reset,
// the new country's input starts afresh.
void LandWechseln(const TProjectData& Project, TLand Land);

// A record that does not keep its typed values apart (written before it did) tells them by
// comparison: a stored load that differs from what its own stored inputs give was typed, one that
// equals it follows its zone. VorHoehenfaktor: a German file written before the wind's altitude
// factor, whose zone pressures lack it. Marks the record, so that nothing is taken over twice.
void EingabenUebernehmen(TLand Land, const TLastParameterBase& P, const THausParameterList& H,
                         bool VorHoehenfaktor = false);

} // namespace LastenAbleitung
