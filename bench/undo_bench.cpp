// Undo and redo on a full table: 65,534 item rows. Run with
// --benchmark_filter=Undo --benchmark_repetitions=10 for medians. The peers
// are the commands themselves, timed in the same run: the history costs a
// fraction of the command it records, and undoing costs about as much as
// doing.
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/RowCommands.h"
#include "spec/RowWriters.h"
#include "spec/SpecTable.h"
#include "spec/Undo.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

using namespace kovanor::spec;

namespace {

constexpr int kItemRows = 65534;

// Catalogue sections of many lengths and counts, computed once in Bulgarian.
SpecTable sectionTable()
{
    SpecTable table(kColumnCount, kFirstItemRow + kItemRows + 1);
    initialiseTable(table);
    for (int i = 0; i < kItemRows; ++i) {
        const int r = kFirstItemRow + i;
        table.setCell(Col::Kind, r, "Profile");
        table.setCell(Col::Unit, r, "mm");
        table.setCell(Col::Material, r, "S235");
        table.setCell(Col::HeightOrDesignation, r, "HEA " + std::to_string(100 + 20 * (i % 25)));
        table.setCell(Col::PerUnit, r, std::to_string(16 + i % 90) + ".7");
        table.setCell(Col::Paint, r, "1.14");
        table.setCell(Col::Length, r, std::to_string(500 + (i * 37) % 11500));
        table.setCell(Col::Count, r, std::to_string(1 + i % 6));
    }
    calculate(table, Language::BG, '.');
    return table;
}

// The texts of the columns "Изчисли" writes, row by row.
std::vector<std::string> calculatedTexts(const SpecTable& table)
{
    std::vector<std::string> texts;
    for (int r = kFirstItemRow; r < table.rowCount(); ++r)
        for (int c : { Col::Description, Col::Single, Col::Total, Col::PaintTotal })
            texts.emplace_back(table.cell(c, r));
    return texts;
}

// The bytes of the texts a calculation replaced: those that changed.
size_t replacedBytes(const std::vector<std::string>& before, const SpecTable& table)
{
    const std::vector<std::string> after = calculatedTexts(table);
    size_t n = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            n += before[i].size();
    return n;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void recordCalculation(SpecTable& table, UndoHistory& history, Language language)
{
    UndoStep step(history);
    calculate(table, language, '.');
}

// The peer: the calculation alone, no history attached.
void BM_UndoPeerCalculate(benchmark::State& state)
{
    SpecTable table = sectionTable();
    bool english = false;
    for (auto _ : state) {
        english = !english;
        calculate(table, english ? Language::EN : Language::BG, '.');
    }
}
BENCHMARK(BM_UndoPeerCalculate)->Unit(benchmark::kMillisecond);

// The calculation with the history recording what it replaces.
void BM_UndoRecordCalculate(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    bool english = false;
    for (auto _ : state) {
        english = !english;
        recordCalculation(table, history, english ? Language::EN : Language::BG);
    }
}
BENCHMARK(BM_UndoRecordCalculate)->Unit(benchmark::kMillisecond);

void BM_UndoCalculate(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    const std::vector<std::string> before = calculatedTexts(table);
    size_t stepBytes = 0, replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        recordCalculation(table, history, Language::EN);
        stepBytes = history.memoryBytes();
        replaced = replacedBytes(before, table);
        state.ResumeTiming();
        history.undo();
    }
    state.counters["step_MB"] = static_cast<double>(stepBytes) / 1e6;
    state.counters["replaced_MB"] = static_cast<double>(replaced) / 1e6;
    state.counters["step/replaced"] = static_cast<double>(stepBytes) / static_cast<double>(replaced);
}
BENCHMARK(BM_UndoCalculate)->Unit(benchmark::kMillisecond);

// Every result changes: the lengths of all rows were edited (unrecorded,
// outside the timing) before the calculation, so that it rewrites the
// description, both weights and the paint of every row.
void BM_UndoCalculateAllResults(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    size_t stepBytes = 0, replaced = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            UndoHistory::Pause pause(history);
            ++round;
            for (int r = kFirstItemRow; r < table.rowCount() - 1; ++r)
                table.setCell(Col::Length, r, std::to_string(1000 + (r * 13 + round) % 9000));
        }
        const std::vector<std::string> before = calculatedTexts(table);
        recordCalculation(table, history, Language::BG);
        stepBytes = history.memoryBytes();
        replaced = replacedBytes(before, table);
        state.ResumeTiming();
        history.undo();
    }
    state.counters["step_MB"] = static_cast<double>(stepBytes) / 1e6;
    state.counters["replaced_MB"] = static_cast<double>(replaced) / 1e6;
    state.counters["step/replaced"] = static_cast<double>(stepBytes) / static_cast<double>(replaced);
}
BENCHMARK(BM_UndoCalculateAllResults)->Unit(benchmark::kMillisecond);

