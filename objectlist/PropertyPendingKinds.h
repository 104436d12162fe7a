#pragma once

// The kinds whose values are pictures, streams, tables, choices and bundles of lists. Kept for the
// includes that still name it; new code includes the kind headers themselves.

#include "PropertyMultiList.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
