// In-process timings of the bill-of-materials files on a full-size table:
// the table to .xls bytes and bytes back to a table, the way "Запис" and
// "Четене" do it, and as a peer the workbook model (the catalogue's way)
// to and from the same bytes.
// bench/xls_peers.py times the whole process against xlwt, xlrd and
// LibreOffice.
#include "xls_table.h"

#include "spec/SpecFiles.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/CompoundFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace kovanor;

namespace {

const spec::SpecTable& table()
{
    static const spec::SpecTable t = bench::benchSpecTable();
    return t;
}

const xls::Bytes& tableFile()
{
    static const xls::Bytes file = xls::joined(spec::writeSpecWorkbook(table(), ','));
    return file;
}

xls::Workbook tableModel()
{
    xls::Workbook wb;
    spec::writeTable(table(), ',', wb.sheet);
    return wb;
}

// The table's cells straight into records, on one thread.
void BM_XlsWriteSpecTable(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<xls::Bytes> parts = spec::writeSpecWorkbook(table(), ',');
        benchmark::DoNotOptimize(parts.data());
    }
}
BENCHMARK(BM_XlsWriteSpecTable)->Unit(benchmark::kMillisecond);

// "Запис" whole: the records, the file saved and flushed to the disk.
void BM_XlsWriteSpecFile(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "kovanor-bench.xls").string();
    for (auto _ : state)
        spec::writeSpecFile(table(), path, ',', [](std::string_view) { return true; });
    std::filesystem::remove(path);
}
BENCHMARK(BM_XlsWriteSpecFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table into the workbook model, then the model into bytes.
void BM_XlsWriteThroughWorkbookModel(benchmark::State& state)
{
    for (auto _ : state) {
        xls::Bytes bytes = xls::writeWorkbook(tableModel());
        benchmark::DoNotOptimize(bytes.data());
        state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    }
}
BENCHMARK(BM_XlsWriteThroughWorkbookModel)->Unit(benchmark::kMillisecond);

void BM_XlsCompoundFileOnly(benchmark::State& state)
{
    const xls::Bytes stream = xls::writeBiff(tableModel());
    for (auto _ : state) {
        xls::Bytes file = xls::writeCompoundFile("Workbook", stream);
        benchmark::DoNotOptimize(xls::readWorkbookStream(file).data());
    }
}
BENCHMARK(BM_XlsCompoundFileOnly)->Unit(benchmark::kMillisecond);

// "Четене": the records straight into the table.
void BM_XlsReadSpecTable(benchmark::State& state)
{
    const xls::Bytes& file = tableFile();
    for (auto _ : state) {
        spec::SpecTable t;
        spec::readSpecWorkbook(t, file, ',');
        benchmark::DoNotOptimize(t.rowCount());
    }
}
BENCHMARK(BM_XlsReadSpecTable)->Unit(benchmark::kMillisecond);

// The same bytes into the workbook model.
void BM_XlsReadWorkbookModel(benchmark::State& state)
{
    const xls::Bytes& file = tableFile();
    for (auto _ : state) {
        const xls::Workbook wb = xls::readWorkbook(file);
        benchmark::DoNotOptimize(wb.sheet.rowCount());
    }
}
BENCHMARK(BM_XlsReadWorkbookModel)->Unit(benchmark::kMillisecond);

} // namespace
