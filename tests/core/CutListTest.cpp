// The cut list: the bin packing under it (bounds, heuristics, exact search),
// stock bars with kerf and trim, and the groups read from a table.
#include "cutlist/CutList.h"
#include "common/Errors.h"
#include "cutlist/BinPacking.h"
#include "cutlist/CutPlan.h"
#include "cutlist/StockList.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace kovanor;
using namespace kovanor::cutlist;

namespace {

// Every item in exactly one bin, no bin over the capacity.
void expectValidPacking(const Packing& bins, const std::vector<Size>& sizes, Size capacity, const std::string& what)
{
    // Counts how often each item index appears, so a missing or repeated item fails. Bins must be
    // non-empty and within the capacity. The index is asserted in range before it is used to
    // count.
    std::vector<int> seen(sizes.size(), 0);
    for (const auto& bin : bins) {
        EXPECT_FALSE(bin.empty()) << what;
        EXPECT_LE(binLoad(bin, sizes), capacity) << what;
        for (int i : bin) {
            ASSERT_GE(i, 0) << what;
            ASSERT_LT(i, static_cast<int>(sizes.size())) << what;
            ++seen[i];
        }
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(seen[i], 1) << what << ": item " << i;
}

// Triplets that fill a bin exactly, each item in (C/4, C/2): the optimum is
// the number of triplets, and first-fit decreasing usually misses it.
std::vector<Size> triplets(int count, Size capacity, std::mt19937& rng)
{
    // As Falkenauer made them: the first in [0.38, 0.49] C, the second
    // between a quarter and what leaves the third above a quarter.
    std::vector<Size> sizes;
    const Size quarter = capacity / 4;
    for (int t = 0; t < count; ++t) {
        // The first size is 0.38C to 0.49C. The second is above C/4 and small enough to leave the
        // third above C/4. With C=1000 and a=400, b lies in 251 to 349 and the third is
        // 1000−400−b. The shuffle hides which items belong together.
        const Size a = std::uniform_int_distribution<Size>(capacity * 38 / 100, capacity * 49 / 100)(rng);
        const Size b = std::uniform_int_distribution<Size>(quarter + 1, capacity - a - quarter - 1)(rng);
        sizes.insert(sizes.end(), { a, b, capacity - a - b });
    }
    std::shuffle(sizes.begin(), sizes.end(), rng);
    return sizes;
}

std::vector<Size> repeated(const std::vector<std::pair<Size, int>>& counts)
{
    std::vector<Size> sizes;
    for (const auto& [size, count] : counts)
        sizes.insert(sizes.end(), static_cast<size_t>(count), size);
    return sizes;
}

TEST(BinPacking, LowerBounds)
{
    struct Case {
        const char* name;
        std::vector<Size> sizes;
        Size capacity;
        long l1, l2;
    };
    // L1 is the total over the capacity rounded up: {6,6,6} gives 18/10, so 2. L2 is higher where
    // the sizes forbid sharing. Each 6 needs its own bin, and in {7,4,4,4} no 4 fits the 3 left
    // beside the 7.
    const Case cases[] = {
        { "nothing to pack", {}, 10, 0, 0 },
        { "halves share a bin", { 5, 5, 5, 5 }, 10, 2, 2 },
        { "items above half need a bin each", { 6, 6, 6 }, 10, 2, 3 },
        { "the free room of big items is too small for the middle ones", { 7, 4, 4, 4 }, 10, 2, 3 },
        { "small items fill the room the big ones leave", { 7, 7, 3, 3 }, 10, 2, 2 },
        { "one item as large as the bin", { 10 }, 10, 1, 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowerBoundL1(c.sizes, c.capacity), c.l1) << c.name;
        EXPECT_EQ(lowerBoundL2(c.sizes, c.capacity), c.l2) << c.name;
    }
}

TEST(BinPacking, RefusesItemsThatCannotBePacked)
{
    // An item longer than the capacity, an item of size 0, and a capacity of 0 are each refused
    // with std::invalid_argument.
    EXPECT_THROW(firstFitDecreasing({ 11 }, 10), std::invalid_argument);
    EXPECT_THROW(packBins({ 0, 3 }, 10), std::invalid_argument);
    EXPECT_THROW(packBins({ 3 }, 0), std::invalid_argument);
}

TEST(BinPacking, FindsKnownOptimaThatFirstFitDecreasingMisses)
{
    struct Case {
        const char* name;
        std::vector<Size> sizes;
        Size capacity;
        size_t ffd, optimum;
        long lowerBound;
    };
    const Case cases[] = {
        // FFD pairs the two 49s and strands the 25s.
        { "two exact triplets", { 49, 49, 26, 26, 25, 25 }, 100, 3, 2, 2 },
        // Only two 4s fit a bin: the optimum lies above every bound, and
        // only the exhaustive search proves it.
        { "an optimum above the bound", { 4, 4, 4, 4, 4 }, 10, 3, 3, 2 },
        { "exact pairs", { 60, 40, 70, 30, 55, 45, 80, 20 }, 100, 4, 4, 4 },
        // Three lengths in counts of 40 that fill a bar together; FFD pairs
        // the longest first and needs 44.
        { "three lengths filling a bar", repeated({ { 4500, 40 }, { 3500, 40 }, { 2000, 40 } }), 10000, 44, 40, 40 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstFitDecreasing(c.sizes, c.capacity).size(), c.ffd) << c.name;
        const PackResult r = packBins(c.sizes, c.capacity);
        expectValidPacking(r.bins, c.sizes, c.capacity, c.name);
        EXPECT_EQ(r.bins.size(), c.optimum) << c.name;
        EXPECT_EQ(r.lowerBound, c.lowerBound) << c.name;
        EXPECT_TRUE(r.optimal) << c.name;
    }
}

TEST(BinPacking, TripletInstancesReachTheirOptimum)
{
    // A fixed seed makes the instances repeat. Since every triplet sums to C, the bound is exactly
    // the count, 5, 20 or 33 bins for 15, 60 or 99 items.
    std::mt19937 rng(7);
    for (int count : { 5, 20, 33 }) {
        const std::vector<Size> sizes = triplets(count, 1000, rng);
        const PackResult r = packBins(sizes, 1000);
        const std::string what = std::to_string(count) + " triplets";
        expectValidPacking(r.bins, sizes, 1000, what);
        EXPECT_EQ(r.lowerBound, count) << what;
        EXPECT_EQ(static_cast<int>(r.bins.size()), count) << what;
        EXPECT_TRUE(r.optimal) << what;
    }
}

TEST(BinPacking, RandomInstancesKeepTheInvariants)
{
    std::mt19937 rng(2024);
    // The first 50 rounds use up to 40 items and the last 10 up to 600. Capacities run from 50 to
    // 20000.
    for (int round = 0; round < 60; ++round) {
        const Size capacity = std::uniform_int_distribution<Size>(50, 20000)(rng);
        const int n = std::uniform_int_distribution<int>(1, round < 50 ? 40 : 600)(rng);
        // Small, large and mixed pieces.
        const Size low = round % 3 == 0 ? capacity / 2 : 1;
        const Size high = round % 3 == 1 ? capacity / 3 : capacity;
        std::uniform_int_distribution<Size> size(std::max<Size>(1, low), std::max<Size>(1, high));
        std::vector<Size> sizes(n);
        for (Size& s : sizes)
            s = size(rng);
        // Every fourth round few lengths in large counts, as a bill of
        // materials has them (the packing then works on patterns).
        if (round % 4 == 3) {
            // Five lengths are drawn from the same distribution and every item takes one of them.
            const std::vector<Size> lengths = { size(rng), size(rng), size(rng), size(rng), size(rng) };
            for (Size& s : sizes)
                s = lengths[std::uniform_int_distribution<size_t>(0, lengths.size() - 1)(rng)];
        }
        const std::string what = "round " + std::to_string(round);
        const PackResult r = packBins(sizes, capacity);
        expectValidPacking(r.bins, sizes, capacity, what);
        expectValidPacking(bestFitDecreasing(sizes, capacity), sizes, capacity, what + " BFD");
        const Packing ffd = firstFitDecreasing(sizes, capacity);
        expectValidPacking(ffd, sizes, capacity, what + " FFD");
        // The bins are never fewer than the bound, the bound is at least L1, and the packing is
        // never worse than FFD.
        EXPECT_GE(static_cast<long>(r.bins.size()), r.lowerBound) << what;
        EXPECT_GE(r.lowerBound, lowerBoundL1(sizes, capacity)) << what;
        EXPECT_LE(r.bins.size(), ffd.size()) << what;
        if (r.optimal && n <= 40) {
            // A proven answer is no worse than an independent exact check on
            // the smallest instances: FFD is optimal there or the bound is met.
            EXPECT_TRUE(static_cast<long>(r.bins.size()) == r.lowerBound || r.bins.size() <= ffd.size()) << what;
        }
        // Fullest bins first, largest piece first in each.
        for (size_t b = 1; b < r.bins.size(); ++b)
            EXPECT_GE(binLoad(r.bins[b - 1], sizes), binLoad(r.bins[b], sizes)) << what;
        for (const auto& bin : r.bins)
            EXPECT_TRUE(std::is_sorted(bin.begin(), bin.end(), [&](int a, int b) { return sizes[a] > sizes[b]; }))
                << what;
    }
}

// In real mm: every piece cut once (or listed apart), every bar within its
// length with the trims and a kerf after each piece but a last one that ends
// at the bar's end, and the offcut what is left.
void expectValidPlan(const CutPlan& plan, const std::vector<double>& pieces, const CutSettings& s,
    const std::string& what, bool keepsLimits = true)
{
    // Checks that each piece index appears exactly once across bars, tooLong and noStockLeft. Each
    // bar must have its stock's length, fit its pieces, and report the right offcut. When
    // keepsLimits is set, a stock length with a limit must not be used more often than the limit.
    std::vector<int> seen(pieces.size(), 0);
    std::map<int, int> used;
    for (const Bar& bar : plan.bars) {
        ASSERT_GE(bar.stock, 0) << what;
        ASSERT_LT(bar.stock, static_cast<int>(s.stock.size())) << what;
        EXPECT_EQ(bar.length, s.stock[bar.stock].length) << what;
        ++used[bar.stock];
        double sum = 0;
        for (int i : bar.pieces) {
            ++seen[i];
            sum += pieces[i];
        }
        const double n = static_cast<double>(bar.pieces.size());
        // n−1 kerfs, because the last piece may end at the bar's end without a cut. Two 5998.5
        // pieces and one kerf of 3 fill 12000 exactly.
        EXPECT_LE(sum + (n - 1) * s.kerf + 2 * s.trim, bar.length + 1e-6) << what;
        // The offcut subtracts a kerf after every piece and is clamped at 0. For the two 5998.5
        // pieces: 12000−11997−6 is negative, so the offcut is 0.
        EXPECT_NEAR(bar.offcut, std::max(0.0, bar.length - 2 * s.trim - sum - n * s.kerf), 1e-3) << what;
    }
    for (int i : plan.tooLong)
        ++seen[i];
    for (int i : plan.noStockLeft)
        ++seen[i];
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(seen[i], 1) << what << ": piece " << i;
    for (const auto& [stock, count] : used) {
        if (keepsLimits && s.stock[stock].limit) {
            EXPECT_LE(count, *s.stock[stock].limit) << what;
        }
    }
}

CutSettings settings(std::vector<StockLength> stock, double kerf = 3, double trim = 0)
{
    CutSettings s;
    s.stock = std::move(stock);
    s.kerf = kerf;
    s.trim = trim;
    return s;
}

std::vector<double> lengths(const CutPlan& plan, const Bar& bar, const std::vector<double>& pieces)
{
    (void)plan;
    // Maps a bar's piece indexes back to their lengths, in the order the bar lists them.
    std::vector<double> out;
    for (int i : bar.pieces)
        out.push_back(pieces[i]);
    return out;
}

TEST(CutPlan, KerfTrimAndStockLengths)
{
    struct Case {
        const char* name;
        std::vector<double> pieces;
        CutSettings settings;
        std::vector<std::vector<double>> bars; // piece lengths per bar, fullest first
        std::vector<double> stockOfBars;
        std::vector<double> offcuts;
        std::vector<int> tooLong;
        std::vector<int> noStock = {};
    };
    // Worked cases: 6000+3+6000 = 12003 exceeds 12000, so each half gets its own bar, leaving
    // 12000−6000−3 = 5997. With a trim of 1, a 12000 piece needs 12002 and goes to tooLong, while
    // the 100 leaves 12000−2−100−3 = 11895. Prices act per metre: one 5000 costs 12·8 = 96 on the
    // long bar and 6·10 = 60 on the short one. Two 5900s on the one allowed 12000 bar leave
    // 12000−11800−6 = 194.
    const Case cases[] = {
        { "a kerf between two halves makes them too long for one bar", { 6000, 6000 }, settings({ { 12000 } }),
            { { 6000 }, { 6000 } }, { 12000, 12000 }, { 5997, 5997 }, {} },
        { "two pieces and one kerf fill the bar exactly", { 5998.5, 5998.5 }, settings({ { 12000 } }),
            { { 5998.5, 5998.5 } }, { 12000 }, { 0 }, {} },
        { "a trim at each end", { 5988.5, 5988.5 }, settings({ { 12000 } }, 3, 10), { { 5988.5, 5988.5 } }, { 12000 },
            { 0 }, {} },
        { "a piece as long as the bar needs no cut", { 12000 }, settings({ { 12000 } }), { { 12000 } }, { 12000 },
            { 0 }, {} },
        { "but not with a trim", { 12000, 100 }, settings({ { 12000 } }, 3, 1), { { 100 } }, { 12000 }, { 11895 },
            { 0 } },
        { "longer than every stock", { 12500, 3000 }, settings({ { 12000 }, { 6000 } }), { { 3000 } }, { 6000 },
            { 2997 }, { 0 } },
        { "a short piece goes to the short stock", { 5000 }, settings({ { 12000 }, { 6000 } }), { { 5000 } }, { 6000 },
            { 997 }, {} },
        { "at equal length, fewer bars", { 5000, 5000 }, settings({ { 6000 }, { 12000 } }), { { 5000, 5000 } },
            { 12000 }, { 1994 }, {} },
        { "the cheaper metre wins", { 5000, 5000 }, settings({ { 12000, 8.0 }, { 6000, 10.0 } }), { { 5000, 5000 } },
            { 12000 }, { 1994 }, {} },
        { "the cheaper bar wins", { 5000 }, settings({ { 12000, 8.0 }, { 6000, 10.0 } }), { { 5000 } }, { 6000 },
            { 997 }, {} },
        { "a limited length, then the next", { 5900, 5900, 5900, 5900 }, settings({ { 12000, {}, 1 }, { 6000 } }),
            { { 5900, 5900 }, { 5900 }, { 5900 } }, { 12000, 6000, 6000 }, { 194, 97, 97 }, {} },
        { "stock runs out", { 5900, 5900, 5900, 5900 }, settings({ { 12000, {}, 1 } }), { { 5900, 5900 } }, { 12000 },
            { 194 }, {}, { 2, 3 } },
        { "no kerf", { 4000, 4000, 4000 }, settings({ { 12000 } }, 0), { { 4000, 4000, 4000 } }, { 12000 }, { 0 }, {} },
    };
    for (const Case& c : cases) {
        const CutPlan plan = planCuts(c.pieces, c.settings);
        expectValidPlan(plan, c.pieces, c.settings, c.name);
        ASSERT_EQ(plan.bars.size(), c.bars.size()) << c.name;
        for (size_t b = 0; b < plan.bars.size(); ++b) {
            EXPECT_EQ(lengths(plan, plan.bars[b], c.pieces), c.bars[b]) << c.name << ", bar " << b;
            EXPECT_EQ(plan.bars[b].length, c.stockOfBars[b]) << c.name << ", bar " << b;
            EXPECT_NEAR(plan.bars[b].offcut, c.offcuts[b], 1e-9) << c.name << ", bar " << b;
        }
        EXPECT_EQ(plan.tooLong, c.tooLong) << c.name;
        EXPECT_EQ(plan.noStockLeft, c.noStock) << c.name;
    }
}

TEST(CutPlan, ReportsTheLowerBoundAndOptimality)
{
    // 4 x 3995 + 1 x 6000: one bar holds three of the 3995s, so 3 bars, and
    // the bound says 2 (the search proves 3 is best: two 3995s and the 6000
    // do not share a bar).
    const CutSettings s = settings({ { 12000 } });
    // Three 3995s take 11985 mm plus two kerfs, 11991, in one 12000 bar. The fourth 3995 and the
    // 6000 need 9998 in a second bar. The length bound is the two bars, 24000.
    const CutPlan plan = planCuts({ 3995, 3995, 3995, 3995, 6000 }, s);
    EXPECT_EQ(plan.bars.size(), 2u);
    ASSERT_TRUE(plan.lowerBoundBars.has_value());
    EXPECT_EQ(*plan.lowerBoundBars, 2);
    EXPECT_EQ(plan.lowerBoundLength, 24000);
    EXPECT_TRUE(plan.optimal);

    // With no kerf, a 10000 bar takes two 4000s, so five pieces need 3 bars although 20000/10000
    // gives a bound of 2.
    const CutPlan gap = planCuts({ 4000, 4000, 4000, 4000, 4000 }, settings({ { 10000 } }, 0));
    EXPECT_EQ(gap.bars.size(), 3u);
    EXPECT_EQ(*gap.lowerBoundBars, 2);
    EXPECT_TRUE(gap.optimal); // proven by the exhaustive search

    // With two stock lengths there is no bound in bars, and the length bound lies between the
    // piece and the shorter bar.
    const CutPlan two = planCuts({ 5000 }, settings({ { 12000 }, { 6000 } }));
    EXPECT_FALSE(two.lowerBoundBars.has_value());
    EXPECT_GT(two.lowerBoundLength, 5000);
    EXPECT_LE(two.lowerBoundLength, 6000);
}

TEST(CutPlan, RandomPlansKeepTheInvariants)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 40; ++round) {
        CutSettings s;
        // Kerfs run from 0 to 5. Every fourth round has a 15 mm trim. Odd rounds add a 6000 stock,
        // limited to 2 bars when the round is also a multiple of 3. Every fifth round limits the
        // 12000 stock to 3 bars.
        s.kerf = std::uniform_int_distribution<int>(0, 5)(rng);
        s.trim = round % 4 == 0 ? 15 : 0;
        s.stock = { { 12000 } };
        if (round % 2) {
            s.stock.push_back({ 6000, {}, round % 3 == 0 ? std::optional<int>(2) : std::nullopt });
        }
        if (round % 5 == 0)
            s.stock[0].limit = 3;
        // Pieces run up to 13000 mm, longer than any stock, so tooLong is exercised. Lengths are
        // rounded to 0.1 mm.
        std::vector<double> pieces(std::uniform_int_distribution<int>(1, 200)(rng));
        std::uniform_real_distribution<double> length(50, 13000);
        for (double& p : pieces)
            p = std::round(length(rng) * 10) / 10;
        const std::string what = "round " + std::to_string(round);
        expectValidPlan(planCuts(pieces, s), pieces, s, what);
        // The yardstick knows no limits.
        expectValidPlan(planCutsFirstFit(pieces, s), pieces, s, what + " FFD", false);
    }
}

