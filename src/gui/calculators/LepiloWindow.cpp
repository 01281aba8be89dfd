/*
 * Builds the anchor-resin calculator. It has inputs for rod diameter, depth h1, fill degree, hole
 * diameter and package volume, a fixed section drawing, a read-only per-anchor table, an editable
 * mix table and three output fields. The work runs in four numbered steps: 1 computes the
 * per-anchor values into perAnchor_, with mix_ also passed in; 2 adds the per-anchor result to
 * mix_; 3 totals mix_ against the package text into the outputs; 4 hands the description and
 * package count to the spec table. Editing either drop-down repeats step 1 at once. Both views'
 * models refer to the table members, so the destructor deletes the views first.
 */
#include "calculators/LepiloWindow.h"
#include "shell/Application.h"

#include "calculators/FieldText.h"
#include "calculators/Lepilo.h"
#include "calculators/TextGridWindow.h"
#include "shell/Artwork.h"
#include "shell/Prompts.h"
#include "spec/SpecHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace kovanor::calculators {

namespace {

constexpr int kTableColumnWidth = 63; // pixels
constexpr int kTableRowHeight = 22; // pixels

// A bonded anchor in its drilled hole, in section: the concrete, the hole
// two thirds full of resin, the threaded rod, and the base plate with its
// washer and nut; d and h1 marked as in the fields.
QPixmap anchorInHolePicture()
{
    // The picture is drawn once into a 170 by 250 pixmap, and the label shows it unscaled.
    const QSize size(170, 250);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const int top = 78; // top of the concrete
    const int bottom = 236; // bottom of the drawn concrete
    const int holeX = 66, holeW = 38, holeDepth = 140;
    const int rodX = 75, rodW = 20;

    // Concrete with a few stones.
    p.fillRect(QRect(8, top, 154, bottom - top), QColor(0xD9, 0xD6, 0xCF));
    p.setPen(QPen(QColor(0x9A, 0x96, 0x8C), 1));
    p.setBrush(QColor(0xBF, 0xBA, 0xB0));
    const QPoint stones[] = { { 22, 100 }, { 40, 160 }, { 20, 205 }, { 130, 110 }, { 145, 170 }, { 118, 215 },
        { 50, 222 }, { 138, 140 } };
    for (const QPoint& s : stones)
        p.drawEllipse(s, 5, 4);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(8, top, 154, bottom - top));

    // The hole and the resin in its lower two thirds.
    const QRect hole(holeX, top, holeW, holeDepth);
    p.fillRect(hole, QColor(0x8C, 0x88, 0x80));
    // Resin fills the hole from a third of its depth downward: 140/3 = 46 in integer division, so
    // from y = 124 to the bottom of the hole at 218.
    const int resinTop = top + holeDepth / 3;
    p.fillRect(QRect(holeX, resinTop, holeW, top + holeDepth - resinTop), QColor(0xE8, 0xA3, 0x2E));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(hole);

