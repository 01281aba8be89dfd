/*
 * Builds and runs the main window: the section radio group and catalogue grid, the specification
 * grid over table_, two rows of command buttons, the header-language choice and the calculator
 * buttons. Every button and the catalogue's double click go through command(), which runs the slot
 * guarded and inside an UndoStep on history_, so one click makes one undo step. The checkboxes and
 * the language radio use guardedSlot and make no undo step. The constructor lays out the widgets,
 * shows the splash, runs FormCreate, and then clears the history.
 */
#include "shell/Main.h"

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
#include "shell/Application.h"
#include "shell/Artwork.h"
#include "shell/Prompts.h"
#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "shell/Splash.h"
#include "shell/Widgets.h"
#include "spec/Headers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace kovanor::shell {

// The destructor clears this only while it still points at that window.
TForm1* Form1 = nullptr;

namespace {

// Window geometry in pixels.
constexpr int kWindowWidth = 1631;
constexpr int kWindowHeight = 548;
constexpr int kGridTop = 22;
constexpr int kCatalogueLeft = 80;
constexpr int kSpecLeft = 222;
constexpr int kSpecWidth = 1408;
constexpr int kSpecHeight = 388;
constexpr int kButtonWidth = 148;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kovanor — спецификация на стоманени конструкции"));
    setFixedSize(kWindowWidth, kWindowHeight);
    buildLayout();

    // The splash shows while the window loads, before its initialisation.
    auto* splash = new Splash(this);
    splash->showAndClose();

    try {
        // A failure here is shown but does not stop construction, so the window opens with
        // whatever FormCreate got done; the column widths are set first.
        FormCreate();
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    }
    history_.clear();  // the table as it starts is where undoing ends
}

TForm1::~TForm1()
{
    delete StringGrid2;  // the view before the model it shows
    StringGrid2 = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    // Until the initialisation runs through, the columns keep the widths of
    // the window design.
    table_.setColumnWidths(spec::designWidths());
    importCatalogue();
    defaultKind = "Profile";
    spec::initialiseTable(table_);
}

spec::Language TForm1::headerLanguage() const
{
    // The index follows RadioGroup2's items, BG then EN.
    return spec::languageFromIndex(RadioGroup2->itemIndex());
}

bool TForm1::confirm(std::string_view question)
{
    // The QString is built from the view's size, since a string_view need not end in NUL.
    return askYesNo(QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())));
}

QPushButton* TForm1::makeButton(const QString& name, const QString& caption, void (TForm1::*slot)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, command(slot));
    return b;
}

std::function<void()> TForm1::command(void (TForm1::*slot)())
{
    return [this, slot] {
        runGuarded([&] {
            // The UndoStep lives for the slot's whole run, so every table change the slot makes
            // falls in one step. As a local, it also ends when the slot throws, before runGuarded
            // shows the error.
            spec::UndoStep step(history_);
            (this->*slot)();
        });
    };
}