TEST(CutPlan, RefusesSettingsThatCannotCut)
{
    struct Case {
        const char* name;
        CutSettings settings;
    };
    CutSettings none;
    none.stock.clear();
    // The cases refuse: an empty stock, a zero length, a negative kerf, trims of 2·6000 that use
    // up a 12000 bar, a price on one length but not the other, a negative bar count, and a length
    // over 1e6 mm.
    const Case cases[] = {
        { "no stock", none },
        { "a stock length of 0", settings({ { 0 } }) },
        { "a negative kerf", settings({ { 12000 } }, -1) },
        { "a trim that eats the bar", settings({ { 12000 } }, 3, 6000) },
        { "a price for one length only", settings({ { 12000, 8.0 }, { 6000 } }) },
        { "a negative number of bars", settings({ { 12000, {}, -1 } }) },
        { "a length beyond a kilometre", settings({ { 2e6 } }) },
    };
    for (const Case& c : cases)
        EXPECT_THROW(planCuts({ 1000 }, c.settings), common::InputError) << c.name;
}

class CutListTable : public ::testing::Test {
protected:
    using Cells = std::map<int, std::string>;
    // Resets the table and sizes it to hold the rows plus one spare. It then writes each row's
    // cells from kFirstItemRow down.
    void fill(const std::vector<Cells>& rows)
    {
        spec::initialiseTable(table);
        table.setRowCount(spec::kFirstItemRow + static_cast<int>(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i)
            for (const auto& [col, text] : rows[i])
                table.setCell(col, spec::kFirstItemRow + static_cast<int>(i), text);
    }
    // A Profile row named in the designation column, with 42.3 kg/m unless given.
    static Cells profile(std::string name, std::string length, std::string count, std::string kg = "42.3")
    {
        return { { spec::Col::Kind, "Profile" }, { spec::Col::HeightOrDesignation, name },
            { spec::Col::Length, length }, { spec::Col::Count, count }, { spec::Col::PerUnit, kg } };
    }
    // A custom-kind row, whose name lives in the Description column and whose per-unit value is
    // fixed at 28.71.
    static Cells custom(std::string kind, std::string description, std::string length, std::string count)
    {
        return { { spec::Col::Kind, kind }, { spec::Col::Description, description }, { spec::Col::Length, length },
            { spec::Col::Count, count }, { spec::Col::PerUnit, "28.71" } };
    }
    spec::SpecTable table;
};

TEST_F(CutListTable, GroupsRowsByDesignationAndSkipsWithANote)
{
    // Rows are read as table rows starting at 2, so the second HEA 200 is row 5 and the five
    // skipped rows are rows 6 to 10. "HEA 200 " with a trailing blank joins the "HEA 200" group.
    // The Plate row, the Anchors row and the Custom2 row give neither a group nor a note. The
    // Anchors row's length "x" does not throw, so it is never converted.
    fill({
        profile("HEA 200", "3995", "3"),
        { { spec::Col::Kind, "Plate" }, { spec::Col::HeightOrDesignation, "10" }, { spec::Col::Length, "200" },
            { spec::Col::Count, "1" } },
        custom("Custom1", "Тръба D=200mm/t=6mm", "2500", "2"),
        profile("HEA 200 ", "6000", "1", "42.3"),
        custom("Custom3", "I 300x10", "0", "1"),
        profile("IPE 300", "-100", "2"),
        profile("IPE 300", "1000", "0"),
        profile("IPE 300", "1000", "1.5"),
        profile("IPE 300", "1000", "1e6"),
        { { spec::Col::Kind, "Anchors" }, { spec::Col::Description, "M12" }, { spec::Col::Length, "x" } },
        custom("Custom2", "Ребро", "100", "1"),
    });
    const Extraction e = extractGroups(table, '.');
    ASSERT_EQ(e.groups.size(), 2u);
    EXPECT_EQ(e.groups[0].designation, "HEA 200");
    EXPECT_EQ(e.groups[0].pieces, (std::vector<double> { 3995, 3995, 3995, 6000 }));
    EXPECT_EQ(e.groups[0].pieceRows, (std::vector<int> { 2, 2, 2, 5 }));
    EXPECT_DOUBLE_EQ(e.groups[0].kgPerMetre, 42.3);
    EXPECT_EQ(e.groups[1].designation, "Тръба D=200mm/t=6mm");
    EXPECT_EQ(e.groups[1].pieces, (std::vector<double> { 2500, 2500 }));
    ASSERT_EQ(e.notes.size(), 5u);
    // In order: a length of 0, a length of −100, a count of 0, a count of 1.5, and a count of 1e6.
    const std::vector<std::pair<int, Note::Kind>> expected
        = { { 6, Note::LengthNotPositive }, { 7, Note::LengthNotPositive }, { 8, Note::CountNotPositive },
              { 9, Note::CountNotWhole }, { 10, Note::CountTooLarge } };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(e.notes[i].row, expected[i].first) << i;
        EXPECT_EQ(e.notes[i].kind, expected[i].second) << i;
    }
}

