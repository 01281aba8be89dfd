/*
 * Declares TForm4, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm4 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
