/*
 * Declares TForm66, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm66 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm66(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
