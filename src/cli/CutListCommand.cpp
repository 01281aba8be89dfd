// kovanor-cli cutlist: the stock bars to order for the sections of a bill
// of materials, and how to cut them.
#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/SpecIo.h"
#include "common/Errors.h"
#include "common/Rounding.h"
#include "cutlist/CutList.h"
#include "cutlist/StockList.h"
#include "spec/SpecTable.h"

#include <chrono>
#include <iostream>
#include <sstream>

namespace kovanor::cli {

namespace {

// Option values are command-line syntax: a decimal point whatever the
// locale, so that "--stock 12000,6000" means the same everywhere.
constexpr common::DecimalSeparator kOptionPoint = '.';

// Returns fallback when the option is absent. Otherwise it reads the text with a decimal point, so
// the table's separator does not apply here, and throws a UsageError naming the option when the
// text is not a number. Ranges are not checked here: checkSettings checks them later, over all the
// values together.
double millimetres(const Arguments& args, const std::string& name, double fallback)
{
    const auto text = args.option(name);
    if (!text)
        return fallback;
    const auto value = common::tryReadNumber(*text, kOptionPoint);
    if (!value)
        throw UsageError("option '--" + name + "': '" + *text + "' is not a number of mm");
    return *value;
}

// Starts from the defaults of CutListSettings and overrides only the options that are given. Any
// InputError from the stock parsers or from checkSettings becomes a UsageError with the prefix
// "cutlist: ", so a bad option value is reported as a usage error and not as a data error. All of
// this runs before the table is read.
cutlist::CutListSettings settingsFrom(const Arguments& args)
{
    cutlist::CutListSettings s;
    try {
        if (const auto stock = args.option("stock"))
            s.cut.stock = cutlist::parseStockList(*stock, kOptionPoint);
        if (const auto overrides = args.option("stock-for"))
            s.stockFor = cutlist::parseStockOverrides(*overrides, kOptionPoint);
        s.cut.kerf = millimetres(args, "kerf", s.cut.kerf);
        s.cut.trim = millimetres(args, "trim", s.cut.trim);
        s.cut.minOffcut = millimetres(args, "min-offcut", s.cut.minOffcut);
        // The limit must lie from 1 to 3600000 ms. A fraction passes and is cut toward zero by the
        // cast: 1500.7 gives 1500 ms, and 1.5 gives 1 ms.
        if (const auto ms = args.option("time-limit")) {
            const auto value = common::tryReadNumber(*ms, kOptionPoint);
            if (!value || *value < 1 || *value > 3'600'000)
                throw UsageError("option '--time-limit': '" + *ms + "' is not a number of ms from 1 to 3600000");
            s.cut.timeLimit = std::chrono::milliseconds(static_cast<long>(*value));
        }
        // The global stock, kerf, trim and minimum offcut are checked together, because a valid
        // value can still clash with another setting.
        cutlist::checkSettings(s.cut);
        // Each --stock-for override is checked with the global kerf, trim and minimum offcut,
        // because only the stock differs per designation.
        for (const auto& [name, stock] : s.stockFor) {
            cutlist::CutSettings one = s.cut;
            one.stock = stock;
            cutlist::checkSettings(one);
        }
    } catch (const common::InputError& e) {
        throw UsageError(std::string("cutlist: ") + e.what());
    }
    return s;
}

// Formats a finished CutList to a stream, using the separator the table is read with. text is the
// report for people; csv gives one line per bar. Neither method changes the list.
class Printer {
public:
    Printer(std::ostream& out, common::DecimalSeparator sep)
        : out_(out)
        , sep_(sep)
    {
    }

    std::string num(double value) const { return common::formatNumber(value, sep_); }
    // Rounds with common::R2 before formatting; used for percentages and weights.
    std::string r2(double value) const { return num(common::R2(value)); }