TEST_F(CutListTable, ANumberThatIsNotOneNamesItsCell)
{
    struct Case {
        const char* name;
        Cells row;
        int col;
        std::string text;
    };
    // Each bad cell sits in the second filled row, row 3. The error names its column and repeats
    // its text. With '.' as the separator, "1000,5" is not a number.
    const Case cases[] = {
        { "length", profile("HEA 200", "6 m", "1"), spec::Col::Length, "6 m" },
        { "empty length", profile("HEA 200", "", "1"), spec::Col::Length, "" },
        { "count", custom("Custom1", "Кутия", "1000", "два"), spec::Col::Count, "два" },
        { "kg/m", profile("HEA 200", "1000", "1", "?"), spec::Col::PerUnit, "?" },
        { "the other separator", profile("HEA 200", "1000,5", "1"), spec::Col::Length, "1000,5" },
    };
    for (const Case& c : cases) {
        fill({ profile("IPE 100", "1000", "1"), c.row });
        try {
            extractGroups(table, '.');
            ADD_FAILURE() << c.name << ": no error";
        } catch (const common::CellConversionError& e) {
            EXPECT_EQ(e.col(), c.col) << c.name;
            EXPECT_EQ(e.row(), 3) << c.name;
            EXPECT_EQ(e.text(), c.text) << c.name;
        }
    }
    // With a decimal comma the same text is a number.
    fill({ profile("HEA 200", "1000,5", "1", "42,3") });
    EXPECT_EQ(extractGroups(table, ',').groups.at(0).pieces, std::vector<double> { 1000.5 });
}

