#include "cli/Summary.h"

#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/SpecIo.h"
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>

namespace kovanor::cli {

namespace {

using spec::Col::Element, spec::Col::Material, spec::Col::Kind, spec::Col::Total, spec::Col::PaintTotal;

bool isBlankRow(const spec::SpecTable& table, int row)
{
    for (int c = 0; c < table.colCount(); ++c)
        if (!table.isCellEmpty(c, row))
            return false;
    return true;
}

// Sums in extended precision, as the column sum does, then stored as double.
class Grouping {
public:
    void add(const std::string& key, long double weight, long double paint)
    {
        auto [it, added] = index_.try_emplace(key, sums_.size());
        if (added)
            sums_.push_back({key, 0, 0, 0});
        Sum& s = sums_[it->second];
        s.weight += weight;
        s.paint += paint;
        ++s.rows;
    }

    std::vector<Group> groups() const
    {
        std::vector<Group> out;
        for (const Sum& s : sums_)
            out.push_back({s.key, {static_cast<double>(s.weight), static_cast<double>(s.paint), s.rows}});
        return out;
    }

private:
    struct Sum {
        std::string key;
        long double weight, paint;
        int rows;
    };
    std::map<std::string, size_t> index_;
    std::vector<Sum> sums_;
};

std::string elementMark(const spec::SpecTable& table, int row)
{
    if (auto m = table.mergeAt(Element, row))
        return std::string(table.cell(m->col, m->row));
    return std::string(table.cell(Element, row));
}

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
        std::vector<Line> lines{{title, "Weight, kg", "Paint, m2", "Rows"}};
        for (const Group& g : groups)
            lines.push_back({g.key.empty() ? "(none)" : g.key, number(g.amounts.weight, sep),
                             number(g.amounts.paint, sep), std::to_string(g.amounts.rows)});
        // Widths in characters, counting a UTF-8 sequence as one.
        auto width = [](const std::string& t) {
            return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        };
        size_t w0 = 0, w1 = 0, w2 = 0;
        for (const Line& l : lines) {
            w0 = std::max(w0, width(l.key));
            w1 = std::max(w1, width(l.weight));
            w2 = std::max(w2, width(l.paint));
        }
        out << '\n';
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

}  // namespace

Summary summarise(const spec::SpecTable& table, common::DecimalSeparator sep)
{
    Summary s;
    Grouping material, kind, element;
    const int last = table.rowCount() - 2;
    for (int row = spec::kFirstItemRow; row <= last; ++row) {
        if (isBlankRow(table, row))
            continue;
        const long double weight = common::readLenient(table.cell(Total, row), sep);
        const long double paint = common::readLenient(table.cell(PaintTotal, row), sep);
        material.add(std::string(table.cell(Material, row)), weight, paint);
        kind.add(std::string(table.cell(Kind, row)), weight, paint);
        element.add(elementMark(table, row), weight, paint);
        ++s.total.rows;
    }
    // The totals as the calculation writes them into the last row.
    s.total.weight = spec::columnSum(table, Total, spec::kFirstItemRow, last, sep);
    s.total.paint = spec::columnSum(table, PaintTotal, spec::kFirstItemRow, last, sep);
    s.byMaterial = material.groups();
    s.byKind = kind.groups();
    s.byElement = element.groups();
    return s;
}

int runSummary(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, {{"format", "decimal-separator"}, {}});
    if (args.help) {
        std::cout << commandHelp("summary");
        return kExitOk;
    }
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "summary: SPEC.xls is missing"
                                                 : "summary: unexpected argument '" + args.positional[1] + "'");
    const std::string format = args.option("format").value_or("text");
    if (format != "text" && format != "csv")
        throw UsageError("option '--format': '" + format + "' is neither text nor csv");
    const common::DecimalSeparator sep = separatorOption(args);

    spec::SpecTable table;
    loadSpec(table, args.positional[0], sep);
    const Summary s = summarise(table, sep);
    std::ostringstream out;
    if (format == "csv")
        printCsv(out, s, sep);
    else
        printText(out, s, sep);
    std::cout << out.str() << std::flush;
    return kExitOk;
}

}  // namespace kovanor::cli
