/*
 * Builds the bill-of-materials grid's context menu and holds the row-command handlers that the
 * menu and buttons call. Each menu item is an action with an object name, wired through command()
 * or guardedSlot(). Each handler forwards to one spec:: command on table_ and needs nothing else;
 * the grid picks up the result from the table. The last items open the cut list and the summary,
 * and buildOutputMenuItems() then appends its own items after them.
 */
#include "shell/Main.h"

#include "cutlist/CutListWindow.h"
#include "shell/Application.h"

#include "spec/RowCommands.h"

#include <QAction>
#include <QMenu>

// The row commands: each handler calls one core command on the table; the
// grid follows the table by itself.

namespace kovanor::shell {

void TForm1::buildSpecPopupMenu()
{
    // Each item gets its caption, its object name converted from the Latin-1 name, and a
    // connection to its member handler wrapped by command().
    auto add = [this](const char* name, const QString& caption, void (TForm1::*slot)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, command(slot));
    };
    add("N2", QStringLiteral("Номерация"), &TForm1::N2Click);
    PopupMenu1->addSeparator();
    add("N4", QStringLiteral("Изтриване ред"), &TForm1::BitBtn5Click);
    add("N1", QStringLiteral("Копиране ред надолу"), &TForm1::N1Click);
    PopupMenu1->addSeparator();
    add("N6", QStringLiteral("Разгрупирай селекция"), &TForm1::N6Click);
    add("N7", QStringLiteral("Разгрупирай всичко"), &TForm1::N7Click);
    PopupMenu1->addSeparator();
    add("N9", QStringLiteral("Маркирай"), &TForm1::N9Click);
    add("N10", QStringLiteral("Демаркирай"), &TForm1::N10Click);
    PopupMenu1->addSeparator();
    // The cut list window gets the table and separator_, plus a callback that passes each function
    // it is given to runGuarded.
    QAction* cutList = PopupMenu1->addAction(QStringLiteral("Разкрой…"));
    cutList->setObjectName(QStringLiteral("CutList"));
    connect(cutList, &QAction::triggered, this,
        [this] { gui::CutListForm::showFor(this, table_, separator_, [](const auto& f) { runGuarded(f); }); });
    QAction* summary = PopupMenu1->addAction(QStringLiteral("Обобщение"));
    summary->setObjectName(QStringLiteral("SummaryItem"));
    summary->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    // Summary is wired through guardedSlot rather than command(), unlike the items added by the
    // lambda.
    connect(summary, &QAction::triggered, this, guardedSlot(this, &TForm1::SummaryClick));
    // Actions on the window itself react to their shortcut even when the popup is not showing.
    addAction(summary); // so that Ctrl+R works while the menu is closed
    buildOutputMenuItems();
}

void TForm1::BitBtn5Click()
{
    // The deletion is given confirmation() as well as the table, so the command can ask before
    // removing rows.
    spec::deleteRows(table_, confirmation());
}

void TForm1::BitBtn9Click()
{
    spec::insertRowAbove(table_);
}

void TForm1::BitBtn8Click()
{
    spec::insertRowBelow(table_);
}

void TForm1::BitBtn12Click()
{
    spec::moveRowUp(table_);
}

void TForm1::BitBtn13Click()
{
    spec::moveRowDown(table_);
}

void TForm1::N1Click()
{
    spec::copyRowDown(table_);
}

void TForm1::N2Click()
{
    // Numbering is given the decimal separator in force, so the numbers it writes use it.
    spec::numberElement(table_, decimalSeparator());
}

void TForm1::N6Click()
{
    spec::ungroupSelection(table_);
}

void TForm1::N7Click()
{
    spec::ungroupAll(table_);
}

void TForm1::N9Click()
{
    spec::markCells(table_);
}

void TForm1::N10Click()
{
    spec::unmarkCells(table_);
}

} // namespace kovanor::shell
