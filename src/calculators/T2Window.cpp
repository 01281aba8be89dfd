/*
 * Builds TForm55 with its object name, window title and a 470 by 380 size.
 */
#include "calculators/T2Window.h"

namespace kovanor::calculators {

TForm55::TForm55(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm55"), QStringLiteral("2Т по избор"), QSize(470, 380), parent)
{
}

}  // namespace kovanor::calculators