    // Base plate, then the rod through it with its thread, washer and nut.
    p.fillRect(QRect(20, top - 10, 130, 10), QColor(0x5E, 0x6E, 0x7E));
    p.drawRect(QRect(20, top - 10, 130, 10));
    QLinearGradient steel(rodX, 0, rodX + rodW, 0);
    steel.setColorAt(0, QColor(0x7A, 0x7F, 0x86));
    steel.setColorAt(0.45, QColor(0xE4, 0xE7, 0xEA));
    steel.setColorAt(1, QColor(0x6A, 0x70, 0x78));
    // The rod starts at y = 22, above the nut, and stops 8 units short of the hole's bottom,
    // giving a height of 78 + 140 − 8 − 22 = 188.
    const QRect rod(rodX, 22, rodW, top + holeDepth - 8 - 22);
    p.fillRect(rod, steel);
    p.setPen(QPen(QColor(0x4A, 0x4F, 0x56), 1));
    // Every 5 units down the rod, a thread line crosses it, rising 3 units from left to right.
    for (int y = rod.top() + 4; y < rod.bottom(); y += 5)
        p.drawLine(rodX, y + 3, rodX + rodW, y);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rod);
    // The washer sits on the plate from y 62 to 68, and the nut on the washer from 46 to 62; both
    // are centred on the rod.
    p.fillRect(QRect(rodX - 12, top - 16, rodW + 24, 6), QColor(0x9A, 0xA4, 0xAE));
    p.drawRect(QRect(rodX - 12, top - 16, rodW + 24, 6));
    p.fillRect(QRect(rodX - 8, top - 32, rodW + 16, 16), QColor(0x80, 0x8A, 0x94));
    p.drawRect(QRect(rodX - 8, top - 32, rodW + 16, 16));

    // Dimensions: d across the rod above the nut, h1 down the hole.
    QFont f = p.font();
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(QPen(QColor(0x1F, 0x3F, 0x9F), 1));
    p.drawLine(rodX, 12, rodX + rodW, 12);
    p.drawLine(rodX, 8, rodX, 20);
    p.drawLine(rodX + rodW, 8, rodX + rodW, 20);
    p.drawText(QPoint(rodX + rodW + 4, 16), QStringLiteral("d"));
    // h1 runs down 14 units to the right of the hole, over its full 140-unit depth.
    const int dimX = holeX + holeW + 14;
    p.drawLine(dimX, top, dimX, top + holeDepth);
    p.drawLine(dimX - 4, top, dimX + 4, top);
    p.drawLine(dimX - 4, top + holeDepth, dimX + 4, top + holeDepth);
    p.drawText(QPoint(dimX + 4, top + holeDepth / 2), QStringLiteral("h1"));
    return pixmap;
}

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* edit(const char* name, const QString& text, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// An editable drop-down whose typed text stays as typed: no completion and
// no item added on Enter.
QComboBox* comboBox(const char* name, const std::vector<std::string>& items, int selected, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    for (const auto& item : items)
        c->addItem(qtext(item));
    c->setCurrentIndex(selected);
    return c;
}

// Columns and rows have fixed default sizes and the header is one row high, so a table's height is
// set in whole rows plus a small frame.
void styleTable(QTableView* view, int height)
{
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(8);
    view->horizontalHeader()->setDefaultSectionSize(kTableColumnWidth);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setMinimumSectionSize(8);
    view->verticalHeader()->setDefaultSectionSize(kTableRowHeight);
    view->horizontalHeader()->setFixedHeight(kTableRowHeight);
    view->setWordWrap(false);
    view->setFixedHeight(height);
}

} // namespace

