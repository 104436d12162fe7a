#pragma once

// How many cases a property test runs and from which seed: fixed and few in the test run, so that
// a run repeats; TALBRIX_PROPERTY_CASES asks for more, TALBRIX_PROPERTY_SEED for another seed.

#include <QtGlobal>
#include <rapidcheck.h>

inline rc::detail::TestParams PropertyParameters(int Cases, int MaxSize)
{
    rc::detail::TestParams params;
    params.seed = qEnvironmentVariableIsSet("TALBRIX_PROPERTY_SEED")
                      ? qEnvironmentVariable("TALBRIX_PROPERTY_SEED").toULongLong()
                      : 20261217;
    params.maxSuccess = qEnvironmentVariableIsSet("TALBRIX_PROPERTY_CASES")
                            ? qEnvironmentVariableIntValue("TALBRIX_PROPERTY_CASES")
                            : Cases;
    params.maxSize = MaxSize;
    return params;
}
