#include "shell/Main.h"

#include "common/Errors.h"
#include "shell/Application.h"
#include "shell/Artwork.h"
#include "shell/Prompts.h"
#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "shell/Splash.h"
#include "shell/Widgets.h"
#include "spec/Headers.h"
#include "spec/RowKinds.h"
#include "widgets/SearchField.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <vector>

namespace kovanor::shell {

TForm1* Form1 = nullptr;

namespace {

// Window geometry in pixels.
constexpr int kWindowWidth = 1631;
constexpr int kWindowHeight = 548;
constexpr int kGridTop = 22;
constexpr int kCatalogueLeft = 80;
constexpr int kSpecLeft = 222;
constexpr int kSpecHeight = 388;
constexpr int kButtonWidth = 148;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;
constexpr int kCatalogueWidth = 137;
constexpr int kCatalogueHeight = 471;
constexpr int kCalculatorButtonWidth = 170;
constexpr int kCalculatorButtonGap = 6;
// The frame a window manager adds, assumed while the real one is not known
// yet (before the window is first mapped).
constexpr QMargins kAssumedFrame(8, 31, 8, 8);

// Widths for a row of controls, each at least its minimum and at most
// `maximum` (its designed width), sharing `available` pixels: the narrowest
// grow first.
std::vector<int> shareWidth(const std::vector<int>& minimum, int available, int maximum, int gap)
{
    std::vector<int> widths = minimum;
    int room = available - gap * (static_cast<int>(widths.size()) - 1);
    for (int w : widths)
        room -= w;
    while (room > 0) {
        auto narrowest = std::min_element(widths.begin(), widths.end());
        if (narrowest == widths.end() || *narrowest >= maximum)
            break;
        ++*narrowest;
        --room;
    }
    return widths;
}

int sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

QPushButton* withGlyph(QPushButton* b, Glyph g)
{
    b->setIcon(glyphIcon(g));
    return b;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    // Known before anything is formatted: the catalogue import below writes
    // its numbers with it.
    separator_ = systemDecimalSeparator();
    setWindowTitle(QStringLiteral("Kovanor — спецификация на стоманени конструкции"));
    // The designed size where the screen has room for it; otherwise the
    // window opens fitted to the screen (showEvent). It can be resized and
    // maximised: the bill-of-materials grid takes the extra or missing room.
    resize(kWindowWidth, kWindowHeight);
    buildLayout();
    setMinimumSize(minimumLayoutSize());
    layoutControls();

    // The splash shows while the window loads, before its initialisation.
    auto* splash = new Splash(this);
    splash->showAndClose();

    try {
        FormCreate();
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    }
    history_.clear(); // the table as it starts is where undoing ends
}

TForm1::~TForm1()
{
    delete StringGrid2; // the view before the model it shows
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
    defaultKind = spec::RowKind::Profile;
    spec::initialiseTable(table_);
}

QString TForm1::pointAt(const common::ConversionError& error)
{
    const auto* cell = dynamic_cast<const common::CellConversionError*>(&error);
    if (!cell || cell->row() < spec::kFirstItemRow || cell->row() >= table_.rowCount() || cell->col() < 0
        || cell->col() >= table_.colCount())
        return {};
    table_.setCurrent(cell->col(), cell->row());
    StringGrid2->scrollTo(StringGrid2->currentIndex());
    StringGrid2->setFocus(Qt::OtherFocusReason);
    // The column's header as the grid shows it: the upper header row, or the
    // lower one under a merged heading ("Общо" under "Тегло [kg]").
    std::string_view header = table_.cell(cell->col(), 0);
    if (header.empty())
        header = table_.cell(cell->col(), 1);
    return QStringLiteral("Празна клетка: ред %1, колона %2 (%3)")
        .arg(cell->row())
        .arg(cell->col())
        .arg(QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size())));
}

spec::Language TForm1::headerLanguage() const
{
    return spec::languageFromIndex(RadioGroup2->itemIndex());
}

bool TForm1::confirm(std::string_view question)
{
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
        runGuarded(
            [&] {
                spec::UndoStep step(history_);
                (this->*slot)();
            },
            this);
    };
}

// The controls in the order they were always made (the order of the tab
// key and of overlapping), placed by layoutControls().
void TForm1::buildLayout()
{
    buildCatalogue();
    buildSpecGrid();
    buildCommandButtons();
    buildCalculatorButtons();
    buildComfort();
}

