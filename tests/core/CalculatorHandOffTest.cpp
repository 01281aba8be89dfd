/*
 * Checks how each calculator writes its result into a spec table: whether it asks before
 * overwriting, which cells of the target row it writes and in what order, how the row count and
 * current cell move, and what it does with an empty or hand-typed weight. Each test builds a table
 * whose current row is 2, hands off through the uniform CalculatorUnit, and records the writes
 * with an observer. The expected cells come from each unit's rowCells, with "D", "W" and "P"
 * replaced by the description, the rewritten weight and the computed paint.
 */
#include "CalculatorUnits.h"

#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kovanor;
using namespace kovanor::testing;
using spec::kColumnCount;
using spec::Col::Description;
using spec::Col::Kind;

namespace {

// Records the cells in the order they are written.
struct WriteLog : spec::TableObserver {
    // Every cellChanged call appends here, so an empty vector shows that nothing was written.
    std::vector<std::pair<int, int>> cells; // (col, row)
    void cellChanged(int col, int row) override { cells.emplace_back(col, row); }
};

// A table of four rows with every cell of the target row 2 holding a text,
// so that what is not written shows.
spec::SpecTable filledTable(const char* description)
{
    spec::SpecTable table(kColumnCount, 4);
    // Each cell gets a text naming its column, so a cell the hand-off leaves alone can be told
    // apart from one it cleared or overwrote.
    for (int c = 0; c < kColumnCount; ++c)
        table.setCell(c, 2, "keep" + std::to_string(c));
    table.setCell(Description, 2, description);
    // The hand-off targets the current row, so row 2 is the row under test. Rows 0, 1 and 3 are
    // the neighbours.
    table.setCurrent(5, 2);
    return table;
}

// asked means confirm was called, written means any cell changed, and rows and currentRow are the
// table state after the hand-off.
struct Expected {
    bool asked;
    bool written;
    int rows;
    int currentRow;
};

} // namespace

TEST(CalculatorHandOff, WritesTheRowOfEachCalculatorByTheCalculatorRule)
{
    // A blank target row is written without asking, after which the table has one more row and the
    // current row moves to 3. An occupied row asks first, and a No leaves the rows and the current
    // cell as they were.
    struct Scenario {
        const char* name;
        const char* description; // in the target row beforehand
        bool answer;
        Expected expect;
    } scenarios[] = {
        { "blank row", "", true, { false, true, 5, 3 } },
        { "occupied, Yes", "Профил", true, { true, true, 5, 3 } },
        { "occupied, No", "Профил", false, { true, false, 4, 2 } },
    };
    // The weight text has a leading space and a trailing zero, so the check below shows that it is
    // rewritten as "43.96" rather than copied.
    const calculators::OutputTexts texts { "my description", " 43.960" };
    for (const auto& u : calculatorUnits()) {
        // The expected "P" is the unit's own start computation. The hand-off below also computes
        // from the start texts, since no field is replaced.
        const std::string paint = u.compute({}, spec::Language::BG, '.').at("paint");
        for (const auto& s : scenarios) {
            spec::SpecTable table = filledTable(s.description);
            table.setCell(Kind, 2, ""); // a kind alone does not make the row occupied
            WriteLog log;
            table.setObserver(&log);
            bool asked = false;
            u.handOff(
                table,
                [&](std::string_view q) {
                    EXPECT_EQ(q, "Overwrite row?");
                    asked = true;
                    return s.answer;
                },
                {}, true, texts, '.');
            // log is destroyed before table at the end of each iteration, so the observer pointer
            // is cleared while log still exists.
            table.setObserver(nullptr);
            const std::string where = u.name + ", " + s.name;
            EXPECT_EQ(asked, s.expect.asked) << where;
            EXPECT_EQ(table.rowCount(), s.expect.rows) << where;
            EXPECT_EQ(table.currentRow(), s.expect.currentRow) << where;
            if (!s.expect.written) {
                EXPECT_TRUE(log.cells.empty()) << where;
                continue;
            }
            EXPECT_EQ(table.currentCol(), spec::Col::Position) << where;
            std::vector<std::pair<int, int>> order;
            std::vector<bool> listed(kColumnCount, false);
            for (const auto& [col, text] : u.rowCells) {
                order.emplace_back(col, 2);
                listed[col] = true;
                const std::string want = text == "D" ? texts.description
                    : text == "W"                    ? "43.96"
                    : text == "P"                    ? paint
                                                     : text;
                EXPECT_EQ(table.cell(col, 2), want) << where << ", column " << col;
            }
            // Only the first writes are compared with rowCells order; any writes logged after them
            // are not checked here.
            EXPECT_EQ(std::vector(log.cells.begin(), log.cells.begin() + order.size()), order) << where;
            for (int c = 0; c < kColumnCount; ++c) {
                // Kind no longer holds its keep text because it was emptied before the hand-off.
                // Every other column a unit does not list, such as Length for Cone, must keep its
                // text.
                if (!listed[c] && c != Kind) {
                    EXPECT_EQ(table.cell(c, 2), "keep" + std::to_string(c)) << where << ", column " << c;
                }
            }
        }
    }
}

