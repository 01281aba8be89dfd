/*
 * Returns the calculator windows' host, throwing std::logic_error if it is asked for before any
 * host exists.
 */
#include "calculators/CalculatorSupportWindow.h"

#include "shell/CalculatorWindow.h"
#include "spec/SpecHost.h"

#include <stdexcept>

namespace kovanor::calculators {

spec::SpecHost& mainWindow()
{
    spec::SpecHost* host = shell::CalculatorWindow::host();
    if (!host)
        throw std::logic_error("The calculator windows are used before the main window exists.");
    return *host;
}

}  // namespace kovanor::calculators
