// Row commands on a full sheet (65,534 rows: a .xls sheet's 65,536 less the
// two header rows) with an element every ten rows. The peer is the bare
// container work the same command has to do at least: a vector of rows of
// 18 strings, one row inserted or erased in the middle.
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/RowCommands.h"
#include "spec/SpecTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kovanor::spec;

namespace {

constexpr int kRows = 65534;

SpecTable& fullTable()
{
    static SpecTable table = [] {
        SpecTable t(kColumnCount, kRows);
        writeHeaders(t, Language::BG);
        for (int r = kFirstItemRow; r < kRows - 1; ++r) {
            t.setCell(Col::Description, r, "HEA 200 L=1200");
            t.setCell(Col::Count, r, "2");
            t.setCell(Col::Total, r, "101.28");
            t.setCell(Col::PaintTotal, r, "2.736");
            t.setCell(Col::Kind, r, "Profile");
        }
        for (int r = kFirstItemRow; r + 10 < kRows - 1; r += 10)
            for (int c : { Col::Element, Col::ElementWeight, Col::ElementPaint })
                t.merge(c, r, 1, 10);
        return t;
    }();
    return table;
}

const Confirm kYes = [](std::string_view) { return true; };

void BM_InsertRowBelow(benchmark::State& state)
{
    SpecTable& t = fullTable();
    for (auto _ : state) {
        t.setCurrent(3, kRows / 2);
        insertRowBelow(t);
        state.PauseTiming();
        t.removeRows(kRows / 2 + 1);
        state.ResumeTiming();
    }
}

void BM_DeleteRow(benchmark::State& state)
{
    SpecTable& t = fullTable();
    for (auto _ : state) {
        state.PauseTiming();
        t.insertRows(kRows / 2 + 1);
        t.setCurrent(3, kRows / 2 + 1);
        state.ResumeTiming();
        deleteRows(t, kYes);
    }
}

void BM_MoveRowDownAndUp(benchmark::State& state)
{
    SpecTable& t = fullTable();
    t.setCurrent(3, kRows / 2 + 5); // inside an element: its shown text moves too
    for (auto _ : state) {
        moveRowDown(t);
        moveRowUp(t);
    }
    state.SetItemsProcessed(2 * state.iterations()); // moves
}

void BM_NumberThousandRows(benchmark::State& state)
{
    SpecTable& t = fullTable();
    for (auto _ : state) {
        t.setCurrent(0, 20002);
        t.setSelection({ 0, 20002, 0, 21001 });
        numberElement(t, '.');
    }
}

// The peer: the same row insert and erase on a bare vector of rows.
void BM_PeerVectorInsertErase(benchmark::State& state)
{
    using Row = std::vector<std::string>;
    std::vector<Row> rows(kRows, Row(kColumnCount, "101.28"));
    for (auto _ : state) {
        rows.insert(rows.begin() + kRows / 2, Row(kColumnCount));
        rows.erase(rows.begin() + kRows / 2);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_InsertAndDeleteRow(benchmark::State& state)
{
    SpecTable& t = fullTable();
    for (auto _ : state) {
        t.setCurrent(3, kRows / 2);
        insertRowBelow(t);
        deleteRows(t, kYes);
    }
}

} // namespace

#define KOVANOR_ROWS_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true)

KOVANOR_ROWS_BENCH(BM_InsertRowBelow);
KOVANOR_ROWS_BENCH(BM_DeleteRow);
KOVANOR_ROWS_BENCH(BM_MoveRowDownAndUp);
KOVANOR_ROWS_BENCH(BM_NumberThousandRows);
KOVANOR_ROWS_BENCH(BM_InsertAndDeleteRow);
KOVANOR_ROWS_BENCH(BM_PeerVectorInsertErase);
