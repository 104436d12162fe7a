#pragma once

// The pages the planner control is built with, registered once per process.

class TPageCatalogue;

namespace ControlPages {
const TPageCatalogue& Catalogue();
} // namespace ControlPages
