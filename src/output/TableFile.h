#pragma once

#include "common/NumberText.h"
#include "spec/Headers.h"

#include <string>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::output {

// "Запис" and "Export" in the type of the file name's extension: .xlsx,
// .csv, anything else .xls. An existing file needs a Yes to the overwrite
// question first; the file is replaced atomically. Returns false when the
// user answered No. Throws common::FileError naming the file.
bool writeTableFile(
    const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep, const spec::Confirm& confirm);

} // namespace kovanor::output
