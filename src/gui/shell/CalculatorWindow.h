#pragma once

#include "shell/Application.h"

#include <QWidget>

namespace kovanor::spec {
class SpecHost;
}

namespace kovanor::shell {

// The property of a calculator's edit field that holds its label ("b=").
inline constexpr char kFieldLabelProperty[] = "kovanorFieldLabel";

// The common frame of the calculator windows: a top-level window of fixed
// size, placed beside the main window when first shown and left where the
// user moves it, shown modelessly; closing it only hides it, so its fields
// keep their texts for the whole run.
class CalculatorWindow : public QWidget, public ErrorLocator {
    Q_OBJECT
public:
    // Makes the field that holds the bad text current (the first such field
    // in the window's order) and names it by its label.
    QString pointAt(const common::ConversionError& error) override;

    // `host` is the main window as the calculators see it; it outlives them.
    CalculatorWindow(
        spec::SpecHost& host, const QString& className, const QString& caption, QSize size, QWidget* parent = nullptr);

    // Shows the window, or brings it to the front when it is already shown.
    void showModeless();

protected:
    spec::SpecHost& host_;

private:
    // Opens beside the main window, not over it, on first showing; after
    // that the window stays where the user put it.
    void placeBesideMainWindow();
    bool placed_ = false;
};

} // namespace kovanor::shell
