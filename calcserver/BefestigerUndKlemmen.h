#pragma once

// The rows of the bill counted per position: cross connectors, roof fasteners (in sets where the
// catalogue offers them), end and module clamps, with the screws, nuts and brackets they name.

#include "DBFastening.h"
#include "DBRails.h"
#include "PlanungsParameter.h"

namespace Materialbestimmung {

void AddBefestigerAndKlemmen(const TPlanungsParameterList& Konfiguration, const TModuleEndClamps& EndClamps,
                             const TModuleClamps& Clamps, const TClampScrews& ClampScrews,
                             const TXStones& XStones, const TNuts& Nuts, const TBrackets& Brackets,
                             const TWoodScrews& WoodScrews, const TRoofHooks& RoofHooks,
                             const THangerBolts& HangerBolts, double Dachneigung, int Language);

} // namespace Materialbestimmung
