/*
 * Builds TForm77 with its object name, window title and a 500 by 380 size.
 */
#include "calculators/PyramidWindow.h"

namespace kovanor::calculators {

TForm77::TForm77(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm77"), QStringLiteral("Призма"), QSize(500, 380), parent)
{
}

}  // namespace kovanor::calculators
