// "Изчисли" on a full table: 65,534 item rows of mixed kinds. Run with
// --benchmark_repetitions=10 to get the median; rows/s is per run.
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace kovanor::spec;

namespace {

// Item rows to fill; the table gets one more row past them, which the fill loop leaves empty and
// which BM_Calculate reads the total from.
constexpr int kItemRows = 65534;

// Fills the item rows in a repeating cycle of the nine kinds below: item i takes kinds[i % 9], so
// the eleventh item (i = 10) is a Plate, and the last one (i = 65533, 65533 % 9 = 4) is a Custom
// row.
SpecTable mixedTable()
{
    using Cells = std::map<int, std::string>;
    // Each map holds only the cells that kind fills; every other cell of the row keeps the table's
    // default.
    const Cells kinds[] = {
        { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, "HEA 200" }, { Col::PerUnit, "42.3" },
            { Col::Paint, "1.14" }, { Col::Length, "6000" }, { Col::Count, "2" } },
        { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, "10" }, { Col::Width, "100" }, { Col::Length, "200" },
            { Col::Count, "1" } },
        { { Col::Kind, "Pieces" }, { Col::HeightOrDesignation, "Гайка M12 DIN 934" }, { Col::PerUnit, "0.0173" },
            { Col::Count, "8" } },
        { { Col::Kind, "Bolts" }, { Col::HeightOrDesignation, "M12" }, { Col::PerUnit, "0.888" }, { Col::Length, "60" },
            { Col::Count, "8" } },
        { { Col::Kind, "Custom" }, { Col::Description, "Фланец" }, { Col::PerUnit, "12.5" }, { Col::Paint, "0.25" },
            { Col::Count, "4" } },
        { { Col::Kind, "Custom1" }, { Col::Description, "Кутия" }, { Col::PerUnit, "31.4" }, { Col::Paint, "0.8" },
            { Col::Length, "3500" }, { Col::Count, "2" } },
        { { Col::Kind, "Wood" }, { Col::HeightOrDesignation, "Дърво 50x100" }, { Col::PerUnit, "0.005" },
            { Col::Width, "30" }, { Col::Length, "4000" }, { Col::Count, "10" }, { Col::Paint, "0.3" } },
        { { Col::Kind, "Concrete" }, { Col::HeightOrDesignation, "Бетон C25/30" }, { Col::Unit, "m3" },
            { Col::Length, "2.5" }, { Col::Count, "3" } },
        { { Col::Kind, "Anchors" }, { Col::Description, "Химичен анкер M12x160" }, { Col::Count, "16" } },
    };
    // kColumnCount columns, and rows for the headers above kFirstItemRow, the 65,534 items and one
    // trailing row.
    SpecTable table(kColumnCount, kFirstItemRow + kItemRows + 1);
    for (int i = 0; i < kItemRows; ++i)
        for (const auto& [col, text] : kinds[i % std::size(kinds)])
            table.setCell(col, kFirstItemRow + i, text);
    return table;
}

// The table is built once, outside the timing, and every iteration recalculates it in place, so
// from the second iteration on each run overwrites results the previous one wrote.
void BM_Calculate(benchmark::State& state)
{
    SpecTable table = mixedTable();
    for (auto _ : state) {
        // The '.' separator matches the decimal point of the inputs, as in "42.3".
        calculate(table, Language::BG, '.');
        // Reading the last row's total keeps the calculation's result observable, so it cannot be
        // dropped as unused.
        benchmark::DoNotOptimize(table.cell(Col::Total, table.rowCount() - 1));
    }
    // An iteration-invariant rate multiplies kItemRows by the iterations and divides by the
    // elapsed time, giving rows per second.
    state.counters["rows/s"] = benchmark::Counter(kItemRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The peer: only the two lenient column sums of the totals, over the same
// rows. Calculating costs a few times this.
void BM_TotalsOnly(benchmark::State& state)
{
    SpecTable table = mixedTable();
    // Calculated once, outside the loop, so that both total columns hold values to sum.
    calculate(table, Language::BG, '.');
    // rowCount() - 2 is kFirstItemRow + kItemRows - 1, the last item row, so the trailing row
    // stays out of the sums.
    const int last = table.rowCount() - 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(columnSum(table, Col::Total, kFirstItemRow, last, '.'));
        benchmark::DoNotOptimize(columnSum(table, Col::PaintTotal, kFirstItemRow, last, '.'));
    }
    state.counters["rows/s"] = benchmark::Counter(kItemRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TotalsOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