    void text(const cutlist::CutList& list)
    {
        for (const cutlist::GroupCut& g : list.groups) {
            // An empty designation is shown as "(no designation)" only in the text output; the CSV
            // leaves the field empty.
            const std::string name = g.group.designation.empty() ? "(no designation)" : g.group.designation;
            out_ << name << ": " << bars(static_cast<long>(g.plan.bars.size()));
            std::string order;
            // Only stock lengths that have bars are listed. With 2 bars of 12000 and 1 of 6000
            // this prints " (2 x 12000 mm + 1 x 6000 mm)". When a group gets no bars, the order is
            // empty and the parentheses are left out.
            for (size_t s = 0; s < g.stock.size(); ++s)
                if (g.barsOf[s] > 0)
                    order += (order.empty() ? "" : " + ") + std::to_string(g.barsOf[s]) + " x " + num(g.stock[s].length)
                        + " mm";
            if (!order.empty())
                out_ << " (" << order << ")";
            out_ << '\n';
            // The lower bound is a bar count when the plan has one, and otherwise a length in mm.
            if (g.plan.lowerBoundBars)
                out_ << "  lower bound " << bars(*g.plan.lowerBoundBars);
            else
                out_ << "  lower bound " << num(g.plan.lowerBoundLength) << " mm";
            // ", optimal" ends the lower-bound line; without it the line ends right after the
            // bound.
            out_ << (g.plan.optimal ? ", optimal" : "") << '\n';
            out_ << "  net " << num(g.netLength) << " mm, ordered " << num(g.orderedLength) << " mm, offcuts kept "
                 << num(g.keptOffcuts) << " mm, waste " << num(g.waste) << " mm (" << r2(g.wastePercent) << " %)\n";
            out_ << "  weight ordered " << r2(g.orderedWeight) << " kg, in the table " << r2(g.group.tableWeight)
                 << " kg\n";
            // Bars are numbered from 1. Each entry of bar.pieces indexes both group.pieces and
            // group.pieceRows, so those two vectors must be parallel.
            for (size_t b = 0; b < g.plan.bars.size(); ++b) {
                const cutlist::Bar& bar = g.plan.bars[b];
                out_ << "  bar " << b + 1 << ", " << num(bar.length) << " mm:";
                for (int i : bar.pieces)
                    out_ << ' ' << num(g.group.pieces[i]) << " (row " << g.group.pieceRows[i] << ')';
                out_ << "; offcut " << num(bar.offcut) << " mm\n";
            }
            // Pieces that no bar holds are listed after the bars, each with its table row; apart
            // prints nothing when the list is empty.
            apart(g, g.plan.tooLong, cutlist::kTooLongText);
            apart(g, g.plan.noStockLeft, cutlist::noStockText(spec::Language::EN));
        }
        // The total is taken from the list's own sums over all groups, not added up here.
        out_ << "Total: " << bars(list.bars) << ", net " << num(list.netLength) << " mm, ordered "
             << num(list.orderedLength) << " mm, waste " << num(list.waste) << " mm (" << r2(list.wastePercent)
             << " %), weight ordered " << r2(list.orderedWeight) << " kg, in the table " << r2(list.tableWeight)
             << " kg\n";
    }

    // One line per bar; pieces that no bar holds follow, marked in the
    // bar column.
    void csv(const cutlist::CutList& list)
    {
        // The header is always written, even when there are no groups. The CSV has no total line.
        out_ << "designation,stock,bar,cuts,offcut\n";
        for (const cutlist::GroupCut& g : list.groups) {
            for (size_t b = 0; b < g.plan.bars.size(); ++b) {
                const cutlist::Bar& bar = g.plan.bars[b];
                // csvField quotes any number that holds the separator. With ',' as the decimal
                // separator, "5,5" is quoted, so the columns stay aligned.
                out_ << csvField(g.group.designation) << ',' << csvField(num(bar.length)) << ',' << b + 1 << ','
                     << csvField(lengths(g, bar.pieces)) << ',' << csvField(num(bar.offcut)) << '\n';
            }
            // The unplaced pieces get a line with an empty stock column, the mark in the bar
            // column and an empty offcut column.
            if (!g.plan.tooLong.empty())
                out_ << csvField(g.group.designation) << ",," << csvField(cutlist::kTooLongText) << ','
                     << csvField(lengths(g, g.plan.tooLong)) << ",\n";
            if (!g.plan.noStockLeft.empty())
                out_ << csvField(g.group.designation) << ",," << csvField(cutlist::noStockText(spec::Language::EN))
                     << ',' << csvField(lengths(g, g.plan.noStockLeft)) << ",\n";
        }
    }

private:
    // "1 bar" is singular; every other count, 0 included, takes "bars".
    static std::string bars(long n) { return std::to_string(n) + (n == 1 ? " bar" : " bars"); }

    // The lengths of the indexed pieces, separated by blanks, for the cuts column; an empty index
    // list gives an empty string.
    std::string lengths(const cutlist::GroupCut& g, const std::vector<int>& pieces) const
    {
        std::string out;
        for (int i : pieces)
            out += (out.empty() ? "" : " ") + num(g.group.pieces[i]);
        return out;
    }

    // One indented line that starts with the mark, followed by each piece's length and table row;
    // nothing is printed when pieces is empty.
    void apart(const cutlist::GroupCut& g, const std::vector<int>& pieces, const std::string& mark)
    {
        if (pieces.empty())
            return;
        out_ << "  " << mark << ':';
        for (int i : pieces)
            out_ << ' ' << num(g.group.pieces[i]) << " (row " << g.group.pieceRows[i] << ')';
        out_ << '\n';
    }

