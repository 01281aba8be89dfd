/*
 * Creates and destroys the program's windows, and routes the main window's requests to open them.
 * createWindows builds the main window first and gives it the registry object; it then creates the
 * About box with the main window as parent, and finally the nine calculator windows.
 * StartUpWindows reads the program-wide pointers at the moment of each request, so a request made
 * before createWindows or after destroyWindows finds null and does nothing. destroyWindows deletes
 * the calculators in the reverse of their creation order, then the main window.
 */
#include "app/StartUp.h"

#include "calculators/AnchorWindow.h"
#include "calculators/BoxWindow.h"
#include "calculators/ConeWindow.h"
#include "calculators/Cyl2Window.h"
#include "calculators/LepiloWindow.h"
#include "calculators/PipeWindow.h"
#include "calculators/PyramidWindow.h"
#include "calculators/T2Window.h"
#include "calculators/TplateWindow.h"
#include "shell/About.h"
#include "shell/CalculatorWindow.h"
#include "shell/Main.h"
#include "shell/WindowRegistry.h"

namespace kovanor::app {

shell::TAboutForm* AboutForm = nullptr;
calculators::TForm4* Form4 = nullptr;
calculators::TForm33* Form33 = nullptr;
calculators::TForm44* Form44 = nullptr;
calculators::TForm55* Form55 = nullptr;
calculators::TForm66* Form66 = nullptr;
calculators::TForm77* Form77 = nullptr;
calculators::TForm88* Form88 = nullptr;
calculators::TForm99* Form99 = nullptr;
calculators::TLepilo_Form* Lepilo_Form = nullptr;

namespace {

// Nulls the pointer after deleting it, so a second destroyWindows, or the one that createWindows
// runs first, deletes nothing twice.
template <typename T> void destroy(T*& window)
{
    delete window;
    window = nullptr;
}

// Shows the windows that the main window's buttons ask for.
class StartUpWindows final : public shell::WindowRegistry {
public:
    // The About box is run modally through exec, which blocks until it closes; calculator windows
    // open modeless, so several can stay open beside the main window.
    void show(shell::SecondaryWindow window) override
    {
        using shell::SecondaryWindow;
        if (window == SecondaryWindow::About) {
            if (AboutForm)
                AboutForm->exec();
            return;
        }
        if (shell::CalculatorWindow* calculator = calculatorFor(window))
            calculator->showModeless();
    }

private:
    // About maps to null because show handles it before calling here; a value missing from the
    // switch also falls through to null.
    static shell::CalculatorWindow* calculatorFor(shell::SecondaryWindow window)
    {
        switch (window) {
        case shell::SecondaryWindow::Anchor:
            return Form99;
        case shell::SecondaryWindow::Resin:
            return Lepilo_Form;
        case shell::SecondaryWindow::Pipe:
            return Form4;
        case shell::SecondaryWindow::Flange:
            return Form33;
        case shell::SecondaryWindow::Box:
            return Form88;
        case shell::SecondaryWindow::ISection:
            return Form55;
        case shell::SecondaryWindow::Cone:
            return Form66;
        case shell::SecondaryWindow::Prism:
            return Form77;
        case shell::SecondaryWindow::Rib:
            return Form44;
        case shell::SecondaryWindow::About:
            break;
        }
        return nullptr;
    }
};

// A single static instance that lives for the whole run, so the pointer the main window keeps
// stays valid after its windows are destroyed and recreated.
StartUpWindows startUpWindows;

} // namespace

void createWindows()
{
    // Clears any windows left by an earlier call, so calling this twice leaks nothing.
    destroyWindows();
    shell::Form1 = new shell::TForm1(); // knows the locale's separator before it imports the catalogue
    // The registry is set before any other window exists and before the main window is shown.
    shell::Form1->setWindows(&startUpWindows);
    AboutForm = new shell::TAboutForm(shell::Form1);
    // Every calculator is given this same reference to the main window.
    spec::SpecHost& host = *shell::Form1;
    Form4 = new calculators::TForm4(host);
    Form33 = new calculators::TForm33(host);
    Form44 = new calculators::TForm44(host);
    Form55 = new calculators::TForm55(host);
    Form66 = new calculators::TForm66(host);
    Form77 = new calculators::TForm77(host);
    Form88 = new calculators::TForm88(host);
    Form99 = new calculators::TForm99(host);
    Lepilo_Form = new calculators::TLepilo_Form(host);
}

void destroyWindows()
{
    destroy(Lepilo_Form);
    destroy(Form99);
    destroy(Form88);
    destroy(Form77);
    destroy(Form66);
    destroy(Form55);
    destroy(Form44);
    destroy(Form33);
    destroy(Form4);
    AboutForm = nullptr; // owned by the main window
    // The main window is deleted last, after the calculators that were given a reference to it.
    delete shell::Form1;
    shell::Form1 = nullptr;
}

} // namespace kovanor::app
