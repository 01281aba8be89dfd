/*
 * Builds TForm44 with its object name, window title and a 470 by 360 size.
 */
#include "calculators/TplateWindow.h"

namespace kovanor::calculators {

TForm44::TForm44(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm44"), QStringLiteral("Ребро"), QSize(470, 360), parent)
{
}

}  // namespace kovanor::calculators
