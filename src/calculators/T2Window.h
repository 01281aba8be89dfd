/*
 * Declares TForm55, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm55 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm55(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
