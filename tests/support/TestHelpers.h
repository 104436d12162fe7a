#pragma once

// Helpers shared by the test executables of the object-list library and every layer above it.

#include "MessageCollector.h"
#include "TestFiles.h"
