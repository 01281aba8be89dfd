/*
 * Builds TForm4 with its object name, window title and a 420 by 330 size.
 */
#include "calculators/PipeWindow.h"

namespace kovanor::calculators {

TForm4::TForm4(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm4"), QStringLiteral("Тръба по избор"), QSize(420, 330), parent)
{
}

}  // namespace kovanor::calculators
