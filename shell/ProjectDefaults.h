#pragma once

// The values a new project starts with: the author and print options of the user, the planning's
// rail and layout options, the hanger bolts, the load input mode and the house.

class TProjectData;

namespace ProjectDefaults {
void Apply(const TProjectData& Project);
} // namespace ProjectDefaults