TEST(CalculatorHandOff, BeforeAnyComputationTheEmptyWeightStopsItAndNothingIsWritten)
{
    for (const auto& u : calculatorUnits()) {
        for (const char* description : { "", "Профил" }) {
            spec::SpecTable table = filledTable(description);
            WriteLog log;
            table.setObserver(&log);
            try {
                // With doCompute false, nothing is computed and the weight text is empty.
                // Converting it throws before any cell is touched, for a blank row and an occupied
                // one alike.
                u.handOff(
                    table, [](std::string_view) { return true; }, {}, false, { "", "" }, '.');
                ADD_FAILURE() << u.name << " handed off an empty weight";
            } catch (const common::ConversionError& e) {
                EXPECT_STREQ(e.what(), "'' is not a valid floating point value") << u.name;
            }
            table.setObserver(nullptr);
            EXPECT_TRUE(log.cells.empty()) << u.name;
            EXPECT_EQ(table.rowCount(), 4) << u.name;
            EXPECT_EQ(table.currentRow(), 2) << u.name;
        }
    }
}

TEST(CalculatorHandOff, AWeightTypedByHandGoesWithAZeroPaintSurface)
{
    for (const auto& u : calculatorUnits()) {
        spec::SpecTable table(kColumnCount, 3);
        table.setCurrent(1, 2);
        // Without a computation the held values keep their initial state, so the paint written is
        // "0". The weight "12,50" read with ',' is written back as "12,5", and the row count grows
        // from 3 to 4.
        u.handOff(
            table, [](std::string_view) { return true; }, {}, false, { "hand", "12,50" }, ',');
        EXPECT_EQ(table.cell(spec::Col::PerUnit, 2), "12,5") << u.name;
        EXPECT_EQ(table.cell(spec::Col::Paint, 2), "0") << u.name;
        EXPECT_EQ(table.cell(Description, 2), "hand") << u.name;
        EXPECT_EQ(table.rowCount(), 4) << u.name;
    }
}

TEST(CalculatorHandOff, ASecondHandOffFillsTheNextRow)
{
    const auto& u = unit("Tplate");
    spec::SpecTable table(kColumnCount, 3);
    table.setCurrent(1, 2);
    // never throws if confirm is called, so both hand-offs must find their target row blank.
    const auto never = [](std::string_view) -> bool { throw std::logic_error("asked"); };
    u.handOff(table, never, {}, true, { "first", "1.433" }, '.');
    // The first hand-off adds a row and makes row 3 current, so the second writes the blank row 3.
    // The table ends with 5 rows and row 4 current.
    u.handOff(table, never, {}, true, { "second", "1.433" }, '.');
    EXPECT_EQ(table.cell(Description, 2), "first");
    EXPECT_EQ(table.cell(Description, 3), "second");
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.currentRow(), 4);
}
