/*
 * Builds TForm66 with its object name, title and a 470 by 360 size.
 */
#include "calculators/ConeWindow.h"

namespace kovanor::calculators {

TForm66::TForm66(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm66"), QStringLiteral("Конус"), QSize(470, 360), parent)
{
}

}  // namespace kovanor::calculators
