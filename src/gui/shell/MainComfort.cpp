/*
 * Wires the window's working comforts to the undo history, the catalogue search and the summary
 * window. buildComfort() uses commandColumns_ and specModel, so it must run after the command
 * buttons and the table model exist. Every key press in the application passes eventFilter(),
 * which turns the undo keys of this window into UndoClick() or RedoClick(). The history's
 * callbacks close implicit steps and refresh the buttons, the outdated marks and the summary. The
 * search slots all end in searchCatalogue(), which moves to the match through goToCatalogueRow().
 */
#include "shell/Main.h"

#include "catalogue/Search.h"
#include "shell/Application.h"
#include "shell/CatalogueModel.h"
#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "shell/Widgets.h"
#include "spec/OutdatedSums.h"
#include "summary/SummaryForm.h"
#include "widgets/SearchField.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

// Working comfort: undo and redo, the summary window, the catalogue search
// and the outdated sums.

namespace kovanor::shell {

namespace {

enum class UndoKey { None, Undo, Redo };

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
UndoKey undoKey(const QKeyEvent& key)
{
    // Only these four modifiers count, so a keypad flag on the event does not stop a match.
    const auto mods = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key.key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return UndoKey::Undo;
    if ((key.key() == Qt::Key_Y && mods == Qt::ControlModifier)
        || (key.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        return UndoKey::Redo;
    return UndoKey::None;
}

// With no focus and no auto-default, a click leaves the focus where it was and Enter never presses
// the button.
QPushButton* smallButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

void TForm1::buildComfort()
{
    // The search field over the catalogue grid (layoutControls() places it).
    CatalogueSearch = new widgets::SearchField(this);
    CatalogueSearch->setObjectName(QStringLiteral("CatalogueSearch"));
    CatalogueSearch->setPlaceholderText(QStringLiteral("Търсене (Ctrl+F)"));
    CatalogueSearch->setToolTip(QStringLiteral("Enter, F3: следващ; Shift+F3: предишен; Esc: към таблицата"));
    CatalogueSearch->setClearButtonEnabled(true);
    connect(CatalogueSearch, &QLineEdit::textEdited, this, guardedSlot(this, &TForm1::CatalogueSearchChange));
    connect(
        CatalogueSearch, &widgets::SearchField::nextRequested, this, guardedSlot(this, &TForm1::CatalogueSearchNext));
    connect(CatalogueSearch, &widgets::SearchField::previousRequested, this,
        guardedSlot(this, &TForm1::CatalogueSearchPrevious));
    connect(CatalogueSearch, &widgets::SearchField::leaveRequested, this, [this] { StringGrid2->setFocus(); });
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    connect(find, &QShortcut::activated, this, [this] {
        CatalogueSearch->setFocus(Qt::ShortcutFocusReason);
        CatalogueSearch->selectAll();
    });

    // Undo and redo: two buttons in the free place under "Планка", the keys
    // wherever the focus is in this window (an open cell editor keeps its own).
    auto* undoPanel = new QWidget(this);
    undoPanel->setObjectName(QStringLiteral("UndoPanel"));
    auto* undoRow = new QHBoxLayout(undoPanel);
    undoRow->setContentsMargins(0, 0, 0, 0);
    undoRow->setSpacing(4);
    UndoBtn = smallButton(undoPanel, "UndoBtn", QStringLiteral("↶ Отмени"), QStringLiteral("Отмени (Ctrl+Z)"));
    RedoBtn = smallButton(undoPanel, "RedoBtn", QStringLiteral("↷ Повтори"), QStringLiteral("Повтори (Ctrl+Y)"));
    undoRow->addWidget(UndoBtn);
    undoRow->addWidget(RedoBtn);
    // The panel fills the empty bottom slot of the "Планка" column; without such a column it is
    // placed nowhere.
    for (auto& [top, bottom] : commandColumns_)
        if (top->objectName() == QLatin1String("BitBtn10") && !bottom)
            bottom = undoPanel;
    connect(UndoBtn, &QPushButton::clicked, this, guardedSlot(this, &TForm1::UndoClick));
    connect(RedoBtn, &QPushButton::clicked, this, guardedSlot(this, &TForm1::RedoClick));
    // Installed on the whole application, so key presses are seen before the focused widget gets
    // them.
    qApp->installEventFilter(this);

    // A change made outside a command (a cell edit, a calculator's hand-off)
    // is one step with the rest of its event.
    history_.setOnImplicitStep([this] {
        // Queued, so the step closes only after the current event is handled, gathering all of its
        // changes.
        QMetaObject::invokeMethod(
            this, [this] { history_.closeImplicitStep(); }, Qt::QueuedConnection);
    });
    // Runs after each step, keeping the outdated marks, the button states and the summary in line
    // with the history.
    history_.setOnStepDone([this] {
        specModel->outdatedChanged();
        UndoBtn->setEnabled(history_.canUndo());
        RedoBtn->setEnabled(history_.canRedo());
        if (summaryForm_)
            summaryForm_->scheduleRefresh();
    });
    UndoBtn->setEnabled(false);
    RedoBtn->setEnabled(false);
    specModel->setOutdatedQuery(
        [this](int col, int row) { return spec::isOutdatedSum(table_, history_, col, row, separator_); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Everything other than a key press takes the usual path.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Key presses in other windows, such as the summary or a dialog, are left alone.
    if (!widget || widget->window() != this)
        return false;
    const UndoKey key = undoKey(*static_cast<QKeyEvent*>(event));
    if (key == UndoKey::None)
        return false;
    // The in-place editor of a cell undoes its own typing.
    if (widget != StringGrid2->viewport() && StringGrid2->viewport()->isAncestorOf(widget))
        return false;
    // Run under the same guard as the slots. Returning true consumes the key, so the focused
    // widget never sees it.
    runGuarded([&] {
        if (key == UndoKey::Undo)
            UndoClick();
        else
            RedoClick();
    });
    return true;
}

void TForm1::UndoClick()
{
    history_.undo();
}

void TForm1::RedoClick()
{
    history_.redo();
}

void TForm1::SummaryClick()
{
    // Created once, on first use, as a child of this window. Later calls only show it again, and a
    // header-language click refreshes it.
    if (!summaryForm_) {
        summaryForm_ = new summary::SummaryForm(
            table_, [this] { return headerLanguage(); }, separator_, this);
        connect(RadioGroup2, &RadioGroup::clicked, summaryForm_, &summary::SummaryForm::scheduleRefresh);
    }
    summaryForm_->show();
    summaryForm_->raise();
    summaryForm_->activateWindow();
}

void TForm1::CatalogueSearchChange()
{
    // From -1, so the search starts at the top of the catalogue for each edit.
    searchCatalogue(-1, catalogue::SearchDirection::Forward);
}

void TForm1::CatalogueSearchNext()
{
    // With no current row, row() is -1 and the search starts from the top.
    searchCatalogue(StringGrid1->currentIndex().row(), catalogue::SearchDirection::Forward);
}

void TForm1::CatalogueSearchPrevious()
{
    searchCatalogue(StringGrid1->currentIndex().row(), catalogue::SearchDirection::Backward);
}

void TForm1::searchCatalogue(int from, catalogue::SearchDirection direction)
{
    const auto& grid = qobject_cast<CatalogueModel*>(StringGrid1->model())->grid();
    const int row = catalogue::findCatalogueRow(grid, CatalogueSearch->text().toStdString(), from, direction);
    // A negative result means no match, and the current row and section defaults stay as they
    // were.
    if (row >= 0)
        goToCatalogueRow(row);
}

} // namespace kovanor::shell
