#pragma once

// The points an entity keeps of its own outline. While a view rebuilds its drawing under a
// TBlockArenaScope they are cut from the arena's pages as the entity is: a rebuild makes a hundred
// thousand faces, and a heap block for the few points of each cost more than the rest of the face.

#include "BlockArena.h"
#include "CADTypes.h"

#include <vector>

using TEntityPointList = std::vector<TPoint3D, UniObject::TBlockAllocator<TPoint3D>>;
