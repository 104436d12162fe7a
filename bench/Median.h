#pragma once

// Medians of wall times: on a shared machine a few disturbed runs move the median far less than
// the mean.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

// The median of Values, 0 for none.
inline double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    const auto middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
    std::nth_element(Values.begin(), middle, Values.end());
    return *middle;
}

// Times one stretch of work after the other (Start, Stop) and answers their median in seconds.
class TMedian
{
public:
    void Start() { FStart = std::chrono::steady_clock::now(); }
    void Stop()
    {
        FTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count());
    }
    double Median() const { return ::Median(FTimes); }
    // The first stretch timed (the cold one), 0 for none.
    double First() const { return FTimes.empty() ? 0 : FTimes.front(); }

private:
    std::chrono::steady_clock::time_point FStart;
    std::vector<double> FTimes;
};
