#pragma once

// Numeric helpers of the model: degree conversion, the ±1.7e308 "none" value of running extremes,
// truncation that never overflows, the relative tolerance of equal values, and a search for the first
// index of a monotone condition (so that position searches never walk long rows one by one).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ModelMath {

inline constexpr double GradZuRad = 0.017453292519943295769;
// Start value of running minima (+) and maxima (-); also the answer "none" of position searches.
inline constexpr double KeinWert = 1.7e308;

// Truncation toward zero into a 32-bit integer; beyond the range it saturates, NaN gives 0.
inline std::int32_t TruncInt(double Value)
{
    if (std::isnan(Value))
        return 0;
    if (Value >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (Value <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(Value);
}

// Truncation toward zero for rectangle coordinates; saturates far beyond any roof, NaN gives 0.
inline std::int64_t TruncInt64(double Value)
{
    constexpr double limit = 4.0e18;
    if (std::isnan(Value))
        return 0;
    if (Value >= limit)
        return static_cast<std::int64_t>(limit);
    if (Value <= -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(Value);
}

// The fractional part with the sign of the value (x - trunc(x)); 0 for infinities and NaN.
inline double Frac(double Value)
{
    if (!std::isfinite(Value))
        return 0.0;
    return Value - std::trunc(Value);
}

// Equal within max(1e-12 x the smaller magnitude, 1e-12).
inline bool SameValue(double A, double B)
{
    const double tolerance = std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
    return std::fabs(A - B) <= tolerance;
}

// The first index in [Low, High] for which Test holds, where Test is false up to some index and true
// from there on; High + 1 when it never holds.
template <class Test> std::int64_t FirstIndex(std::int64_t Low, std::int64_t High, const Test& Holds)
{
    std::int64_t lo = Low;
    std::int64_t hi = High + 1;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (Holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The last index in [Low, High] for which Test holds, where Test is true up to some index and false
// from there on; Low - 1 when it never holds.
template <class Test> std::int64_t LastIndex(std::int64_t Low, std::int64_t High, const Test& Holds)
{
    return FirstIndex(Low, High, [&](std::int64_t i) { return !Holds(i); }) - 1;
}

} // namespace ModelMath
