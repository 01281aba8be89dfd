/*
 * Tests CSV export. csvField quotes a field only when needed. tableToCsv writes UTF-8 with a byte
 * order mark, one CR LF-terminated line per row and every column. The field separator is the
 * opposite of the decimal one: ';' with a decimal comma, ',' otherwise.
 */
#include "spec/SpecCsv.h"

#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kovanor;

namespace {

// Quoting happens only when the field holds the active separator, a double quote, LF or CR. A
// comma is left bare between semicolons, and inner quotes are doubled.
TEST(SpecCsv, FieldsAreQuotedAsRfc4180WhenTheyHoldTheSeparatorAQuoteOrALineBreak)
{
    const struct {
        const char* name;
        const char* text;
        char separator;
        const char* field;
    } cases[] = {
        { "plain text", "Профил HEA 200", ',', "Профил HEA 200" },
        { "empty", "", ',', "" },
        { "a comma between commas", "1,5", ',', "\"1,5\"" },
        { "a decimal comma between semicolons", "1,5", ';', "1,5" },
        { "a semicolon between semicolons", "a;b", ';', "\"a;b\"" },
        { "a semicolon between commas", "a;b", ',', "a;b" },
        { "quotes doubled", "say \"hi\"", ',', "\"say \"\"hi\"\"\"" },
        { "a line break", "two\nlines", ';', "\"two\nlines\"" },
        { "a carriage return", "a\rb", ',', "\"a\rb\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(spec::csvField(c.text, c.separator), c.field) << c.name;
}

TEST(SpecCsv, TheTableIsUtf8WithAByteOrderMarkOneLineARowEveryColumn)
{
    spec::SpecTable table;
    // After initialisation the table has three rows, and the test writes into row 2.
    spec::initialiseTable(table);
    table.setCell(spec::Col::Description, 2, "Планка, 10 mm");
    table.setCell(spec::Col::PerUnit, 2, "1,57");
    table.setColumnHidden(spec::Col::Kind, true);
    table.setCell(spec::Col::Kind, 2, "Plate");

    for (const char sep : { '.', ',' }) {
        const std::string csv = spec::tableToCsv(table, sep);
        // Field separator for this pass: a decimal comma switches fields to ';'.
        const char field = sep == ',' ? ';' : ',';
        ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
        std::vector<std::string> lines;
        // Splits after the three-byte byte order mark on each CR LF.
        for (size_t at = 3, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(csv.substr(at, end - at));
        ASSERT_EQ(lines.size(), 3u);
        // The total size adds 2 bytes per line, so even the last row ends with CR LF.
        EXPECT_EQ(csv.size(), 3 + lines[0].size() + lines[1].size() + lines[2].size() + 6) << "CR LF after every line";
        // 17 separators means 18 columns on the header line.
        EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), field), 17) << lines[0];
        EXPECT_EQ(lines[0].substr(0, 17), std::string("Елем.") + field + "Поз.");
        const std::string item = lines[2];
        // With ';' fields the comma in the text needs no quotes; with ',' fields it does.
        EXPECT_NE(item.find(sep == ',' ? "Планка, 10 mm;" : "\"Планка, 10 mm\","), std::string::npos) << item;
        EXPECT_NE(item.find(sep == ',' ? ";1,57;" : ",\"1,57\","), std::string::npos) << item;
        // Kind is hidden, yet its text is exported.
        EXPECT_NE(item.find("Plate"), std::string::npos) << "hidden columns keep their data";
    }
}

} // namespace
