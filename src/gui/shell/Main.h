#pragma once

#include "shell/Application.h"
#include "shell/WindowRegistry.h"
#include "spec/SpecHost.h"
#include "spec/SpecTable.h"
#include "spec/Undo.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace kovanor::output {
struct ReportOptions;
}
namespace kovanor::catalogue {
struct Family;
enum class SearchDirection;
} // namespace kovanor::catalogue
namespace kovanor::summary {
class SummaryForm;
}
namespace kovanor::widgets {
class SearchField;
}

namespace kovanor::shell {

class RadioGroup;
class SpecGridModel;
class SpecGridView;

// The main window: the catalogue on the left, the bill of materials filling
// the rest, the command buttons beneath. Its slots only call the core.
// The handlers are defined by subsystem: Main.cpp (shell and table model),
// MainCatalogue.cpp (catalogue, adding rows, calculation), MainRows.cpp (row
// commands), MainFiles.cpp (specification files).
class TForm1 : public QWidget, public spec::SpecHost, public ErrorLocator {
    Q_OBJECT
public:
    // Makes the table's cell that failed current and brings it into view.
    QString pointAt(const common::ConversionError& error) override;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The initialisation run once when the window is created.
    void FormCreate();

    // SpecHost: what the calculators use.
    spec::SpecTable& specTable() override { return table_; }
    spec::Language headerLanguage() const override;
    common::DecimalSeparator decimalSeparator() const override { return separator_; }
    bool confirm(std::string_view question) override;

    void setDecimalSeparator(common::DecimalSeparator sep) { separator_ = sep; }
    // Who shows the About box and the calculator windows; set at start-up.
    void setWindows(WindowRegistry* windows) { windows_ = windows; }

    // Section defaults, set by the section radio group.
    std::string defaultKind;
    std::string defaultUnit;
    std::string defaultNote;
    std::string defaultMaterial;

    // The undo history of the table: every command of the window is one step.
    spec::UndoHistory& undoHistory() { return history_; }
    summary::SummaryForm* summaryForm() const { return summaryForm_; }

    SpecGridView* specGrid() const { return StringGrid2; }
    QTableView* catalogueGrid() const { return StringGrid1; }

public slots:
    // Application shell.
    void BitBtn2Click(); // "Изход"
    void CheckBox1Click(); // "Винаги отгоре"
    void BitBtn1Click(); // "За програмата"
    void BitBtn24Click(); // "Анкери"
    void BitBtn25Click(); // "Смола"
    void BitBtn11Click(); // "Тръби по избор"
    void BitBtn15Click(); // "Кръгла планка/фланец"
    void BitBtn23Click(); // "Кутия по избор"
    void BitBtn19Click(); // "2T по избор"
    void BitBtn21Click(); // "Конус"
    void BitBtn22Click(); // "Призма"
    void BitBtn16Click(); // "Ребра"

    // Specification table model.
    void RadioGroup2Click(); // header language
    void CheckBox2Click(); // "Директна редакция"
    void BitBtn26Click(); // "Ширина на колони"
    void BitBtn27Click(); // "Нова таблица"

    // Catalogue, adding rows, calculation (MainCatalogue.cpp).
    void RadioGroup1Click(int index);
    void BitBtn4Click(); // catalogue double click, "Add section"
    void BitBtn10Click(); // "Планка"
    void BitBtn7Click(); // "Изчисли"

    // Row commands (MainRows.cpp).
    void BitBtn5Click(); // "Изтриване ред"
    void BitBtn9Click(); // "Вмъкни нагоре"
    void BitBtn8Click(); // "Вмъкни отдолу"
    void BitBtn12Click(); // "Ред нагоре"
    void BitBtn13Click(); // "Ред надолу"
    void N1Click(); // "Копиране ред надолу"
    void N2Click(); // "Номерация"
    void N6Click(); // "Разгрупирай селекция"
    void N7Click(); // "Разгрупирай всичко"
    void N9Click(); // "Маркирай"
    void N10Click(); // "Демаркирай"

    // Specification files (MainFiles.cpp).
    void Save_BitBtnClick(); // "Запис"
    void BitBtn6Click(); // "Четене"
    void BitBtn20Click(); // "Export"

    // The report (MainOutputs.cpp).
    void N11Click(); // "Печат…", Ctrl+P
    void N12Click(); // "Запис като PDF…"

    // Fits the window into `available` (a screen's free area) when its
    // size and `frame` do not fit there: the window's corner goes to the
    // area's corner. Done when the window is first shown.
    void fitToScreen(const QRect& available, const QMargins& frame);

    // Working comfort (MainComfort.cpp).
    void UndoClick(); // Ctrl+Z
    void RedoClick(); // Ctrl+Y, Ctrl+Shift+Z
    void SummaryClick(); // "Обобщение", Ctrl+R
    void CatalogueSearchChange(); // typing in the search field
    void CatalogueSearchNext(); // Enter, F3
    void CatalogueSearchPrevious(); // Shift+F3

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildCatalogue();
    void buildSpecGrid();
    void buildCommandButtons();
    void buildCalculatorButtons();
    // Places the controls for the window's current size.
    void layoutControls();
    QSize minimumLayoutSize() const;
    std::vector<int> commandColumnMinimums() const;
    std::vector<int> calculatorButtonMinimums() const;
    // The command buttons under the table, in columns (top, bottom), and the
    // calculator buttons along the bottom.
    std::vector<std::pair<QWidget*, QWidget*>> commandColumns_;
    std::vector<QWidget*> calculatorButtons_;
    bool fitted_ = false;
    QPushButton* makeButton(const QString& name, const QString& caption, void (TForm1::*slot)());
    // A slot run guarded as one step of the undo history.
    std::function<void()> command(void (TForm1::*slot)());
    // The search field, undo keys and buttons, the summary (MainComfort.cpp).
    void buildComfort();
    // Makes the catalogue row current and sets the section defaults of its
    // family, checking its radio item (MainCatalogue.cpp).
    void goToCatalogueRow(int row);
    void setSectionDefaults(const catalogue::Family& family);
    // Finds the next (or previous) match of the search field after `from`
    // (MainComfort.cpp).
    void searchCatalogue(int from, catalogue::SearchDirection direction);
    void showWindow(SecondaryWindow window);
    WindowRegistry* windows_ = nullptr;
    // Fills PopupMenu1 with the row commands (MainRows.cpp).
    void buildSpecPopupMenu();
    // Adds the report's items to PopupMenu1 (MainOutputs.cpp).
    void buildOutputMenuItems();
    output::ReportOptions reportOptions() const;
    // Imports the catalogue workbook into StringGrid1; throws when it cannot
    // be read (MainCatalogue.cpp).
    void importCatalogue();
    // The file names the open and export dialogs remember (MainFiles.cpp).
    QString openDialog1File_;
    QString saveDialog2File_ = QStringLiteral("kmd1-export");

    spec::SpecTable table_;
    common::DecimalSeparator separator_ = '.';
    spec::UndoHistory history_ { table_ };
    summary::SummaryForm* summaryForm_ = nullptr;

public:
    // Controls, named as in the window design.
    RadioGroup* RadioGroup1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* StringGrid1 = nullptr;
    SpecGridView* StringGrid2 = nullptr;
    SpecGridModel* specModel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    widgets::SearchField* CatalogueSearch = nullptr;
    QPushButton* UndoBtn = nullptr;
    QPushButton* RedoBtn = nullptr;
};

// The program-wide reference to the main window, set at start-up.
extern TForm1* Form1;

} // namespace kovanor::shell
