#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"
#include "spec/Headers.h"

#include <string_view>

namespace kovanor::spec {

class SpecTable;

// What a calculator needs of the main window: the bill of materials with
// its current cell, the header language, the decimal separator and the
// Yes/No question box. The main window implements it; tests hand a calculator
// a table alone.
class SpecHost {
public:
    virtual ~SpecHost() = default;
    virtual SpecTable& specTable() = 0;
    virtual Language headerLanguage() const = 0;
    virtual common::DecimalSeparator decimalSeparator() const = 0;
    virtual bool confirm(std::string_view question) = 0;

    // The question box as the core's commands take it.
    Confirm confirmation()
    {
        return [this](std::string_view question) { return confirm(question); };
    }
};

} // namespace kovanor::spec
