#pragma once

namespace kovanor::shell {
class TAboutForm;
}
namespace kovanor::calculators {
class TForm4;
class TForm33;
class TForm44;
class TForm55;
class TForm66;
class TForm77;
class TForm88;
class TForm99;
class TLepilo_Form;
} // namespace kovanor::calculators

namespace kovanor::app {

// The program-wide references to the secondary windows, set by
// createWindows(); the main window's is shell::Form1.
extern shell::TAboutForm* AboutForm;
extern calculators::TForm4* Form4;
extern calculators::TForm33* Form33;
extern calculators::TForm44* Form44;
extern calculators::TForm55* Form55;
extern calculators::TForm66* Form66;
extern calculators::TForm77* Form77;
extern calculators::TForm88* Form88;
extern calculators::TForm99* Form99;
extern calculators::TLepilo_Form* Lepilo_Form;

// Creates the eleven windows once, in the program's order: the main window
// (which imports the catalogue and writes the table's headers), the About
// box, then the nine calculator windows. Sets the program-wide references.
// Windows made by an earlier call are destroyed first.
void createWindows();

// Destroys every window createWindows() made, in reverse order.
void destroyWindows();

} // namespace kovanor::app
