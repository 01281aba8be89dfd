// kovanor_xls_io write <file>  : builds the benchmark table and saves it
// kovanor_xls_io read <file>   : reads a file into a table
// Prints the row count and the peak resident memory in MB.
#include "xls_table.h"

#include "spec/SpecFiles.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

using namespace kovanor;

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "read") != 0)) {
        std::fprintf(stderr, "usage: %s write|read <file.xls>\n", argv[0]);
        return 2;
    }
    try {
        spec::SpecTable t;
        if (std::strcmp(argv[1], "write") == 0) {
            t = bench::benchSpecTable();
            std::filesystem::remove(argv[2]);
            spec::writeSpecFile(t, argv[2], ',', [](std::string_view) { return true; });
        } else {
            spec::readSpecFile(t, argv[2], ',');
        }
        rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("rows %d merges %zu peak_rss_mb %.1f\n", t.rowCount(), t.merges().size(), ru.ru_maxrss / 1024.0);
        std::fflush(stdout);
        // Like the program, which keeps its table to the end: the memory goes
        // back with the process, not cell by cell.
        std::_Exit(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
