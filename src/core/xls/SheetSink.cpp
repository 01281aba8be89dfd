/*
 * Resolves a cell's number format from the workbook globals and renders a number as a spreadsheet
 * shows it, in the same way as Sheet::shownText.
 */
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
    // An XF beyond xfFormats gives 0, so the number is shown as General.
    const std::uint16_t fmt = formatOfXf(xf);
    if (fmt == 0)
        return common::formatNumberOr(value, decimalSeparator, kNumError);
    return formatValue(value, formatCode(fmt), dates1904, decimalSeparator);
}

} // namespace kovanor::xls
