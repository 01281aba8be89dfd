// libFuzzer target: the .xls reader on arbitrary bytes. A malformed file
// must end in FormatError, never in a crash, a hang, a leak or undefined
// behaviour.
#include "xls/BiffReader.h"
#include "xls/Workbook.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovanor::xls;
    try {
        Workbook wb = readWorkbook(std::span<const std::uint8_t>(data, size));
        const Sheet& s = wb.sheet;
        for (int r = 0; r < s.rowCount(); ++r) {
            const auto& cells = s.rowCells(r);
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                (void)s.shownText(c, r, ',');
        }
    } catch (const FormatError&) {
    }
    return 0;
}
