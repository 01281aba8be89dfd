#include "xls/SheetSink.h"

#include "xls/NumberFormat.h"

namespace kovanor::xls {

std::string Globals::formatCode(std::uint16_t formatId) const
{
    auto it = formats.find(formatId);
    if (it != formats.end())
        return it->second;
    return std::string(builtInFormat(formatId));
}

std::string Globals::shownNumber(double value, std::uint16_t xf, char decimalSeparator) const
{
    const std::uint16_t fmt = formatOfXf(xf);
    if (fmt == 0)
        return common::formatNumberOr(value, decimalSeparator, kNumError);
    return formatValue(value, formatCode(fmt), dates1904, decimalSeparator);
}

void replaySheet(const Workbook& workbook, SheetSink& sink)
{
    const Sheet& sheet = workbook.sheet;
    Globals g;
    g.sheetName = workbook.sheetName;
    g.dates1904 = sheet.dates1904;
    for (const Style& st : sheet.styles())
        g.xfFormats.push_back(st.formatId);
    g.formats = sheet.formats();
    sink.globals(g);
    for (int c = 0; c < sheet.columnInfoCount(); ++c)
        sink.column(c, sheet.column(c));
    for (int r = 0; r < kMaxRows; ++r)
        if (sheet.rowHeight(r) > 0)
            sink.rowHeight(r, sheet.rowHeight(r));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const auto& cells = sheet.rowCells(r);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const Cell& cell = cells[c];
            switch (cell.kind) {
            case CellKind::Empty:
                break;
            case CellKind::Blank:
                sink.blank(c, r, cell.style);
                break;
            case CellKind::Number:
                sink.number(c, r, cell.number, cell.style);
                break;
            case CellKind::Text:
                sink.text(
                    c, r, cell.text < sheet.strings().size() ? sheet.strings()[cell.text] : std::string(), cell.style);
                break;
            }
        }
    }
    for (const Range& m : sheet.merges())
        sink.merge(m);
}

}  // namespace kovanor::xls
