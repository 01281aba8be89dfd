// libFuzzer target: the .xls reader on arbitrary bytes, both into the
// workbook model and into the bill of materials. A malformed file must end
// in FormatError, never in a crash, a hang, a leak or undefined behaviour,
// and a table that was not read into stays as it was.
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/BiffReader.h"
#include "xls/Workbook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovanor;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        xls::Workbook wb = xls::readWorkbook(bytes);
        const xls::Sheet& s = wb.sheet;
        for (int r = 0; r < s.rowCount(); ++r) {
            const auto& cells = s.rowCells(r);
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                (void)s.shownText(c, r, ',');
        }
    } catch (const xls::FormatError&) {
    }
    spec::SpecTable table;
    table.setCell(2, 2, "kept");
    try {
        spec::readSpecWorkbook(table, bytes, '.');
    } catch (const xls::FormatError&) {
        if (table.cell(2, 2) != "kept" || table.rowCount() != 3)
            std::abort(); // a failed read must leave the table alone
    }
    return 0;
}