// The catalogue on the left: the families, the grid of sections and its
// menu.
void TForm1::buildCatalogue()
{
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Сечения"),
        { QStringLiteral("Арм."), QStringLiteral("Болтове"), QStringLiteral("Гайки"), QStringLiteral("Шайби"),
            QStringLiteral("HEA"), QStringLiteral("HEB"), QStringLiteral("UPE"), QStringLiteral("IPN"),
            QStringLiteral("IPE"), QStringLiteral("SHS"), QStringLiteral("RHS"), QStringLiteral("Pipe"),
            QStringLiteral("L"), QStringLiteral("UPN"), QStringLiteral("HEM"), QStringLiteral("Дърво"),
            QStringLiteral("Бетон") },
        1, this);
    RadioGroup1->setGeometry(1, 4, 78, kGridTop + 471 - 4);
    connect(RadioGroup1, &RadioGroup::clicked, this, [this](int i) { runGuarded([&] { RadioGroup1Click(i); }); });

    Label1 = new QLabel(QStringLiteral("двоен клик за добавяне "), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setWordWrap(false); // a long designation stays on its one line
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(130);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QTableView::doubleClicked, this, command(&TForm1::BitBtn4Click));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* addSection = PopupMenu2->addAction(QStringLiteral("Add section"));
    addSection->setObjectName(QStringLiteral("Addsection1"));
    connect(addSection, &QAction::triggered, this, command(&TForm1::BitBtn4Click));
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu2->popup(StringGrid1->viewport()->mapToGlobal(pos)); });
}

