/*
 * Builds the same table on every call from a fixed-seed generator: rows from 2 onward are cut into
 * runs of one to eight rows, each run is one element, and every row's cells derive from one drawn
 * value. The element's cells are written on the run's first row and merged down a run longer than
 * one row. The merges are set once at the end, and the last row gets the totals.
 */
#pragma once

#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kovanor::bench {

// A specification table shaped like a real one: 65,534 rows of 18 columns,
// Cyrillic descriptions, numbers with a decimal comma, column 0 (and the
// element columns 8 and 17) merged over runs of rows, 1% of the cells
// marked red.
inline spec::SpecTable benchSpecTable(int rows = 65534)
{
    using namespace spec;
    SpecTable t;
    initialiseTable(t);
    t.setRowCount(rows);
    static const char* const kSections[] = { "HEA", "HEB", "IPE", "UPN", "SHS", "L" };
    static const char* const kDescriptions[] = { "Профил", "Планка", "Болт М20", "Тръба", "Ребро", "Кутия по избор" };
    unsigned seed = 12345;
    // Linear congruential step on a fixed seed, returning bits 8 to 23 of the state, a value from
    // 0 to 65535.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    std::vector<Merge> merges;
    int element = 0;
    // Rows 0 and 1 are left to the headers, and rows - 1 stays for the totals written below.
    for (int r = 2; r < rows - 1;) {
        const int run = 1 + static_cast<int>(next() % 8);
        // Clipped at the totals row: r = 10 with run 3 fills rows 10 to 12 and leaves last = 13.
        const int last = std::min(r + run, rows - 1);
        ++element;
        for (int k = r; k < last; ++k) {
            // One value per row drives length, count, section and the texts, so a row's cells
            // agree with one another.
            const unsigned v = next();
            const int length = 500 + static_cast<int>(v % 9000);
            const int count = 1 + static_cast<int>(v % 12);
            const std::string section = std::string(kSections[v % 6]) + std::to_string(100 + 20 * (v % 15));
            t.setCell(Col::Position, k, std::to_string(k - r + 1));
            t.setCell(Col::Description, k,
                std::string(kDescriptions[v % 6]) + " " + section + " L=" + std::to_string(length) + " мм");
            t.setCell(Col::Unit, k, v % 3 ? "бр." : "м");
            t.setCell(Col::Count, k, std::to_string(count));
            t.setCell(Col::PerUnit, k, std::to_string(10 + v % 90) + "," + std::to_string(v % 10));
            t.setCell(Col::Single, k, std::to_string(length / 10) + "," + std::to_string(v % 1000));
            t.setCell(Col::Total, k, std::to_string(count * length / 10) + "," + std::to_string(v % 100));
            t.setCell(Col::Note, k, v % 5 ? "" : "заварено");
            t.setCell(Col::Material, k, "S235");
            t.setCell(Col::Kind, k, "Profile");
            t.setCell(Col::HeightOrDesignation, k, section);
            t.setCell(Col::Length, k, std::to_string(length));
            t.setCell(Col::Paint, k, "0," + std::to_string(v % 1000));
            t.setCell(Col::PaintTotal, k, std::to_string(count) + "," + std::to_string(v % 100));
            for (int c = 0; c < kColumnCount; ++c)
                if (next() % 100 == 0)
                    t.setFill(c, k, kRed);
        }
        t.setCell(Col::Element, r, "П" + std::to_string(element));
        t.setCell(Col::ElementWeight, r, std::to_string(element * 7) + ",5");
        t.setCell(Col::ElementPaint, r, std::to_string(element % 50) + ",25");
        // A one-row element gets no merge; each Merge holds column, first row, width 1 and the
        // run's height.
        if (last - r > 1)
            for (int c : { Col::Element, Col::ElementWeight, Col::ElementPaint })
                merges.push_back({ c, r, 1, last - r });
        r = last;
    }
    t.setMerges(merges);
    t.setCell(Col::Total, rows - 1, "1234567,89");
    t.setCell(Col::PaintTotal, rows - 1, "23456,7");
    return t;
}

} // namespace kovanor::bench
