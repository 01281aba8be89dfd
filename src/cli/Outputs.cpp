// The outputs beyond the .xls: the report (PDF) and the .xlsx and CSV
// exports. The .xlsx and the report come from the outputs library, which a
// build without Qt and libxlsxwriter lacks.
#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/SpecIo.h"
#include "spec/SpecCsv.h"
#include "spec/SpecTable.h"

#ifdef KOVANOR_HAVE_OUTPUT
#include "output/Report.h"
#include "output/XlsxFile.h"

#include <QByteArray>
#include <QGuiApplication>
#endif

#include <algorithm>
#include <cctype>
#include <clocale>
#include <iostream>

namespace kovanor::cli {

namespace {

// The lower-cased extension of the last path part, or empty text. Both slash kinds count:
// "out/Spec.XLSX" gives "xlsx", "dir.v2/spec" gives "" because the dot comes before the last
// slash, and "spec." gives "".
std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

#ifndef KOVANOR_HAVE_OUTPUT
// Present only in builds without the outputs library. It throws DataError, so run reports a data
// error, not a usage error.
[[noreturn]] void lacking(const std::string& what)
{
    throw DataError("this build of kovanor-cli has no " + what
        + " (it was built without the outputs library, which needs Qt and libxlsxwriter)");
}
#endif

} // namespace

// An explicit --format wins and must be xls, xlsx or csv. Otherwise the extension decides: "a.CSV"
// gives csv, while "a.txt" and a name with no extension fall back to xls.
std::string exportFormat(const Arguments& args, const std::string& out)
{
    if (auto format = args.option("format")) {
        if (*format != "xls" && *format != "xlsx" && *format != "csv")
            throw UsageError("option '--format': '" + *format + "' is none of xls, xlsx, csv");
        return *format;
    }
    const std::string ext = lowerExtension(out);
    return ext == "xlsx" || ext == "csv" ? ext : "xls";
}

// Lets a caller reject .xlsx before doing any work. In builds with the library every format
// passes.
void checkExportFormat(const std::string& format)
{
#ifndef KOVANOR_HAVE_OUTPUT
    if (format == "xlsx")
        lacking(".xlsx export");
#else
    (void)format;
#endif
}

// Any format other than csv and xlsx, not only "xls", is written as the .xls workbook through
// saveSpec.
void writeExport(
    const spec::SpecTable& table, const std::string& path, const std::string& format, common::DecimalSeparator sep)
{
    if (format == "csv") {
        spec::writeCsvFile(table, path, sep);
    } else if (format == "xlsx") {
#ifdef KOVANOR_HAVE_OUTPUT
        output::writeSpecXlsx(table, path, sep);
#else
        lacking(".xlsx export");
#endif
    } else {
        saveSpec(table, path, sep);
    }
}

int runReport(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "o", "lang", "title", "page", "decimal-separator" }, {} });
    if (args.help) {
        std::cout << commandHelp("report");
        return kExitOk;
    }
    // Exactly one SPEC.xls is accepted; a second positional word is named in the error.
    if (args.positional.empty())
        throw UsageError("report: SPEC.xls is missing");
    if (args.positional.size() > 1)
        throw UsageError("report: unexpected argument '" + args.positional[1] + "'");
    const std::string path = args.positional[0];
    const auto out = args.option("o");
    if (!out)
        throw UsageError("report: -o OUT.pdf is missing");
    // Language, page and separator are checked even in builds that lack the report, so a wrong
    // option gives a usage error before the missing-library error.
    [[maybe_unused]] const spec::Language language = languageOption(args);
    const std::string page = args.option("page").value_or("a4");
    if (page != "a4" && page != "a4-portrait" && page != "a3")
        throw UsageError("option '--page': '" + page + "' is none of a4, a4-portrait, a3");
    [[maybe_unused]] const common::DecimalSeparator sep = separatorOption(args);
#ifndef KOVANOR_HAVE_OUTPUT
    lacking("report");
#else
    spec::SpecTable table;
    loadSpec(table, path, sep);

    // Fonts and painting need an application object, not a screen. Qt's
    // note that a desktop session's runtime folder is unset means nothing
    // to a command-line run; other messages pass.
    static QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
            previous(type, context, message);
    });
    // The offscreen platform is set only when the environment has not already chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are locals that live as long as
    // app.
    int argc = 1;
    char name[] = "kovanor-cli";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);
    // Must follow the construction of app, which sets the locale that this line overrides.
    std::setlocale(LC_NUMERIC, "C"); // Qt took the environment's; number texts are the core's

    output::ReportOptions options;
    options.language = language;
    options.title = args.option("title").value_or("");
    options.fileName = path;
    options.sep = sep;
    // The default "a4" maps to A4 landscape; only "a4-portrait" gives portrait.
    const output::PageChoice paper = page == "a3" ? output::PageChoice::A3Landscape
        : page == "a4-portrait"                   ? output::PageChoice::A4Portrait
                                                  : output::PageChoice::A4Landscape;
    output::writeReportPdf(table, options, paper, *out);
    return kExitOk;
#endif
}

} // namespace kovanor::cli