    std::ostream& out_;
    common::DecimalSeparator sep_;
};

} // namespace

std::string cutlistHelp()
{
    // This text is printed for "cutlist --help" through commandHelp; the defaults shown in
    // parentheses must match the CutListSettings defaults.
    return R"(Usage: kovanor-cli cutlist SPEC.xls [--stock 12000[,6000...]] [--kerf 3] [--trim 0]
                           [--min-offcut 500] [--format text|csv] [--stock-for 'NAME=LENGTHS|...']
                           [--time-limit MS] [--decimal-separator SEP]

Groups the rows of kind Profile (by the designation in column 12) and of
kinds Custom1 and Custom3 (the box, pipe and I-section items, by their
description) and cuts each group's pieces (count x length) from stock bars
with as little waste as it can find: exactly for small groups, else a
local search that stops at the group's time limit. Each group shows the
lower bound of the number of bars (proven optimal when met), the bars to
order, each bar's pieces in cutting order with their table rows, the
offcut, the waste and the weight ordered against the weight in the table.

  --stock LIST        stock lengths in mm, LENGTH[xCOUNT][@PRICE] separated by
                      commas: 6000x4 is four bars of 6 m only, 12000@31.5 a
                      price per metre (give one for every length or for none;
                      with prices the cheapest order wins, else the shortest)
  --stock-for SPEC    other stock for some designations, e.g.
                      'HEA 200=6000,12000|IPE 300=12000'
  --kerf MM           width lost at each cut (3)
  --trim MM           cut off each end of a bar before the first piece (0)
  --min-offcut MM     shorter offcuts count as waste, longer ones are kept (500)
  --time-limit MS     search time per group (1000)
  --format text|csv   CSV: designation,stock,bar,cuts,offcut, one line per bar,
                      the cuts in mm separated by blanks; pieces longer than
                      every stock length follow with "не се побира" as bar

Option values take a decimal point; the table is read, and numbers are
written, with the locale's separator or --decimal-separator. A length,
count or kg/m that is not a number stops with the row named (exit status
1); rows with a length or count of 0 or less are skipped with a note on
stderr.
)";
}

int runCutlist(const std::vector<std::string>& words)
{
    // Only the named options are accepted; any other option fails in parseArguments.
    const Arguments args = parseArguments(words,
        { { "stock", "stock-for", "kerf", "trim", "min-offcut", "time-limit", "format", "decimal-separator" }, {} });
    // Help is checked before the positional arguments, so "cutlist --help" works without SPEC.xls.
    if (args.help) {
        std::cout << commandHelp("cutlist");
        return kExitOk;
    }
    // With extra words, the message names the first one after SPEC.xls.
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "cutlist: SPEC.xls is missing"
                                                 : "cutlist: unexpected argument '" + args.positional[1] + "'");
    const std::string path = args.positional[0];
    const std::string format = args.option("format").value_or("text");
    // The format is checked before anything is read, so a typo fails at once.
    if (format != "text" && format != "csv")
        throw UsageError("option '--format': '" + format + "' is neither text nor csv");
    const common::DecimalSeparator sep = separatorOption(args);
    // The settings are parsed before the table is loaded, so bad options fail without opening the
    // file.
    const cutlist::CutListSettings settings = settingsFrom(args);

    spec::SpecTable table;
    loadSpec(table, path, sep);
    cutlist::CutList list;
    try {
        // A cell that should hold a number but does not becomes a DataError naming the file and
        // the cell, which gives exit status 1.
        list = cutlist::makeCutList(table, settings, sep);
    } catch (const common::CellConversionError& e) {
        throw DataError(path + ": " + describeCell(e.col(), e.row()) + ": " + e.what());
    }
    // The notes on skipped rows go to stderr, so stdout keeps only the cut list or the CSV.
    for (const cutlist::Note& note : list.notes)
        std::cerr << path << ": row " << note.row << ": " << cutlist::noteText(note, spec::Language::EN) << '\n';
    // The output is built in memory first, so stdout receives it in one write, only after the
    // whole listing is done.
    std::ostringstream out;
    Printer printer(out, sep);
    if (format == "csv")
        printer.csv(list);
    else
        printer.text(list);
    std::cout << out.str() << std::flush;
    // A failed write, such as a closed pipe, is reported as a DataError and not ignored.
    if (!std::cout)
        throw DataError("cannot write to the standard output");
    return kExitOk;
}

} // namespace kovanor::cli