void BM_RedoCalculate(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    recordCalculation(table, history, Language::EN);
    history.undo();
    for (auto _ : state) {
        history.redo();
        state.PauseTiming();
        history.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoCalculate)->Unit(benchmark::kMillisecond);

// A selection of 1,000 rows from the middle of the full table.
void selectThousandRows(SpecTable& table)
{
    const int top = kFirstItemRow + kItemRows / 2;
    table.setCurrent(Col::Description, top);
    table.setSelection({ Col::Description, top, Col::Description, top + 999 });
}

const Confirm yes = [](std::string_view) { return true; };

// The peer: the delete alone, put back by inserting blank rows.
void BM_UndoPeerDeleteThousandRows(benchmark::State& state)
{
    SpecTable table = sectionTable();
    for (auto _ : state) {
        selectThousandRows(table);
        deleteRows(table, yes);
        state.PauseTiming();
        table.insertRows(table.currentRow(), 1000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoPeerDeleteThousandRows)->Unit(benchmark::kMillisecond);

void BM_UndoRecordDeleteThousandRows(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    for (auto _ : state) {
        {
            UndoStep step(history);
            selectThousandRows(table);
            deleteRows(table, yes);
        }
        state.PauseTiming();
        history.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoRecordDeleteThousandRows)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteThousandRows(benchmark::State& state)
{
    SpecTable table = sectionTable();
    UndoHistory history(table);
    size_t stepBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            UndoStep step(history);
            selectThousandRows(table);
            deleteRows(table, yes);
        }
        stepBytes = history.memoryBytes();
        state.ResumeTiming();
        history.undo();
    }
    state.counters["step_KB"] = static_cast<double>(stepBytes) / 1e3;
}
BENCHMARK(BM_UndoDeleteThousandRows)->Unit(benchmark::kMillisecond);

// A working session of 200 steps on the full table: cell edits, row
// commands, numbering, marks, plates and, every 50 steps, "Изчисли". The
// counters give the history's own count of its bytes and the growth of the
// heap, beside the heap the table itself takes.
void BM_UndoHistoryOf200Steps(benchmark::State& state)
{
    for (auto _ : state) {
        const size_t heapBefore = heapInUse();
        SpecTable table = sectionTable();
        const size_t tableHeap = heapInUse() - heapBefore;
        const size_t historyBefore = heapInUse();
        UndoHistory history(table);
        for (int i = 0; i < UndoHistory::kDefaultLimit; ++i) {
            UndoStep step(history);
            const int row = kFirstItemRow + (i * 7919) % (kItemRows - 10);
            table.setCurrent(Col::Length, row);
            switch (i % 8) {
            case 0:
                table.setCell(Col::Length, row, std::to_string(1000 + i));
                break;
            case 1:
                insertRowBelow(table);
                break;
            case 2:
                copyRowDown(table);
                break;
            case 3:
                deleteRows(table, yes);
                break;
            case 4:
                table.setSelection({ Col::Element, row, Col::Element, row + 4 });
                numberElement(table, '.');
                break;
            case 5:
                table.setSelection({ 0, row, 17, row });
                markCells(table);
                break;
            case 6:
                writePlate(table, yes);
                break;
            case 7:
                if (i % 50 == 7)
                    calculate(table, i % 100 == 7 ? Language::EN : Language::BG, '.');
                else
                    table.setCell(Col::Count, row, "3");
                break;
            }
        }
        const size_t historyHeap = heapInUse() - historyBefore;
        state.counters["history_MB"] = static_cast<double>(history.memoryBytes()) / 1e6;
        state.counters["history_heap_MB"] = static_cast<double>(historyHeap) / 1e6;
        state.counters["table_heap_MB"] = static_cast<double>(tableHeap) / 1e6;
    }
}
BENCHMARK(BM_UndoHistoryOf200Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
