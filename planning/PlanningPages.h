#pragma once

// Registers the planning page in the planner's page catalogue.

class TPageCatalogue;

namespace PlanningPages {
void Register(TPageCatalogue& Catalogue);
} // namespace PlanningPages
