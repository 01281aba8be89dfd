/*
 * Declares TForm99, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm99 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm99(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
