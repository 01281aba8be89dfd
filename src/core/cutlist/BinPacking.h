#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// One-dimensional bin packing with one bin size: the heart of the cut list.
// Sizes are whole units (the cut list uses micrometres, a piece's length plus
// one kerf); every size must be positive and no greater than the capacity.
namespace kovanor::cutlist {

using Size = std::int64_t;

// Bins as lists of item indices (into the sizes given).
using Packing = std::vector<std::vector<int>>;

// The trivial bound: ceil(sum / capacity).
long lowerBoundL1(const std::vector<Size>& sizes, Size capacity);

// Martello and Toth's L2: for each threshold a <= C/2, the items above
// C - a need a bin each, the items in (C/2, C - a] a bin each too, and the
// items in [a, C/2] fill what those leave free before they need more.
// Never below L1.
long lowerBoundL2(const std::vector<Size>& sizes, Size capacity);

// Plain first-fit decreasing, the yardstick.
Packing firstFitDecreasing(const std::vector<Size>& sizes, Size capacity);

// Best-fit decreasing: each item, largest first, into the bin it leaves
// fullest.
Packing bestFitDecreasing(const std::vector<Size>& sizes, Size capacity);

// How hard packBins tries. The work budgets make the answer the same on
// every run and machine; the deadline only guards against a slow machine.
struct PackLimits {
    int exactMaxItems = 60; // branch and bound up to this many items
    long exactNodeBudget = 500'000; // nodes of the branch and bound
    long improveBudget = 40'000'000; // steps of the local search, at most
    long improveBudgetPerItem = 25'000; // and at most this many per item
    long improveBudgetFloor = 5'000'000; // but never less than this
    size_t valueCorrectionMaxTypes = 60; // sequential value correction up to this many lengths
    int valueCorrectionPasses = 60;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct PackResult {
    Packing bins; // fullest first
    long lowerBound = 0; // L2
    bool optimal = false; // bins.size() == lowerBound, or proven by the exhaustive search
};

// The fewest bins it can find: minimum bin slack and best-fit decreasing,
// then, for small instances, branch and bound, and where that does not
// finish a local search that empties the least filled bins into the
// others. Stops as soon as it meets the lower bound.
PackResult packBins(const std::vector<Size>& sizes, Size capacity, const PackLimits& limits = {});

// The sum of the sizes in one bin.
Size binLoad(const std::vector<int>& bin, const std::vector<Size>& sizes);

} // namespace kovanor::cutlist
