#pragma once

#include "cutlist/BinPacking.h"

#include <chrono>
#include <optional>
#include <vector>

// Cutting pieces out of stock bars: stock lengths, kerf and end trim turned
// into bin packing and back. Lengths are in mm.
namespace kovanor::cutlist {

// A stock length that can be ordered, optionally at a price per metre and
// in a limited number of bars.
struct StockLength {
    StockLength(double mm = 12000, std::optional<double> price = {}, std::optional<int> bars = {})
        : length(mm)
        , pricePerMetre(price)
        , limit(bars)
    {
    }
    double length; // mm
    std::optional<double> pricePerMetre; // any currency
    std::optional<int> limit; // bars available; unlimited when absent

    bool operator==(const StockLength&) const = default;
};

struct CutSettings {
    std::vector<StockLength> stock { StockLength {} };
    double kerf = 3; // mm lost at each cut
    double trim = 0; // mm cut off each end of a bar before the first piece
    double minOffcut = 500; // mm: shorter offcuts are waste, longer ones are kept
    std::chrono::milliseconds timeLimit { 1000 }; // per group of pieces
};

// Throws common::InputError when the settings cannot give a cut list: no
// stock, a stock length that is not positive, a negative kerf, trim or
// offcut, a trim that leaves nothing of a bar, a limit below zero.
void checkSettings(const CutSettings& settings);

struct Bar {
    int stock = 0; // index into CutSettings::stock
    double length = 0; // mm
    std::vector<int> pieces; // indices of the pieces, in cutting order
    double used = 0; // mm: pieces, kerfs and trim
    double offcut = 0; // mm left after the last cut, >= 0
};

struct CutPlan {
    std::vector<Bar> bars; // fullest first
    std::vector<int> tooLong; // pieces longer than every stock length
    std::vector<int> noStockLeft; // pieces that fit a length whose bars ran out
    // The lower bound of the ordered length in mm (Martello and Toth's L2
    // times the length when there is one stock length), and whether the
    // plan meets it or was proven best by exhaustive search.
    double lowerBoundLength = 0;
    std::optional<long> lowerBoundBars; // with one stock length
    bool optimal = false;
};

// The plan that orders the least: the least money when every stock length
// has a price, else the least length; then the fewest bars. A bar holding
// n pieces loses n kerfs (none after a last piece that ends at the bar's
// end) and the trim at both ends.
CutPlan planCuts(const std::vector<double>& pieces, const CutSettings& settings);

// The same with plain first-fit decreasing into the longest stock length,
// as a yardstick for the benchmark.
CutPlan planCutsFirstFit(const std::vector<double>& pieces, const CutSettings& settings);

// Micrometres, the unit of the packing.
Size toMicrometres(double mm);

} // namespace kovanor::cutlist
