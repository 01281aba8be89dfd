/*
 * Prints the totals of a workbook. runSummary checks the arguments and loads the table, and
 * spec::summarise returns totals plus groups by material, kind and element. printText or printCsv
 * then renders them. Output is gathered in a string stream and written at once, so a failure while
 * printing leaves standard output empty.
 */
#include "spec/Summary.h"
#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/SpecIo.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace kovanor::cli {

namespace {

using spec::Amounts, spec::Group, spec::Summary;

std::string number(double value, common::DecimalSeparator sep)
{
    return common::formatNumber(value, sep);
}

void printText(std::ostream& out, const Summary& s, common::DecimalSeparator sep)
{
    struct Line {
        std::string key, weight, paint, rows;
    };
    auto section = [&](const std::string& title, const std::vector<Group>& groups) {
        // The title line takes part in the width count, so each column is at least as wide as its
        // heading.
        std::vector<Line> lines { { title, "Weight, kg", "Paint, m2", "Rows" } };
        // A group with an empty key is shown as "(none)".
        for (const Group& g : groups)
            lines.push_back({ g.key.empty() ? "(none)" : g.key, number(g.amounts.weight, sep),
                number(g.amounts.paint, sep), std::to_string(g.amounts.rows) });
        // Widths in characters, counting a UTF-8 sequence as one.
        auto width = [](const std::string& t) {
            // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "кг" is 4 bytes
            // and gives width 2.
            return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        };
        size_t w0 = 0, w1 = 0, w2 = 0;
        for (const Line& l : lines) {
            w0 = std::max(w0, width(l.key));
            w1 = std::max(w1, width(l.weight));
            w2 = std::max(w2, width(l.paint));
        }
        out << '\n';
        // The key is left-aligned and followed by two spaces. Weight and paint are right-aligned
        // to their widest text. The row count comes last, unpadded, so it needs no width.
        for (const Line& l : lines)
            out << l.key << std::string(w0 - width(l.key) + 2, ' ') << std::string(w1 - width(l.weight), ' ')
                << l.weight << "  " << std::string(w2 - width(l.paint), ' ') << l.paint << "  " << l.rows << '\n';
    };
    out << "Total weight, kg: " << number(s.total.weight, sep) << '\n'
        << "Total paint, m2:  " << number(s.total.paint, sep) << '\n'
        << "Item rows:        " << s.total.rows << '\n';
    section("Material", s.byMaterial);
    section("Kind", s.byKind);
    section("Element", s.byElement);
}

void printCsv(std::ostream& out, const Summary& s, common::DecimalSeparator sep)
{
    // One header, then a "total" line with an empty key, then one line per group. Keys and numbers
    // pass through csvField, because with a comma as the decimal separator a number such as "1,5"
    // contains the delimiter. The row count is an integer and is printed bare.
    out << "group,key,weight_kg,paint_m2,rows\n";
    auto line = [&](const std::string& group, const std::string& key, const Amounts& a) {
        out << group << ',' << csvField(key) << ',' << csvField(number(a.weight, sep)) << ','
            << csvField(number(a.paint, sep)) << ',' << a.rows << '\n';
    };
    line("total", "", s.total);
    for (const Group& g : s.byMaterial)
        line("material", g.key, g.amounts);
    for (const Group& g : s.byKind)
        line("kind", g.key, g.amounts);
    for (const Group& g : s.byElement)
        line("element", g.key, g.amounts);
}

} // namespace

int runSummary(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "format", "decimal-separator" }, {} });
    if (args.help) {
        std::cout << commandHelp("summary");
        return kExitOk;
    }
    // Exactly one positional word is needed; the message tells a missing file from an extra word.
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "summary: SPEC.xls is missing"
                                                 : "summary: unexpected argument '" + args.positional[1] + "'");
    // Text is the default; only "text" and "csv" are accepted.
    const std::string format = args.option("format").value_or("text");
    if (format != "text" && format != "csv")
        throw UsageError("option '--format': '" + format + "' is neither text nor csv");
    const common::DecimalSeparator sep = separatorOption(args);

    spec::SpecTable table;
    loadSpec(table, args.positional[0], sep);
    const Summary s = spec::summarise(table, sep);
    std::ostringstream out;
    if (format == "csv")
        printCsv(out, s, sep);
    else
        printText(out, s, sep);
    std::cout << out.str() << std::flush;
    return kExitOk;
}

} // namespace kovanor::cli