// perAnchor_ and mix_ are built before the body, so they exist when buildTables binds the views.
// layOut comes last because it places the widgets that the three build steps create.
TLepilo_Form::TLepilo_Form(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(
        host, QStringLiteral("TLepilo_Form"), QStringLiteral("Смола за анкери"), QSize(760, 560), parent)
    , perAnchor_(makePerAnchorTable())
    , mix_(makeMixTable())
{
    buildInputs();
    buildTables();
    buildButtons();
    layOut();
}

TLepilo_Form::~TLepilo_Form()
{
    // Their models refer to the tables, which go first otherwise.
    delete StringGrid;
    delete StringGrid2;
}

void TLepilo_Form::buildInputs()
{
    const common::DecimalSeparator sep = host_.decimalSeparator();
    const ResinStartTexts start = resinStartTexts(sep);
    diam_ComboBox = comboBox("diam_ComboBox", resinDiameterItems(), kResinStartDiameterIndex, this);
    L_Edit = edit("L_Edit", qtext(start.length), this);
    br_Edit = edit("br_Edit", qtext(start.fill), this);
    hole_Edit = edit("hole_Edit", qtext(start.hole), this);
    Op_ComboBox = comboBox("Op_ComboBox", resinPackageItems(), kResinStartPackageIndex, this);

    // Choosing an item and typing both recompute; only a chosen diameter
    // sets the hole.
    connect(diam_ComboBox, &QComboBox::activated, this, [this] {
        // Choosing an item clears the typed flag, so step 1 may set the hole from that item.
        // Typing sets the flag, so the hole field keeps the value it already has.
        diameterTyped_ = false;
        // diam_ComboBoxChange guards its own work, so these lambdas are not wrapped with
        // guardedSlot.
        diam_ComboBoxChange();
    });
    connect(diam_ComboBox->lineEdit(), &QLineEdit::textEdited, this, [this] {
        diameterTyped_ = true;
        diam_ComboBoxChange();
    });
    // A package change also repeats step 1, and the diameter flag stays as it was.
    connect(Op_ComboBox, &QComboBox::activated, this, shell::guardedSlot(this, &TLepilo_Form::diam_ComboBoxChange));
    connect(Op_ComboBox->lineEdit(), &QLineEdit::textEdited, this, &TLepilo_Form::diam_ComboBoxChange);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(anchorInHolePicture());
    // The label is fixed to the pixmap's size, 170 by 250.
    Image1->setFixedSize(Image1->pixmap().size());

    Total_Edit = edit("Total_Edit", QString(), this);
    Edit1 = edit("Edit1", QString(), this);
    Edit2 = edit("Edit2", QString(), this);
}

void TLepilo_Form::buildTables()
{
    StringGrid = new QTableView(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    // This view's model refers to perAnchor_, which must outlive the view; see the destructor.
    bindTextGrid(StringGrid, perAnchor_, false);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    styleTable(StringGrid, kTableRowHeight * kPerAnchorRows + 4);
    StringGrid->setFixedWidth(kTableColumnWidth * kPerAnchorCols + 4);

    StringGrid2 = new QTableView(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    bindTextGrid(StringGrid2, mix_, true);
    // The mix table can be edited in place by double click, the edit key or any typed key, and
    // several rows can be selected at once.
    StringGrid2->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The mix table is fixed at seven 22-pixel rows plus 4 pixels (158 in all), whatever the mix
    // length.
    styleTable(StringGrid2, kTableRowHeight * 7 + 4);
    StringGrid2->setFixedWidth(kTableColumnWidth * kMixCols + 4 + 18); // room for the scroll bar
}

void TLepilo_Form::buildButtons()
{
    BitBtn3 = button("BitBtn3", QStringLiteral("1"), this);
    BitBtn4 = button("BitBtn4", QStringLiteral("2"), this);
    BitBtn1 = button("BitBtn1", QStringLiteral("3"), this);
    BitBtn6 = button("BitBtn6", QStringLiteral("4"), this);
    BitBtn5 = button("BitBtn5", QStringLiteral("Изтриване ред"), this);
    BitBtn9 = button("BitBtn9", QStringLiteral("Вмъкни нагоре"), this);
    BitBtn8 = button("BitBtn8", QStringLiteral("Вмъкни отдолу"), this);
    BitBtn2 = button("BitBtn2", QString(), this);
    BitBtn2->setIcon(shell::glyphIcon(shell::Glyph::Close));
    BitBtn2->setIconSize(QSize(24, 24));
    BitBtn2->setToolTip(QStringLiteral("Изход"));
    // The four step buttons show the numbers 1 to 4 and share one size. Their object names do not
    // follow that order: BitBtn1 is step 3.
    for (QPushButton* b : { BitBtn3, BitBtn4, BitBtn1, BitBtn6 })
        b->setFixedSize(40, 30);

    connect(BitBtn3, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn4Click));
    connect(BitBtn1, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn1Click));
    connect(BitBtn6, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn6Click));
    connect(BitBtn5, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn5Click));
    connect(BitBtn9, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn9Click));
    connect(BitBtn8, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn8Click));
    connect(BitBtn2, &QPushButton::clicked, this, shell::guardedSlot(this, &TLepilo_Form::BitBtn2Click));
}