void TForm1::buildLayout()
{
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Сечения"),
                                 {QStringLiteral("Арм."), QStringLiteral("Болтове"), QStringLiteral("Гайки"),
                                  QStringLiteral("Шайби"), QStringLiteral("HEA"), QStringLiteral("HEB"),
                                  QStringLiteral("UPE"), QStringLiteral("IPN"), QStringLiteral("IPE"),
                                  QStringLiteral("SHS"), QStringLiteral("RHS"), QStringLiteral("Pipe"),
                                  QStringLiteral("L"), QStringLiteral("UPN"), QStringLiteral("HEM"),
                                  QStringLiteral("Дърво"), QStringLiteral("Бетон")},
                                 1, this);
    // The height is 22 + 471 − 4 = 489, so the group ends where the catalogue grid does, at 493.
    RadioGroup1->setGeometry(1, 4, 78, kGridTop + 471 - 4);
    // RadioGroup1Click takes the index, which guardedSlot cannot pass, so it is guarded through a
    // lambda; it runs in no UndoStep.
    connect(RadioGroup1, &RadioGroup::clicked, this, [this](int i) { runGuarded([&] { RadioGroup1Click(i); }); });

    auto* catalogueLabel = new QLabel(QStringLiteral("двоен клик за добавяне "), this);
    catalogueLabel->setObjectName(QStringLiteral("Label1"));
    catalogueLabel->setGeometry(kCatalogueLeft, 4, 137, 16);

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(kCatalogueLeft, kGridTop, 137, 471);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(130);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The double click and the popup's "Add section" both run BitBtn4Click as an undoable command.
    connect(StringGrid1, &QTableView::doubleClicked, this, command(&TForm1::BitBtn4Click));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* addSection = PopupMenu2->addAction(QStringLiteral("Add section"));
    addSection->setObjectName(QStringLiteral("Addsection1"));
    connect(addSection, &QAction::triggered, this, command(&TForm1::BitBtn4Click));
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(StringGrid1->viewport()->mapToGlobal(pos)); });

    auto* specLabel = new QLabel(QStringLiteral("Десен клик - номерация, разгрупиране"), this);
    specLabel->setObjectName(QStringLiteral("Label2"));
    specLabel->setGeometry(kSpecLeft, 4, 400, 16);

    // The model works on table_ itself and is made before the view that shows it.
    specModel = new SpecGridModel(table_, this);
    StringGrid2 = new SpecGridView(specModel, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setGeometry(kSpecLeft, kGridTop, kSpecWidth, kSpecHeight);
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    buildSpecPopupMenu();
    connect(StringGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(StringGrid2->viewport()->mapToGlobal(pos)); });

    // Two rows of command buttons under the table, paired top and bottom.
    const int row1 = kGridTop + kSpecHeight + 6;
    // row1 = 22 + 388 + 6 = 416 and row2 = 416 + 28 + 4 = 448.
    const int row2 = row1 + kButtonHeight + 4;
    int x = kSpecLeft;
    // Each call fills one column of the two rows at x and moves x on by 156, even when a widget is
    // null; that is how "Планка" gets a column with an empty bottom.
    auto place = [&](QWidget* top, QWidget* bottom) {
        if (top)
            top->setGeometry(x, row1, kButtonWidth, kButtonHeight);
        if (bottom)
            bottom->setGeometry(x, row2, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    };
    auto withIcon = [](QPushButton* b, Glyph g) {
        b->setIcon(glyphIcon(g));
        return b;
    };
    place(withIcon(makeButton(QStringLiteral("BitBtn10"), QStringLiteral("Планка"), &TForm1::BitBtn10Click), Glyph::Plate),
          nullptr);
    place(withIcon(makeButton(QStringLiteral("BitBtn5"), QStringLiteral("Изтриване ред"), &TForm1::BitBtn5Click), Glyph::Delete),
          withIcon(makeButton(QStringLiteral("BitBtn26"), QStringLiteral("Ширина на колони"), &TForm1::BitBtn26Click), Glyph::Widths));
    place(withIcon(makeButton(QStringLiteral("BitBtn12"), QStringLiteral("Ред нагоре"), &TForm1::BitBtn12Click), Glyph::Up),
          withIcon(makeButton(QStringLiteral("BitBtn13"), QStringLiteral("Ред надолу"), &TForm1::BitBtn13Click), Glyph::Down));
    place(withIcon(makeButton(QStringLiteral("BitBtn9"), QStringLiteral("Вмъкни нагоре"), &TForm1::BitBtn9Click), Glyph::InsertAbove),
          withIcon(makeButton(QStringLiteral("BitBtn8"), QStringLiteral("Вмъкни отдолу"), &TForm1::BitBtn8Click), Glyph::InsertBelow));
    place(withIcon(makeButton(QStringLiteral("BitBtn6"), QStringLiteral("Четене"), &TForm1::BitBtn6Click), Glyph::Open),
          withIcon(makeButton(QStringLiteral("Save_BitBtn"), QStringLiteral("Запис"), &TForm1::Save_BitBtnClick), Glyph::Save));
    auto* exportButton = withIcon(makeButton(QStringLiteral("BitBtn20"), QStringLiteral("Export"), &TForm1::BitBtn20Click), Glyph::Export);
    exportButton->setToolTip(QStringLiteral("Export only import data (hide system columns)"));
    place(withIcon(makeButton(QStringLiteral("BitBtn27"), QStringLiteral("Нова таблица"), &TForm1::BitBtn27Click), Glyph::NewTable),
          exportButton);

    CheckBox1 = new QCheckBox(QStringLiteral("Винаги отгоре"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, guardedSlot(this, &TForm1::CheckBox1Click));
    CheckBox2 = new QCheckBox(QStringLiteral("Директна редакция"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    connect(CheckBox2, &QCheckBox::clicked, this, guardedSlot(this, &TForm1::CheckBox2Click));
    // After six button columns, the checkboxes sit at x = 222 + 6 × 156 = 1158.
    place(CheckBox1, CheckBox2);

    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Език антетка"),
                                 {QStringLiteral("BG"), QStringLiteral("EN")}, 2, this);
    RadioGroup2->setItemIndex(0);
    connect(RadioGroup2, &RadioGroup::clicked, this, guardedSlot(this, &TForm1::RadioGroup2Click));
    // The group starts 8 px above row1 and is 8 px taller, to make room for its title.
    RadioGroup2->setGeometry(x, row1 - 8, kButtonWidth, kButtonHeight + 8);
    auto* about = withIcon(makeButton(QStringLiteral("BitBtn1"), QStringLiteral("За програмата"), &TForm1::BitBtn1Click), Glyph::About);
    about->setGeometry(x, row2, kButtonWidth, kButtonHeight);
    // This column does not go through place, so x is moved by hand, here from 1314 to 1470.
    x += kButtonWidth + kButtonGap;

    BitBtn7 = withIcon(makeButton(QStringLiteral("BitBtn7"), QStringLiteral("Изчисли"), &TForm1::BitBtn7Click), Glyph::Calculate);
    QFont bold = BitBtn7->font();
    bold.setBold(true);
    BitBtn7->setFont(bold);
    // The last column, at 1470, ends at 1618, inside the 1631 px window.
    place(BitBtn7, withIcon(makeButton(QStringLiteral("BitBtn2"), QStringLiteral("Изход"), &TForm1::BitBtn2Click), Glyph::Exit));

    // The profile doubling and the file name field.
    const int row3 = row2 + kButtonHeight + 8;
    CheckBox3 = new QCheckBox(QStringLiteral("Стоманени профили x2"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(4, row3, 200, 22);
    Edit5 = new QLineEdit(QString::fromUtf8(spec::kStartFileName.data(), spec::kStartFileName.size()), this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    // Centred on the window: 1631 / 2 − 200 = 615, and 400 px wide.
    Edit5->setGeometry(kWindowWidth / 2 - 200, row3, 400, 22);

    // The calculator buttons along the bottom.
    const int row4 = row3 + 30;
    struct Calc {
        const char* name;
        const char* caption;
        void (TForm1::*slot)();
        Glyph glyph;
    };
    const Calc calcs[] = {
        {"BitBtn24", "Анкери", &TForm1::BitBtn24Click, Glyph::Anchor},
        {"BitBtn25", "Смола", &TForm1::BitBtn25Click, Glyph::Resin},
        {"BitBtn11", "Тръби по избор", &TForm1::BitBtn11Click, Glyph::Pipe},
        {"BitBtn15", "Кръгла планка/фланец", &TForm1::BitBtn15Click, Glyph::Flange},
        {"BitBtn23", "Кутия по избор", &TForm1::BitBtn23Click, Glyph::Box},
        {"BitBtn19", "2T по избор", &TForm1::BitBtn19Click, Glyph::ISection},
        {"BitBtn21", "Конус", &TForm1::BitBtn21Click, Glyph::Cone},
        {"BitBtn22", "Призма", &TForm1::BitBtn22Click, Glyph::Prism},
        {"BitBtn16", "Ребра", &TForm1::BitBtn16Click, Glyph::Rib},
    };
    int cx = 4;
    for (const auto& c : calcs) {
        auto* b = withIcon(makeButton(QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.slot), c.glyph);
        // row3 = 448 + 28 + 8 = 484 and row4 = 514. The nine buttons are 176 apart, so the last
        // starts at 4 + 8 × 176 = 1412 and ends at 1582; at 30 px high they end at 544, inside the
        // 548 px window.
        b->setGeometry(cx, row4, 170, 30);
        cx += 176;
    }
    // buildComfort gets the spec grid's left edge and the second button row.
    buildComfort(kSpecLeft, row2);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // "Изчисли" is the window's default button: Enter that no control took
    // computes the table.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter runs "Изчисли" guarded and undoable, as a click would, and the event is not passed
        // on.
        command (&TForm1::BitBtn7Click)();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Quitting here ends the program even while calculator windows are still open.
    QApplication::quit();  // closing the main window ends the program
}

// ---- application shell --------------------------------------------------

void TForm1::BitBtn2Click()
{
    // This runs through command() like every button, so the exit question also sits in an
    // UndoStep.
    if (confirm("Exit?"))
        close();
}

void TForm1::CheckBox1Click()
{
    // The visibility is read before setWindowFlag, since changing the flag is what hides the
    // window.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, CheckBox1->isChecked());
    if (wasVisible)
        show();  // changing the flags hides a shown window
}

void TForm1::BitBtn1Click()
{
    app::AboutForm->exec();
}

void TForm1::showCalculator(QWidget* window)
{
    // qobject_cast gives null both for a null window and for one that is not a CalculatorWindow,
    // so either is ignored.
    if (auto* calc = qobject_cast<CalculatorWindow*>(window))
        calc->showModeless();
}

void TForm1::BitBtn24Click() { showCalculator(app::Form99); }
void TForm1::BitBtn25Click() { showCalculator(app::Lepilo_Form); }
void TForm1::BitBtn11Click() { showCalculator(app::Form4); }
void TForm1::BitBtn15Click() { showCalculator(app::Form33); }
void TForm1::BitBtn23Click() { showCalculator(app::Form88); }
void TForm1::BitBtn19Click() { showCalculator(app::Form55); }
void TForm1::BitBtn21Click() { showCalculator(app::Form66); }
void TForm1::BitBtn22Click() { showCalculator(app::Form77); }
void TForm1::BitBtn16Click() { showCalculator(app::Form44); }

// ---- specification table model ------------------------------------------

void TForm1::RadioGroup2Click()
{
    // A choice of view, not a change of the bill of materials: not undone.
    spec::UndoHistory::Pause pause(history_);
    spec::writeHeaders(table_, headerLanguage());
}

void TForm1::CheckBox2Click()
{
    // The view's edit mode follows the checkbox; this makes no undo step because it runs through
    // guardedSlot.
    StringGrid2->setDirectEdit(CheckBox2->isChecked());
}

void TForm1::BitBtn26Click()
{
    spec::applyStandardWidths(table_);
}

void TForm1::BitBtn27Click()
{
    // newTable gets confirm as its callback. The file name field is reset only when newTable
    // returns true, so a refused new table keeps the old name.
    if (spec::newTable(table_, headerLanguage(), [this](std::string_view q) { return confirm(q); }))
        Edit5->setText(QString::fromUtf8(spec::kNewTableFileName.data(), spec::kNewTableFileName.size()));
}

}  // namespace kovanor::shell
