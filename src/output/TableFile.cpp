/*
 * Picks the writer from the path's lowercased extension: .csv and .xlsx are written here, each
 * only after the overwrite check, and any other extension goes to spec::writeSpecFile, which is
 * given the confirm callback itself.
 */
#include "output/TableFile.h"

#include "common/Errors.h"
#include "output/XlsxFile.h"
#include "spec/SpecCsv.h"
#include "spec/SpecFiles.h"
#include "xls/Workbook.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kovanor::output {

namespace {

std::string extension(const std::string& path)
{
    // The path is built from the UTF-8 bytes, so non-ASCII names keep their extension; lowercasing
    // makes "Spec.CSV" give ".csv".
    std::string ext = std::filesystem::path(std::u8string(path.begin(), path.end())).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool mayWrite(const std::string& path, const spec::Confirm& confirm)
{
    std::error_code ec;
    // With the error_code overload, exists() cannot throw; on an error it returns false, and the
    // file is written without asking.
    return !std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())), ec)
        || confirm(spec::overwriteQuestion(path));
}

} // namespace

bool writeTableFile(
    const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep, const spec::Confirm& confirm)
{
    const std::string ext = extension(path);
    if (ext == ".csv") {
        if (!mayWrite(path, confirm))
            return false;
        spec::writeCsvFile(table, path, sep);
        return true;
    }
    if (ext == ".xlsx") {
        try {
            // A LimitError is rewrapped as a FileError that names the path.
            spec::checkTableFits(table); // refused before the question, as for .xls
        } catch (const xls::LimitError& e) {
            throw common::FileError("Cannot write \"" + path + "\": " + e.what());
        }
        if (!mayWrite(path, confirm))
            return false;
        writeSpecXlsx(table, path, sep);
        return true;
    }
    return spec::writeSpecFile(table, path, sep, confirm);
}

} // namespace kovanor::output
