/*
 * Declares TForm77, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm77 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm77(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
