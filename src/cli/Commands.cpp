/*
 * Implements the calc, export and dump commands over a spec workbook read with loadSpec. Each
 * command parses its own OptionSpec, prints help and returns on --help, and then requires exactly
 * one SPEC path. calc recalculates and writes back, to -o or the same path, optionally reporting
 * phase timings on stderr. export writes the table in another format with the system columns
 * hidden around the write. dump prints every cell as TSV or CSV on standard output.
 */
#include "cli/Commands.h"

#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/SpecIo.h"
#include "common/Errors.h"
#include "spec/Calculation.h"
#include "spec/SpecCsv.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace kovanor::cli {

namespace {

// Prints the command's help and says so, for `COMMAND --help`.
bool helpAsked(const Arguments& args, const std::string& command)
{
    // The caller returns kExitOk when this is true, so nothing else runs after help is printed.
    if (args.help)
        std::cout << commandHelp(command);
    return args.help;
}

// Exactly one positional argument is allowed; a second one is named in the error.
std::string theSpec(const Arguments& args, const std::string& command)
{
    if (args.positional.empty())
        throw UsageError(command + ": SPEC.xls is missing");
    if (args.positional.size() > 1)
        throw UsageError(command + ": unexpected argument '" + args.positional[1] + "'");
    return args.positional[0];
}

// Wall-clock and processor time of consecutive phases, in ms: on a busy
// machine the two differ, and the processor time shows the program's share.
class Stopwatch {
public:
    struct Lap {
        double wallMs;
        double cpuMs;
    };
    // Measures from the previous lap, or from construction for the first lap, then restarts both
    // clocks. For example, 120 ms wall time against 40 ms cpu time means the process mostly
    // waited.
    Lap lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        const Lap lap { std::chrono::duration<double, std::milli>(now - wall_).count(),
            1000.0 * static_cast<double>(cpu - cpu_) / CLOCKS_PER_SEC };
        wall_ = now;
        cpu_ = cpu;
        return lap;
    }

private:
    // Both start at construction, so in runCalc the first lap covers loadSpec alone.
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// A tab, a line break or a backslash in a cell would break the line or
// column structure of TSV.
std::string tsvField(std::string_view text)
{
    // "a\tb" becomes the six characters a, \, t, b. Backslashes are doubled so that a cell already
    // holding the text "\t" stays distinguishable.
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

} // namespace

// Delegates to spec::csvField, so dump's CSV quoting matches the spec module's.
std::string csvField(std::string_view text)
{
    return spec::csvField(text);
}

int runCalc(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "o", "lang", "decimal-separator" }, { "timings" } });
    if (helpAsked(args, "calc"))
        return kExitOk;
    const std::string path = theSpec(args, "calc");
    const std::string out = args.option("o").value_or(path);
    const spec::Language language = languageOption(args);
    const common::DecimalSeparator sep = separatorOption(args);

    Stopwatch clock;
    spec::SpecTable table;
    loadSpec(table, path, sep);
    const Stopwatch::Lap read = clock.lap();
    // The cell-specific error is caught before InputError, so its message names the cell. Both
    // paths throw before saveSpec runs, so no file is written.
    try {
        spec::calculate(table, language, sep);
    } catch (const common::CellConversionError& e) {
        throw DataError(path + ": " + describeCell(e.col(), e.row()) + ": " + e.what() + "; nothing written");
    } catch (const common::InputError& e) {
        throw DataError(path + ": " + e.what() + "; nothing written");
    }
    const Stopwatch::Lap calc = clock.lap();
    saveSpec(table, out, sep);
    const Stopwatch::Lap write = clock.lap();
    // Timings go to stderr only after a successful save, which keeps standard output unchanged.
    if (args.has("timings"))
        std::fprintf(stderr,
            "%d rows: read %.1f ms (cpu %.1f), calculate %.1f ms (cpu %.1f), write %.1f ms (cpu %.1f)\n",
            table.rowCount(), read.wallMs, read.cpuMs, calc.wallMs, calc.cpuMs, write.wallMs, write.cpuMs);
    return kExitOk;
}

int runExport(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "o", "format", "decimal-separator" }, {} });
    if (helpAsked(args, "export"))
        return kExitOk;
    const std::string path = theSpec(args, "export");
    const auto out = args.option("o");
    // Unlike calc, export has no default output and never overwrites the source.
    if (!out)
        throw UsageError("export: -o OUT.xls is missing");
    const std::string format = exportFormat(args, *out);
    const common::DecimalSeparator sep = separatorOption(args);
    // The format is checked before the workbook is read, so a bad format fails without touching
    // any file.
    checkExportFormat(format);

    spec::SpecTable table;
    loadSpec(table, path, sep);
    // The system columns stay hidden only for the write and are shown again afterwards.
    spec::hideSystemColumnsForExport(table);
    writeExport(table, *out, format, sep);
    spec::showSystemColumnsAfterExport(table);
    return kExitOk;
}

int runDump(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "format", "decimal-separator" }, {} });
    if (helpAsked(args, "dump"))
        return kExitOk;
    const std::string path = theSpec(args, "dump");
    // Without --format the output is TSV.
    const std::string format = args.option("format").value_or("tsv");
    if (format != "tsv" && format != "csv")
        throw UsageError("option '--format': '" + format + "' is neither tsv nor csv");
    const common::DecimalSeparator sep = separatorOption(args);

    spec::SpecTable table;
    loadSpec(table, path, sep);
    const bool csv = format == "csv";
    std::string line;
    // Header rows are printed like any other row. Each line is built whole before it is written.
    for (int r = 0; r < table.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < table.colCount(); ++c) {
            if (c > 0)
                line += csv ? ',' : '\t';
            line += csv ? csvField(table.cell(c, r)) : tsvField(table.cell(c, r));
        }
        line += '\n';
        std::cout << line;
    }
    std::cout.flush();
    // The stream state is checked after flushing, so a write failure on standard output ends with
    // a DataError.
    if (!std::cout)
        throw DataError("cannot write to the standard output");
    return kExitOk;
}

} // namespace kovanor::cli
