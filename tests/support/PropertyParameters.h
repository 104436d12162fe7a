#pragma once

// How many cases a property test runs and from which seed: fixed and few in the test run, so that
// a run repeats; TALBRIX_PROPERTY_CASES asks for more, TALBRIX_PROPERTY_SEED for another seed.

#include <QtGlobal>
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdio>
#include <sstream>
#include <string>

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

// Runs Property as RapidCheck does and fails the test with its report, the shrunk case in it.
template <class Property>
void CheckProperty(const std::string& Name, Property&& P, const rc::detail::TestParams& Params)
{
    rc::detail::TestMetadata metadata;
    metadata.id = Name;
    metadata.description = Name;
    const auto result = rc::detail::checkTestable(std::forward<Property>(P), metadata, Params);
    std::ostringstream text;
    rc::detail::printResultMessage(result, text);
    if (!result.template is<rc::detail::SuccessResult>())
        ADD_FAILURE() << text.str();
    else
        std::printf("%s: %s\n", Name.c_str(), text.str().c_str()); // with the tags' distribution, if any
}
