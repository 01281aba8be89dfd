/*
 * Turns the table into CSV text and saves it. The field separator is chosen from the decimal
 * separator, each cell is quoted only when needed, and the whole text is saved through the xls
 * atomic-save helper.
 */
#include "spec/SpecCsv.h"

#include "spec/SpecTable.h"
#include "xls/XlsFile.h"

namespace kovanor::spec {

char csvSeparator(common::DecimalSeparator sep)
{
    return sep == ',' ? ';' : ',';
}

std::string csvField(std::string_view text, char separator)
{
    // The '\0' ends the array, and find_first_of reads it as a C string, so the NUL itself is not
    // one of the searched characters.
    const char special[] = { separator, '"', '\r', '\n', '\0' };
    if (text.find_first_of(special) == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char ch : text) {
        // Inside a quoted field each quote is doubled: a"b becomes "a""b".
        if (ch == '"')
            out += '"';
        out += ch;
    }
    return out + "\"";
}

std::string tableToCsv(const SpecTable& table, common::DecimalSeparator sep)
{
    const char separator = csvSeparator(sep);
    std::string out = "\xEF\xBB\xBF";
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.colCount(); ++c) {
            if (c > 0)
                out += separator;
            out += csvField(table.cell(c, r), separator);
        }
        out += "\r\n";
    }
    return out;
}

void writeCsvFile(const SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    const std::string text = tableToCsv(table, sep);
    xls::saveFileAtomically(path, xls::Bytes(text.begin(), text.end()));
}

} // namespace kovanor::spec
