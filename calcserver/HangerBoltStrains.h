#pragma once

// The loads a hanger bolt may carry are computed for the request (its hanger-bolt parameters and
// roof covering) and written into the configuration's copy of the bolt; concrete roofs use one
// separately specified anchor instead. Bolt configurations also record the screw edge distance.

#include "DBFastening.h"
#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "PlanungsParameter.h"

namespace HangerBoltStrains {

// Appends the concrete anchor "Betondübel" (10 kN parallel and pressure, -10 kN suction).
THangerBolt AddBetonduebel(THangerBolts& Bolts);

// Sets the bolt's three strain values from its resistances; a bolt without yield moment keeps its
// own. On corrugated fibre cement the parameters are set to a 0.4 mm steel sheet first (the change
// stays in Parameter for the rest of the call).
void SetHangerBoltStrains(const THangerBolt& Bolt, const TStockSchraubenList& Parameter,
                          const THausParameterList& Haus);

// The screw edge distance of a bolt configuration: permitted, present and their ratio (9.99 when
// the house gives no rafter width).
void SetSchraubenRandAbstand(const TPlanungsParameterList& Konfiguration, const THangerBolt& Bolt,
                             const TStockSchraubenList& Parameter, const THausParameterList& Haus);

} // namespace HangerBoltStrains
