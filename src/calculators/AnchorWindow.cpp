/*
 * Builds TForm99 with its object name, window title and a 460 by 420 size.
 */
#include "calculators/AnchorWindow.h"

namespace kovanor::calculators {

TForm99::TForm99(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TForm99"), QStringLiteral("Анкери"), QSize(460, 420), parent)
{
}

}  // namespace kovanor::calculators
