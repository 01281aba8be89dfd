// The cut list against its lower bound and against plain first-fit
// decreasing: bars and time, on random pieces and on instances whose
// optimum is known (triplets that fill a bar exactly). Prints a table; the
// times are medians of several runs.
#include "cutlist/BinPacking.h"
#include "cutlist/CutPlan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kovanor::cutlist;
using Clock = std::chrono::steady_clock;

namespace {

// One benchmark case: each group is planned on its own, and the bar counts of all groups are added
// up; -1 in knownOptimum prints as "-".
struct Instance {
    std::string name;
    std::vector<std::vector<double>> groups; // pieces in mm, per designation
    CutSettings settings;
    long knownOptimum = -1; // bars, when known
};

// Draws n lengths uniformly from low to high inclusive, as integers stored in doubles.
std::vector<double> randomPieces(int n, double low, double high, std::mt19937& rng)
{
    // Whole millimetres, as drawings give them.
    std::uniform_int_distribution<int> length(static_cast<int>(low), static_cast<int>(high));
    std::vector<double> pieces(n);
    for (double& p : pieces)
        p = length(rng);
    return pieces;
}

// Falkenauer's triplets on a 12 m bar without kerf: each bar of the optimum
// holds three pieces that fill it exactly.
std::vector<double> triplets(int count, std::mt19937& rng)
{
    // Bar 12000 mm, quarter 3000 mm.
    const int bar = 12000, quarter = bar / 4;
    std::vector<double> pieces;
    for (int t = 0; t < count; ++t) {
        // The largest piece lies between 4560 and 5880 mm, under half a bar.
        const int a = std::uniform_int_distribution<int>(bar * 38 / 100, bar * 49 / 100)(rng);
        // b and the remainder c = 12000 - a - b both come out above 3000: for a = 5000, b and c
        // each lie in 3001..3999. With every piece above a quarter, no bar takes four, so the
        // optimum is exactly count bars.
        const int b = std::uniform_int_distribution<int>(quarter + 1, bar - a - quarter - 1)(rng);
        pieces.insert(pieces.end(), { double(a), double(b), double(bar - a - b) });
    }
    // Shuffled so the input order does not give the triplets away.
    std::shuffle(pieces.begin(), pieces.end(), rng);
    return pieces;
}

// Summed over all groups of an instance: bars from planCuts, its lower bound, first-fit bars,
// times and groups proven optimal.
struct Row {
    long bars = 0, lowerBound = 0, ffd = 0;
    double ms = 0, ffdMs = 0;
    int optimalGroups = 0;
};

// Takes its vector by value, so sorting leaves the caller's untouched; for an even size it returns
// the upper middle (size 4 gives index 2), and it needs at least one element, which runs >= 1
// ensures.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each run times planCuts over all groups and then first-fit over the same groups; the times
// become medians, while the counts are those of the last run.
Row measure(const Instance& inst, int runs)
{
    Row row;
    std::vector<double> times, ffdTimes;
    for (int r = 0; r < runs; ++r) {
        Row once;
        auto t0 = Clock::now();
        for (const auto& pieces : inst.groups) {
            const CutPlan plan = planCuts(pieces, inst.settings);
            once.bars += static_cast<long>(plan.bars.size());
            // A group whose plan gives no lower bound adds 0 to it.
            once.lowerBound += plan.lowerBoundBars.value_or(0);
            once.optimalGroups += plan.optimal ? 1 : 0;
        }
        auto t1 = Clock::now();
        for (const auto& pieces : inst.groups)
            once.ffd += static_cast<long>(planCutsFirstFit(pieces, inst.settings).bars.size());
        auto t2 = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ffdTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        row.bars = once.bars, row.lowerBound = once.lowerBound, row.ffd = once.ffd;
        row.optimalGroups = once.optimalGroups;
    }
    row.ms = median(times);
    row.ffdMs = median(ffdTimes);
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    // --runs N sets the repetitions; a value that does not parse gives 0 and is raised to 1, and a
    // trailing --runs with no value is ignored.
    int runs = 3;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));

    // A fixed seed gives the same instances on every run of the program.
    std::mt19937 rng(20261212);
    CutSettings cut; // 12 m bars, kerf 3 mm
    CutSettings exact = cut;
    // Triplets fill a bar exactly only when cuts cost nothing.
    exact.kerf = 0;
    std::vector<Instance> instances;
    for (int n : { 10, 100, 1000, 10000 })
        instances.push_back(
            { "random " + std::to_string(n) + " pieces, 1 designation", { randomPieces(n, 300, 6000, rng) }, cut });
    for (int n : { 10, 100, 1000, 10000 })
        instances.push_back({ "random short " + std::to_string(n) + " pieces, 1 designation",
            { randomPieces(n, 100, 2500, rng) }, cut });
    {
        // 50 groups of 200 pieces, 10,000 in all.
        Instance many { "random 10000 pieces, 50 designations", {}, cut };
        for (int g = 0; g < 50; ++g)
            many.groups.push_back(randomPieces(200, 300, 6000, rng));
        instances.push_back(many);
    }
    // As a bill of materials has them: few distinct lengths, many of each.
    for (int n : { 100, 1000, 10000 }) {
        // Twenty distinct lengths, and each piece picks one of them uniformly.
        const std::vector<double> lengths = randomPieces(20, 300, 7000, rng);
        std::vector<double> pieces;
        std::uniform_int_distribution<int> pick(0, 19);
        for (int i = 0; i < n; ++i)
            pieces.push_back(lengths[pick(rng)]);
        instances.push_back({ "20 lengths " + std::to_string(n) + " pieces, 1 designation", { pieces }, cut });
    }
    for (int n : { 100, 1000, 10000 })
        instances.push_back({ "random long " + std::to_string(n) + " pieces, 1 designation",
            { randomPieces(n, 2000, 7000, rng) }, cut });
    {
        // 50 groups of 66 triplets: 198 pieces and 66 bars per group, 9,900 pieces and 3,300 bars
        // in all.
        Instance many { "triplets 9900 pieces, 50 designations", {}, exact, 50 * 66 };
        for (int g = 0; g < 50; ++g)
            many.groups.push_back(triplets(66, rng));
        instances.push_back(many);
    }
    // t triplets give 3t pieces and an optimum of t bars, as 3333 gives 9,999 pieces on 3,333
    // bars.
    for (int t : { 4, 33, 333, 3333 }) {
        Instance inst { "triplets " + std::to_string(3 * t) + " pieces", { triplets(t, rng) }, exact, t };
        instances.push_back(inst);
    }

    std::printf("%-42s %8s %8s %8s %8s %9s %10s %10s\n", "instance", "optimum", "bound", "bars", "FFD", "proven", "ms",
        "FFD ms");
    for (const Instance& inst : instances) {
        const Row r = measure(inst, runs);
        // The proven column prints groups proven optimal over the number of groups, as 50/50.
        std::printf("%-42s %8s %8ld %8ld %8ld %5d/%-3zu %10.1f %10.1f\n", inst.name.c_str(),
            inst.knownOptimum >= 0 ? std::to_string(inst.knownOptimum).c_str() : "-", r.lowerBound, r.bars, r.ffd,
            r.optimalGroups, inst.groups.size(), r.ms, r.ffdMs);
        // Flushed per row so each result shows as soon as it is measured, before the slower
        // instances finish.
        std::fflush(stdout);
    }
}