void TLepilo_Form::layOut()
{
    auto* inputs = new QGridLayout;
    // Each row holds a caption, a field and a unit in three grid columns, and every field gets the
    // same 110-pixel width.
    const struct {
        const char* caption;
        QWidget* field;
        const char* unit;
    } rows[] = {
        { "диаметър", diam_ComboBox, "mm" },
        { "h1=", L_Edit, "mm" },
        { "степен на запълване", br_Edit, "" },
        { "Диаметър на отвора", hole_Edit, "mm" },
        { "/ опаковка", Op_ComboBox, "mm3" },
    };
    int r = 0;
    for (const auto& row : rows) {
        inputs->addWidget(label(QString::fromUtf8(row.caption), this), r, 0);
        row.field->setFixedWidth(110);
        inputs->addWidget(row.field, r, 1);
        inputs->addWidget(label(QString::fromUtf8(row.unit), this), r, 2);
        ++r;
    }
    auto* steps = new QHBoxLayout;
    for (QPushButton* b : { BitBtn3, BitBtn4, BitBtn1, BitBtn6 })
        steps->addWidget(b);
    steps->addStretch();
    // The step buttons span all three columns under the last field, and the stretch row beneath
    // keeps the rows packed at the top.
    inputs->addLayout(steps, r, 0, 1, 3);
    inputs->setRowStretch(r + 1, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(inputs);
    top->addStretch();
    top->addWidget(Image1, 0, Qt::AlignTop);

    auto* rowButtons = new QVBoxLayout;
    rowButtons->addWidget(BitBtn5);
    rowButtons->addWidget(BitBtn9);
    rowButtons->addWidget(BitBtn8);
    rowButtons->addStretch();
    auto* mix = new QHBoxLayout;
    mix->addWidget(StringGrid2);
    mix->addLayout(rowButtons);
    mix->addStretch();

    // From left to right: the total volume, the package count, and the description, which takes
    // the spare width.
    auto* outputs = new QHBoxLayout;
    Total_Edit->setFixedWidth(120);
    Edit1->setFixedWidth(70);
    outputs->addWidget(Total_Edit);
    outputs->addWidget(label(QStringLiteral("mm3"), this));
    outputs->addWidget(Edit1);
    outputs->addWidget(Edit2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label(QStringLiteral("Обем за един анкер"), this));
    layout->addWidget(StringGrid);
    layout->addWidget(label(QStringLiteral("Комбинация от обеми"), this));
    layout->addLayout(mix);
    layout->addLayout(outputs);
    layout->addStretch();
    layout->addLayout(bottom);
}

void TLepilo_Form::perAnchorStep()
{
    // -1 stands for a typed diameter. The hole field is overwritten only when resinHoleForDiameter
    // returns a value for the index.
    const int itemIndex = diameterTyped_ ? -1 : diam_ComboBox->currentIndex();
    if (auto hole = resinHoleForDiameter(itemIndex))
        hole_Edit->setText(qtext(*hole));
    // The hole is read back from the field after that, so a hole the user typed is used as it
    // stands. Every value goes to the core as text.
    const ResinFields fields { text(hole_Edit->text()), text(diam_ComboBox->currentText()), text(L_Edit->text()),
        text(br_Edit->text()), text(Op_ComboBox->currentText()) };
    // resinPerAnchor receives both tables and the host's decimal separator.
    resinPerAnchor(fields, perAnchor_, mix_, host_.decimalSeparator());
}

void TLepilo_Form::diam_ComboBoxChange()
{
    // This runs guarded because it is also reached from the package field's textEdited connection,
    // which has no guardedSlot wrapper.
    shell::runGuarded([this] { perAnchorStep(); });
}

void TLepilo_Form::BitBtn3Click()
{
    shell::runGuarded([this] { perAnchorStep(); });
}

void TLepilo_Form::BitBtn4Click()
{
    // Step 2: the per-anchor result is added to mix_.
    shell::runGuarded([this] { addToMix(perAnchor_, mix_); });
}

void TLepilo_Form::BitBtn1Click()
{
    shell::runGuarded([&] {
        // The package text is read again here, so the totals use the package as it is now, even if
        // step 1 used a different one.
        const ResinTotals totals
            = totalResin(mix_, text(Op_ComboBox->currentText()), host_.headerLanguage(), host_.decimalSeparator());
        Total_Edit->setText(qtext(totals.total));
        Edit1->setText(qtext(totals.packages));
        Edit2->setText(qtext(totals.description));
    });
}

void TLepilo_Form::BitBtn6Click()
{
    // Step 4 sends whatever the description and package fields show, whether step 3 wrote it or
    // the user typed it.
    shell::runGuarded(
        [&] { handOffResin(host_.specTable(), host_.confirmation(), text(Edit2->text()), text(Edit1->text())); });
}

void TLepilo_Form::BitBtn5Click()
{
    // The three row buttons change only mix_; which rows are affected is left to these functions.
    shell::runGuarded([this] { deleteMixRows(mix_); });
}

void TLepilo_Form::BitBtn9Click()
{
    shell::runGuarded([this] { insertMixRowAbove(mix_); });
}

void TLepilo_Form::BitBtn8Click()
{
    shell::runGuarded([this] { insertMixRowBelow(mix_); });
}

void TLepilo_Form::BitBtn2Click()
{
    close();
}

} // namespace kovanor::calculators