// The bill of materials grid and its menu.
void TForm1::buildSpecGrid()
{
    Label2 = new QLabel(QStringLiteral("Десен клик - номерация, разгрупиране"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    specModel = new SpecGridModel(table_, this);
    StringGrid2 = new SpecGridView(specModel, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    buildSpecPopupMenu();
    connect(StringGrid2, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu1->popup(StringGrid2->viewport()->mapToGlobal(pos)); });
}

void TForm1::buildCommandButtons()
{
    // Two rows of command buttons under the table, paired top and bottom;
    // layoutControls() places them.
    auto place = [&](QWidget* top, QWidget* bottom) { commandColumns_.emplace_back(top, bottom); };
    place(withGlyph(
              makeButton(QStringLiteral("BitBtn10"), QStringLiteral("Планка"), &TForm1::BitBtn10Click), Glyph::Plate),
        nullptr);
    place(withGlyph(makeButton(QStringLiteral("BitBtn5"), QStringLiteral("Изтриване ред"), &TForm1::BitBtn5Click),
              Glyph::Delete),
        withGlyph(makeButton(QStringLiteral("BitBtn26"), QStringLiteral("Ширина на колони"), &TForm1::BitBtn26Click),
            Glyph::Widths));
    place(withGlyph(
              makeButton(QStringLiteral("BitBtn12"), QStringLiteral("Ред нагоре"), &TForm1::BitBtn12Click), Glyph::Up),
        withGlyph(
            makeButton(QStringLiteral("BitBtn13"), QStringLiteral("Ред надолу"), &TForm1::BitBtn13Click), Glyph::Down));
    place(withGlyph(makeButton(QStringLiteral("BitBtn9"), QStringLiteral("Вмъкни нагоре"), &TForm1::BitBtn9Click),
              Glyph::InsertAbove),
        withGlyph(makeButton(QStringLiteral("BitBtn8"), QStringLiteral("Вмъкни отдолу"), &TForm1::BitBtn8Click),
            Glyph::InsertBelow));
    place(
        withGlyph(makeButton(QStringLiteral("BitBtn6"), QStringLiteral("Четене"), &TForm1::BitBtn6Click), Glyph::Open),
        withGlyph(makeButton(QStringLiteral("Save_BitBtn"), QStringLiteral("Запис"), &TForm1::Save_BitBtnClick),
            Glyph::Save));
    auto* exportButton = withGlyph(
        makeButton(QStringLiteral("BitBtn20"), QStringLiteral("Export"), &TForm1::BitBtn20Click), Glyph::Export);
    exportButton->setToolTip(QStringLiteral("Export only import data (hide system columns)"));
    place(withGlyph(makeButton(QStringLiteral("BitBtn27"), QStringLiteral("Нова таблица"), &TForm1::BitBtn27Click),
              Glyph::NewTable),
        exportButton);

    CheckBox1 = new QCheckBox(QStringLiteral("Винаги отгоре"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, guardedSlot(this, &TForm1::CheckBox1Click));
    CheckBox2 = new QCheckBox(QStringLiteral("Директна редакция"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    connect(CheckBox2, &QCheckBox::clicked, this, guardedSlot(this, &TForm1::CheckBox2Click));
    place(CheckBox1, CheckBox2);

    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Език антетка"),
        { QStringLiteral("BG"), QStringLiteral("EN") }, 2, this);
    RadioGroup2->setItemIndex(0);
    connect(RadioGroup2, &RadioGroup::clicked, this, guardedSlot(this, &TForm1::RadioGroup2Click));
    place(RadioGroup2,
        withGlyph(makeButton(QStringLiteral("BitBtn1"), QStringLiteral("За програмата"), &TForm1::BitBtn1Click),
            Glyph::About));

    BitBtn7 = withGlyph(
        makeButton(QStringLiteral("BitBtn7"), QStringLiteral("Изчисли"), &TForm1::BitBtn7Click), Glyph::Calculate);
    QFont bold = BitBtn7->font();
    bold.setBold(true);
    BitBtn7->setFont(bold);
    place(BitBtn7,
        withGlyph(makeButton(QStringLiteral("BitBtn2"), QStringLiteral("Изход"), &TForm1::BitBtn2Click), Glyph::Exit));
}

// The profile doubling, the file name field and the calculator buttons
// along the bottom.
void TForm1::buildCalculatorButtons()
{
    CheckBox3 = new QCheckBox(QStringLiteral("Стоманени профили x2"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    Edit5 = new QLineEdit(QString::fromUtf8(spec::kStartFileName.data(), spec::kStartFileName.size()), this);
    Edit5->setObjectName(QStringLiteral("Edit5"));

    // The calculator buttons along the bottom.
    struct Calc {
        const char* name;
        const char* caption;
        void (TForm1::*slot)();
        Glyph glyph;
    };
    const Calc calcs[] = {
        { "BitBtn24", "Анкери", &TForm1::BitBtn24Click, Glyph::Anchor },
        { "BitBtn25", "Смола", &TForm1::BitBtn25Click, Glyph::Resin },
        { "BitBtn11", "Тръби по избор", &TForm1::BitBtn11Click, Glyph::Pipe },
        { "BitBtn15", "Кръгла планка/фланец", &TForm1::BitBtn15Click, Glyph::Flange },
        { "BitBtn23", "Кутия по избор", &TForm1::BitBtn23Click, Glyph::Box },
        { "BitBtn19", "2T по избор", &TForm1::BitBtn19Click, Glyph::ISection },
        { "BitBtn21", "Конус", &TForm1::BitBtn21Click, Glyph::Cone },
        { "BitBtn22", "Призма", &TForm1::BitBtn22Click, Glyph::Prism },
        { "BitBtn16", "Ребра", &TForm1::BitBtn16Click, Glyph::Rib },
    };
    for (const auto& c : calcs)
        calculatorButtons_.push_back(
            withGlyph(makeButton(QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.slot), c.glyph));
}

std::vector<int> TForm1::commandColumnMinimums() const
{
    std::vector<int> widths;
    for (const auto& [top, bottom] : commandColumns_) {
        int w = std::max(top->sizeHint().width(), top->minimumSizeHint().width());
        if (bottom)
            w = std::max({ w, bottom->sizeHint().width(), bottom->minimumSizeHint().width() });
        widths.push_back(w);
    }
    return widths;
}

std::vector<int> TForm1::calculatorButtonMinimums() const
{
    std::vector<int> widths;
    for (QWidget* b : calculatorButtons_)
        widths.push_back(b->sizeHint().width());
    return widths;
}

QSize TForm1::minimumLayoutSize() const
{
    const std::vector<int> commands = commandColumnMinimums();
    const std::vector<int> calculators = calculatorButtonMinimums();
    const int commandsWidth = kSpecLeft + sum(commands) + kButtonGap * (static_cast<int>(commands.size()) - 1) + 4;
    const int calculatorsWidth
        = 8 + sum(calculators) + kCalculatorButtonGap * (static_cast<int>(calculators.size()) - 1);
    // The section radio group keeps all its items in view.
    const int catalogueHeight = std::max(RadioGroup1->minimumSizeHint().height() + 4, 200);
    return { std::max(commandsWidth, calculatorsWidth), kWindowHeight - kCatalogueHeight + catalogueHeight };
}

// The designed layout at the designed size; at any other size the grids and
// the rows of buttons take the difference.
void TForm1::layoutControls()
{
    const int extraHeight = height() - kWindowHeight;
    const int catalogueHeight = kCatalogueHeight + extraHeight;
    RadioGroup1->setGeometry(1, 4, 78, kGridTop + catalogueHeight - 4);
    const int label1Width = std::max(kSpecLeft - kCatalogueLeft, Label1->sizeHint().width());
    Label1->setGeometry(kCatalogueLeft, 4, label1Width, 16);
    Label2->setGeometry(
        std::max(kSpecLeft, kCatalogueLeft + label1Width + 4), 4, std::max(400, Label2->sizeHint().width()), 16);
    // The catalogue search field takes the grid's first row of room.
    CatalogueSearch->setGeometry(kCatalogueLeft, kGridTop, kCatalogueWidth, 22);
    StringGrid1->setGeometry(kCatalogueLeft, kGridTop + 24, kCatalogueWidth, catalogueHeight - 24);
    const int specHeight = kSpecHeight + extraHeight;
    StringGrid2->setGeometry(kSpecLeft, kGridTop, width() - kSpecLeft - 1, specHeight);

    const int row1 = kGridTop + specHeight + 6;
    const int row2 = row1 + kButtonHeight + 4;
    const std::vector<int> columns
        = shareWidth(commandColumnMinimums(), width() - kSpecLeft - 4, kButtonWidth, kButtonGap);
    int x = kSpecLeft;
    for (size_t i = 0; i < commandColumns_.size(); ++i) {
        auto [top, bottom] = commandColumns_[i];
        if (top == RadioGroup2) // the group's caption stands above the row
            top->setGeometry(x, row1 - 8, columns[i], kButtonHeight + 8);
        else
            top->setGeometry(x, row1, columns[i], kButtonHeight);
        if (bottom)
            bottom->setGeometry(x, row2, columns[i], kButtonHeight);
        x += columns[i] + kButtonGap;
    }

    const int row3 = row2 + kButtonHeight + 8;
    CheckBox3->setGeometry(4, row3, 200, 22);
    Edit5->setGeometry(width() / 2 - 200, row3, 400, 22);

    const int row4 = row3 + 30;
    const std::vector<int> buttons
        = shareWidth(calculatorButtonMinimums(), width() - 8, kCalculatorButtonWidth, kCalculatorButtonGap);
    x = 4;
    for (size_t i = 0; i < calculatorButtons_.size(); ++i) {
        calculatorButtons_[i]->setGeometry(x, row4, buttons[i], 30);
        x += buttons[i] + kCalculatorButtonGap;
    }
}

void TForm1::fitToScreen(const QRect& available, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    if (width() <= room.width() && height() <= room.height())
        return;
    resize(std::max(minimumWidth(), std::min(room.width(), width())),
        std::max(minimumHeight(), std::min(room.height(), height())));
    move(available.topLeft()); // the frame's corner at the area's corner
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (fitted_)
        return;
    fitted_ = true;
    if (QScreen* s = screen()) {
        const QMargins frame = frameGeometry() == geometry()
            ? kAssumedFrame
            : QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
        fitToScreen(s->availableGeometry(), frame);
    }
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // "Изчисли" is the window's default button: Enter that no control took
    // computes the table, unless another button has the focus, which Enter
    // then presses.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressOnEnter(this, BitBtn7);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::quit(); // closing the main window ends the program
}

// ---- application shell --------------------------------------------------

void TForm1::BitBtn2Click()
{
    if (confirm("Exit?"))
        close();
}

void TForm1::CheckBox1Click()
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, CheckBox1->isChecked());
    if (wasVisible)
        show(); // changing the flags hides a shown window
}

void TForm1::showWindow(SecondaryWindow window)
{
    if (windows_)
        windows_->show(window);
}

void TForm1::BitBtn1Click()
{
    showWindow(SecondaryWindow::About);
}

void TForm1::BitBtn24Click()
{
    showWindow(SecondaryWindow::Anchor);
}
void TForm1::BitBtn25Click()
{
    showWindow(SecondaryWindow::Resin);
}
void TForm1::BitBtn11Click()
{
    showWindow(SecondaryWindow::Pipe);
}
void TForm1::BitBtn15Click()
{
    showWindow(SecondaryWindow::Flange);
}
void TForm1::BitBtn23Click()
{
    showWindow(SecondaryWindow::Box);
}
void TForm1::BitBtn19Click()
{
    showWindow(SecondaryWindow::ISection);
}
void TForm1::BitBtn21Click()
{
    showWindow(SecondaryWindow::Cone);
}
void TForm1::BitBtn22Click()
{
    showWindow(SecondaryWindow::Prism);
}
void TForm1::BitBtn16Click()
{
    showWindow(SecondaryWindow::Rib);
}

// ---- specification table model ------------------------------------------

void TForm1::RadioGroup2Click()
{
    // A choice of view, not a change of the bill of materials: not undone.
    spec::UndoHistory::Pause pause(history_);
    spec::writeHeaders(table_, headerLanguage());
}

void TForm1::CheckBox2Click()
{
    StringGrid2->setDirectEdit(CheckBox2->isChecked());
}

void TForm1::BitBtn26Click()
{
    spec::applyStandardWidths(table_);
}

void TForm1::BitBtn27Click()
{
    if (spec::newTable(table_, headerLanguage(), confirmation()))
        Edit5->setText(QString::fromUtf8(spec::kNewTableFileName.data(), spec::kNewTableFileName.size()));
}

} // namespace kovanor::shell
