// The report from the window (print preview, PDF) and the export types of
// the save dialogs.
#include "GuiFixture.h"

#include "shell/SpecGridView.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace kovanor;
using spec::Col::Description;

namespace {

// Each test starts from five table rows: row 2 holds a profile with a count of 2 and row 4 a total
// written with a decimal comma, so the report and the files have content to show.
class OutputsTest : public FileGuiTest {
protected:
    void SetUp() override
    {
        FileGuiTest::SetUp();
        auto& t = form->specTable();
        t.setRowCount(5);
        t.setCell(Description, 2, "Профил HEA200, 6 m");
        t.setCell(spec::Col::Count, 2, "2");
        t.setCell(spec::Col::Kind, 2, "Profile");
        t.setCell(spec::Col::Total, 4, "84,6");
    }
    // Looks up an action of the main window's popup menu by its object name.
    QAction* action(const char* name) const { return childOf<QAction>(form->PopupMenu1, name); }

    // Runs `open`, which shows the print preview modally; reads the number of
    // pages it shows and closes it.
    int previewPages(const std::function<void()>& open)
    {
        // The timer fires only once open() has started the dialog's modal loop; it reads the page
        // count and rejects the dialog so open() returns. pages stays -1 when the active modal
        // widget is not a print preview.
        int pages = -1;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
                pages = view->pageCount();
            dialog->reject();
        });
        open();
        return pages;
    }
};

TEST_F(OutputsTest, PrintShowsThePreviewOfTheReportFromTheMenuAndFromCtrlP)
{
    EXPECT_EQ(action("N11")->text(), "Печат…");
    EXPECT_EQ(action("N12")->text(), "Запис като PDF…");
    // Five rows fit on one page, whether opened by the menu action or by Ctrl+P; the shortcut
    // reaches the grid only once the main window is active and the grid has focus.
    EXPECT_EQ(previewPages([&] { action("N11")->trigger(); }), 1);
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->specGrid()->setFocus();
    EXPECT_EQ(previewPages([&] { QTest::keyClick(form->specGrid(), Qt::Key_P, Qt::ControlModifier); }), 1);
    auto& t = form->specTable();
    // 200 rows need more than three pages.
    t.setRowCount(200);
    EXPECT_GT(previewPages([&] { action("N11")->trigger(); }), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(OutputsTest, SaveAsPdfWritesTheReportAndAsksBeforeOverwriting)
{
    // A name with no extension is saved with .pdf added. The dialog request carries its object
    // name, the filter, and a default name made from the table's file name.
    nextFile = path("report"); // typed without extension
    action("N12")->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].objectName, "SaveDialog3");
    EXPECT_EQ(dialogs[0].filter, "PDF file (*.pdf)");
    EXPECT_EQ(dialogs[0].initialFileName, "kmd.pdf");
    EXPECT_EQ(contents(path("report.pdf")).substr(0, 5), "%PDF-");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    const std::string before = contents(path("report.pdf"));
    form->specTable().setCell(Description, 2, "друг текст");
    nextFile = path("report.pdf");
    // An existing file asks first; No leaves its bytes as they were, even though the table has
    // changed.
    answers = { false };
    action("N12")->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "File " + path("report.pdf") + " already exists\nOk to overwrite ?");
    EXPECT_EQ(contents(path("report.pdf")), before);
}

TEST_F(OutputsTest, SaveAndExportWriteTheTypeOfTheChosenExtension)
{
    // With a decimal comma, the CSV separates fields with ';', so a comma inside a cell stays
    // unquoted.
    form->setDecimalSeparator(',');
    const QString filter = "Excel file (*.xls);;Excel 2007 file (*.xlsx);;CSV file (*.csv)";
    const struct {
        const char* button;
        const char* name;
        const char* file;
        std::string start;
    } cases[] = {
        { "Save_BitBtn", "plain", "plain.xls", std::string("\xD0\xCF\x11\xE0", 4) },
        { "Save_BitBtn", "table.xlsx", "table.xlsx", "PK" },
        { "Save_BitBtn", "table.csv", "table.csv", "\xEF\xBB\xBF" },
        { "BitBtn20", "export.xlsx", "export.xlsx", "PK" },
        { "BitBtn20", "export.CSV", "export.CSV", "\xEF\xBB\xBF" },
    };
    // Save and Export share one filter of three types. The file written follows the name's
    // extension, in upper case too, and a name without one is saved as .xls. Each file is checked
    // by its first bytes.
    for (const auto& c : cases) {
        nextFile = path(c.name);
        QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
        EXPECT_EQ(dialogs.back().filter, filter) << c.button;
        EXPECT_EQ(contents(path(c.file)).substr(0, c.start.size()), c.start) << c.file;
    }
    // A decimal comma: fields separated by ';', the comma inside a cell kept.
    const std::string csv = contents(path("table.csv"));
    EXPECT_NE(csv.find(";Профил HEA200, 6 m;"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";84,6;"), std::string::npos) << csv;
    for (int c = spec::Col::Kind; c <= spec::Col::Length; ++c)
        EXPECT_FALSE(form->specTable().isColumnHidden(c)) << "shown again after Export, column " << c;

    // An existing file asks first, whatever its type.
    nextFile = path("table.xlsx");
    // The overwrite question comes for an .xlsx file too, and No keeps that file unchanged.
    answers = { false };
    const std::string before = contents(path("table.xlsx"));
    QTest::mouseClick(child<QPushButton>("Save_BitBtn"), Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(contents(path("table.xlsx")), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
