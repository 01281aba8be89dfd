// In-process timings of the bill-of-materials files on a full-size table: the
// table to .xls bytes, and .xls bytes back to a table. bench/xls_peers.py
// times the whole process against xlwt, xlrd and LibreOffice.
#include "xls_table.h"

#include "spec/SpecFiles.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/CompoundFile.h"

#include <benchmark/benchmark.h>

using namespace kovanor;

namespace {

const spec::SpecTable& table()
{
    static const spec::SpecTable t = bench::benchSpecTable();
    return t;
}

void BM_XlsWriteSpecTable(benchmark::State& state)
{
    for (auto _ : state) {
        xls::Bytes bytes = xls::writeWorkbook(spec::tableToWorkbook(table(), ','));
        benchmark::DoNotOptimize(bytes.data());
        state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    }
}
BENCHMARK(BM_XlsWriteSpecTable)->Unit(benchmark::kMillisecond);

void BM_XlsCompoundFileOnly(benchmark::State& state)
{
    const xls::Bytes stream = xls::writeBiff(spec::tableToWorkbook(table(), ','));
    for (auto _ : state) {
        xls::Bytes file = xls::writeCompoundFile("Workbook", stream);
        benchmark::DoNotOptimize(xls::readWorkbookStream(file).data());
    }
}
BENCHMARK(BM_XlsCompoundFileOnly)->Unit(benchmark::kMillisecond);

void BM_XlsReadSpecTable(benchmark::State& state)
{
    const xls::Bytes file = xls::writeWorkbook(spec::tableToWorkbook(table(), ','));
    for (auto _ : state) {
        spec::SpecTable t;
        spec::workbookToTable(xls::readWorkbook(file), t, ',');
        benchmark::DoNotOptimize(t.rowCount());
    }
}
BENCHMARK(BM_XlsReadSpecTable)->Unit(benchmark::kMillisecond);

}  // namespace
