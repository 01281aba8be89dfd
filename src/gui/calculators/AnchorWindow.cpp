/*
 * Builds the anchor window: a read-only table of anchor types in which one whole row can be
 * selected, an add button and a close button. The list is loaded once at creation from the anchors
 * workbook found by common::findDataFile, with the host's decimal separator applied. The add
 * button hands the selected anchor to the host's spec table, with the host's confirmation. Both
 * the loading and the hand-off run inside shell::runGuarded, and the buttons' slots are also
 * wrapped with shell::guardedSlot.
 */
#include "calculators/AnchorWindow.h"
#include "shell/Application.h"

#include "calculators/Anchor.h"
#include "calculators/TextGridWindow.h"
#include "common/DataFiles.h"
#include "shell/Prompts.h"
#include "spec/SpecHost.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace kovanor::calculators {

namespace {

} // namespace

TForm99::TForm99(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm99"), QStringLiteral("Анкери"), QSize(460, 420), parent)
    , list_(makeAnchorList())
{
    AdvStringGrid1 = new QTableView(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->horizontalHeader()->hide();
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->horizontalHeader()->setMinimumSectionSize(8);
    AdvStringGrid1->horizontalHeader()->setDefaultSectionSize(kAnchorColumnWidth);
    AdvStringGrid1->verticalHeader()->setMinimumSectionSize(8);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(kAnchorRowHeight);
    AdvStringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AdvStringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AdvStringGrid1->setWordWrap(false);
    // The view's model refers to list_, so the view must not outlive list_; the destructor deletes
    // the view first.
    bindTextGrid(AdvStringGrid1, list_, false);

    BitBtn1 = new QPushButton(QStringLiteral("Добави в таблицата"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Изход"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm99::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm99::BitBtn2Click));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdvStringGrid1, 1);
    layout->addLayout(buttons);

    // Loading runs last, after the view has been bound to list_, and fills the same list_ object
    // that the view shows.
    FormCreate();
}

// Members such as list_ are destroyed before the QWidget base deletes its child widgets, so the
// view is deleted here explicitly.
TForm99::~TForm99()
{
    delete AdvStringGrid1; // its model refers to the list, which goes first otherwise
}

void TForm99::FormCreate()
{
    // The separator is taken from the host, so the numbers read from the workbook follow the
    // user's decimal setting.
    const common::DecimalSeparator sep = host_.decimalSeparator();
    shell::runGuarded([&] { loadAnchorWorkbook(list_, common::findDataFile(kAnchorsWorkbook), sep); });
}

void TForm99::BitBtn1Click()
{
    // The anchor is read from list_'s current selection at the moment of the click and goes to the
    // host's spec table through the host's confirmation.
    shell::runGuarded([&] { handOffAnchor(host_.specTable(), host_.confirmation(), selectedAnchor(list_)); });
}

void TForm99::BitBtn2Click()
{
    close();
}

} // namespace kovanor::calculators
