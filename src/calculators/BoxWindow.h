/*
 * Declares TForm88, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm88 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm88(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