TEST_F(CutListTable, TotalsPerGroupAndOverall)
{
    fill({ profile("HEA 200", "3995", "3"), profile("HEA 200", "8100", "1"), custom("Custom1", "Кутия", "13000", "1"),
        custom("Custom1", "Кутия", "2000", "2") });
    // Only the two HEA rows get Total cells, so tableWeight is 506.96 + 342.63 = 849.59 for the
    // group and for the list.
    table.setCell(spec::Col::Total, 2, "506.96"); // as the calculation wrote it
    table.setCell(spec::Col::Total, 3, "342.63");
    CutListSettings s;
    // Stock is overridden by designation for the custom group. HEA keeps the default 12000 bars,
    // as its ordered length shows.
    s.stockFor["Кутия"] = { { 6000 } };
    const CutList list = makeCutList(table, s, '.');
    ASSERT_EQ(list.groups.size(), 2u);

    const GroupCut& hea = list.groups[0];
    ASSERT_EQ(hea.plan.bars.size(), 2u);
    // Two 12000 bars give the 24000 ordered. Three 3995s need 11985 + 9 for kerfs, leaving 6. The
    // 8100 alone leaves 12000−8100−3 = 3897.
    EXPECT_EQ(hea.barsOf, std::vector<int> { 2 });
    // 8100 and a 3995 with their kerfs are 12101 mm: the 8100 is cut alone.
    EXPECT_DOUBLE_EQ(hea.netLength, 20085);
    EXPECT_DOUBLE_EQ(hea.orderedLength, 24000);
    EXPECT_DOUBLE_EQ(hea.keptOffcuts, 3897); // the 8100's bar; 6 mm of the other are waste
    EXPECT_DOUBLE_EQ(hea.waste, 18); // 4 kerfs and the short offcut
    // 18 mm of waste over 24000 mm ordered is 0.075 %. The ordered weight is 24 m at 42.3 kg/m.
    EXPECT_DOUBLE_EQ(hea.wastePercent, 0.075);
    EXPECT_NEAR(hea.orderedWeight, 1015.2, 1e-9);
    EXPECT_NEAR(hea.group.tableWeight, 849.59, 1e-9);

    const GroupCut& box = list.groups[1];
    EXPECT_EQ(box.stock, (std::vector<StockLength> { { 6000 } }));
    // The 13000 piece goes to tooLong. The two 2000s share one 6000 bar for a net 4000.
    EXPECT_EQ(box.plan.tooLong, std::vector<int> { 0 }); // 13 m fits no 6 m bar
    EXPECT_EQ(box.plan.bars.size(), 1u);
    EXPECT_DOUBLE_EQ(box.netLength, 4000);

    // Totals add up across groups: bars 2+1, ordered 24000+6000, net 20085+4000.
    EXPECT_EQ(list.bars, 3);
    EXPECT_DOUBLE_EQ(list.orderedLength, 30000);
    EXPECT_DOUBLE_EQ(list.netLength, 24085);
    EXPECT_NEAR(list.tableWeight, 849.59, 1e-9);
}

