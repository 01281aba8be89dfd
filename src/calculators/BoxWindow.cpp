/*
 * Builds TForm88 with its object name, window title and a 470 by 340 size.
 */
#include "calculators/BoxWindow.h"

namespace kovanor::calculators {

TForm88::TForm88(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm88"), QStringLiteral("Кутия по избор"), QSize(470, 340), parent)
{
}

}  // namespace kovanor::calculators
