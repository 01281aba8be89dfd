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

template <typename T>
void destroy(T*& window)
{
    delete window;
    window = nullptr;
}

}  // namespace

void createWindows()
{
    destroyWindows();
    shell::Form1 = new shell::TForm1(); // knows the locale's separator before it imports the catalogue
    shell::CalculatorWindow::setHost(shell::Form1);
    AboutForm = new shell::TAboutForm(shell::Form1);
    Form4 = new calculators::TForm4();
    Form33 = new calculators::TForm33();
    Form44 = new calculators::TForm44();
    Form55 = new calculators::TForm55();
    Form66 = new calculators::TForm66();
    Form77 = new calculators::TForm77();
    Form88 = new calculators::TForm88();
    Form99 = new calculators::TForm99();
    Lepilo_Form = new calculators::TLepilo_Form();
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
    AboutForm = nullptr;  // owned by the main window
    shell::CalculatorWindow::setHost(nullptr);
    delete shell::Form1;
    shell::Form1 = nullptr;
}

}  // namespace kovanor::app
