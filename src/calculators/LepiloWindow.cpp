/*
 * Builds TLepilo_Form with its object name, window title and a 760 by 560 size.
 */
#include "calculators/LepiloWindow.h"

namespace kovanor::calculators {

TLepilo_Form::TLepilo_Form(QWidget* parent)
    : shell::CalculatorWindow(QStringLiteral("TLepilo_Form"), QStringLiteral("Смола за анкери"), QSize(760, 560), parent)
{
}

}  // namespace kovanor::calculators
