/*
 * Builds TForm33 with its object name, window title and a 470 by 360 size.
 */
#include "calculators/Cyl2Window.h"

namespace kovanor::calculators {

TForm33::TForm33(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm33"), QStringLiteral("Кръгла планка / фланце"), QSize(470, 360), parent)
{
}

}  // namespace kovanor::calculators