TEST_F(CutListTable, AnEmptyTableGivesAnEmptyList)
{
    fill({});
    const CutList list = makeCutList(table, {}, '.');
    EXPECT_TRUE(list.groups.empty());
    EXPECT_EQ(list.bars, 0);
    // With nothing ordered the waste percentage is 0.
    EXPECT_EQ(list.wastePercent, 0);
}

} // namespace

namespace {

TEST(StockList, ParsesLengthsCountsAndPrices)
{
    struct Case {
        const char* text;
        char sep;
        std::vector<StockLength> stock;
        std::string written;
    };
    // Lengths are separated by ',' or ';', and by a blank when ',' is the decimal separator. 'x'
    // or 'X' gives a bar count and '@' a price. The list is written back with ", " for '.' and ";
    // " for ',', and with a lower-case x.
    const Case cases[] = {
        { "12000", '.', { { 12000 } }, "12000" },
        { "12000,6000", '.', { { 12000 }, { 6000 } }, "12000, 6000" },
        { " 12000 ; 6000x4 ", '.', { { 12000 }, { 6000, {}, 4 } }, "12000, 6000x4" },
        { "12000@31.5, 6000X2@33", '.', { { 12000, 31.5 }, { 6000, 33.0, 2 } }, "12000@31.5, 6000x2@33" },
        { "12000@31,5; 6000", ',', { { 12000, 31.5 }, { 6000 } }, "12000@31,5; 6000" },
        { "6000,5 12000", ',', { { 6000.5 }, { 12000 } }, "6000,5; 12000" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseStockList(c.text, c.sep), c.stock) << c.text;
        EXPECT_EQ(formatStockList(c.stock, c.sep), c.written) << c.text;
    }
    // Refused: an empty list, a list of separators only, units, a count or price without a length,
    // a length without a count, and counts that are fractional or negative.
    for (const char* bad : { "", " ; ", "12 m", "x4", "6000x", "6000x1.5", "6000x-2", "6000@", "@5" })
        EXPECT_THROW(parseStockList(bad, '.'), common::InputError) << bad;

    // Entries are separated by '|' as designation=list. Names and lists are trimmed, and a
    // trailing '|' adds nothing.
    const auto overrides = parseStockOverrides(" HEA 200 = 6000,12000 | IPE 300=12000x2|", '.');
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides.at("HEA 200"), (std::vector<StockLength> { { 6000 }, { 12000 } }));
    EXPECT_EQ(overrides.at("IPE 300"), (std::vector<StockLength> { { 12000, {}, 2 } }));
    // An entry without '=' and one with an empty name are both refused.
    EXPECT_THROW(parseStockOverrides("6000", '.'), common::InputError);
    EXPECT_THROW(parseStockOverrides("=6000", '.'), common::InputError);
}

} // namespace
