/*
 * Checks the table's file commands as the buttons run them: Save with its overwrite question,
 * reading a workbook back, a read that fails, the export that hides system columns, and writes
 * that fail. The fixture members used here (dir, path, contents, nextFile, answers, dialogs,
 * questions, errors) stand in for the dialogs. nextFile is the name a file dialog returns, answers
 * are taken by the questions, and each dialog request is kept in dialogs. SetUp fills a six-row
 * table with text, a merge and a red fill, so the tests have content whose loss after a read or a
 * failed write would show.
 */
#include "GuiFixture.h"

#include "spec/Columns.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/XlsFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace kovanor;
using spec::Col::Description;

namespace {

class FilesTest : public FileGuiTest {
protected:
    void SetUp() override
    {
        FileGuiTest::SetUp();
        auto& t = form->specTable();
        t.setRowCount(6);
        t.setCell(Description, 2, "Профил HEA200");
        t.setCell(spec::Col::Count, 2, "2");
        t.setCell(spec::Col::Kind, 2, "Profile");
        t.setCell(spec::Col::Element, 3, "A1");
        // The merge and the red fill are what the read tests look for: a saved and read file keeps
        // the number of merges but not the fill.
        t.merge(spec::Col::Element, 3, 1, 2);
        t.setFill(Description, 4, spec::kRed);
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Collects the width of each column in order, to compare with spec::readWidths().
    std::vector<int> widths() const
    {
        std::vector<int> w;
        for (int c = 0; c < form->specTable().colCount(); ++c)
            w.push_back(form->specTable().columnWidth(c));
        return w;
    }
};

} // namespace

TEST_F(FilesTest, SaveProposesTheFileNameFieldAndAsksBeforeOverwriting)
{
    nextFile = path("first"); // typed without extension
    click("Save_BitBtn");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].objectName, "SaveDialog1");
    EXPECT_EQ(dialogs[0].filter, "Excel file (*.xls);;Excel 2007 file (*.xlsx);;CSV file (*.csv)");
    // The hook returns the name without an extension, yet first.xls must exist, so the save adds
    // the suffix itself.
    EXPECT_EQ(dialogs[0].defaultSuffix, "xls");
    EXPECT_EQ(dialogs[0].initialFileName, "kmd.xls");
    ASSERT_TRUE(fs::exists(dir / "first.xls"));
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "kmd.xls"); // saving does not change it
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // Again to the same name: No keeps the old file, Yes replaces it.
    const std::string before = contents(path("first.xls"));
    form->specTable().setCell(Description, 2, "друг текст");
    nextFile = path("first.xls");
    // The false answer goes to the overwrite question and leaves the file unchanged byte for byte;
    // the true one on the next click lets it be replaced.
    answers = { false };
    click("Save_BitBtn");
    EXPECT_EQ(dialogs.back().initialFileName, "kmd.xls"); // the field, not the name last saved under
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "File " + path("first.xls") + " already exists\nOk to overwrite ?");
    EXPECT_EQ(contents(path("first.xls")), before);
    answers = { true };
    click("Save_BitBtn");
    EXPECT_NE(contents(path("first.xls")), before);
    // Reading the file back with the xls reader, and not through the window, shows that the new
    // text reached the workbook.
    EXPECT_EQ(
        xls::readWorkbookFile(path("first.xls").toStdString()).sheet.shownText(Description, 2, '.'), "друг текст");
}

TEST_F(FilesTest, ReadReplacesTheTableSetsTheFileNameAndTheFixedWidths)
{
    // A row height set before saving lets the read check that heights come back from the file.
    form->specTable().setRowHeight(3, 40);
    nextFile = path("spec.xls");
    click("Save_BitBtn");
    const spec::SpecTable saved = form->specTable();

    auto& t = form->specTable();
    // Clearing the table, resizing it to 20 rows and widening Description make sure the read
    // undoes each of these and does not merely leave them.
    t.clear();
    t.setRowCount(20);
    t.setColumnWidth(Description, 300);
    click("BitBtn6");
    EXPECT_EQ(dialogs.back().objectName, "OpenDialog1");
    EXPECT_EQ(dialogs.back().initialFileName, "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(t.rowCount(), saved.rowCount());
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c)
            ASSERT_EQ(t.cell(c, r), saved.cell(c, r)) << c << ", " << r;
    EXPECT_EQ(t.merges().size(), saved.merges().size());
    EXPECT_EQ(t.fill(Description, 4), spec::kWhite); // marks are not read
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), path("spec.xls"));
    // After a read the widths are the fixed ones from readWidths, whatever the file or the earlier
    // 300 said.
    EXPECT_EQ(widths(), spec::readWidths());
    EXPECT_EQ(t.rowHeight(3), 40);
    // The grid view starts at table row 2, so table row 3 shows as view row 1.
    EXPECT_EQ(child<QTableView>("StringGrid2")->rowHeight(3 - 2), 40) << "the file's row height is shown";

    // The open dialog remembers the file; cancelling still sets the widths.
    t.setColumnWidth(Description, 300);
    t.setCell(Description, 2, "не се пипа");
    // With nextFile empty the dialog returns no name, so nothing is read and cell 2 keeps its
    // text, yet the widths are still reset.
    nextFile.clear();
    click("BitBtn6");
    EXPECT_EQ(dialogs.back().initialFileName, path("spec.xls"));
    EXPECT_EQ(t.cell(Description, 2), "не се пипа");
    EXPECT_EQ(widths(), spec::readWidths());
}

TEST_F(FilesTest, AFailedReadChangesNothingAndShowsTheError)
{
    // A plain text file under an .xls name makes the read fail.
    std::ofstream(path("broken.xls").toStdString()) << "this is no workbook";
    auto& t = form->specTable();
    t.setColumnWidth(Description, 300);
    // A copy taken before the click shows that the failed read left the cells, the fill and the
    // merges as they were.
    const spec::SpecTable before = t;
    nextFile = path("broken.xls");
    click("BitBtn6");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(path("broken.xls"))) << errors[0].toStdString();
    // The file name field keeps kmd.xls and the 300 width stays, unlike after a read that succeeds
    // or is cancelled.
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "kmd.xls");
    EXPECT_EQ(t.columnWidth(Description), 300);
    EXPECT_EQ(t.cell(Description, 2), before.cell(Description, 2));
    EXPECT_EQ(t.fill(Description, 4), spec::kRed);
    EXPECT_EQ(t.merges().size(), before.merges().size());
}

TEST_F(FilesTest, ExportHidesTheSystemColumnsInTheFileOnly)
{
    auto& t = form->specTable();
    bool hiddenDuringDialog = false;
    int width17DuringDialog = 0;
    shell::PromptHooks hooks;
    // The hook runs while the dialog is up, so it records the table's state at that moment:
    // columns 11 to 14 hidden, their neighbours 10 and 15 shown, and the width of column 17.
    hooks.saveFile = [&](const shell::FileDialogRequest& r) {
        dialogs.push_back(r);
        hiddenDuringDialog = t.isColumnHidden(11) && t.isColumnHidden(12) && t.isColumnHidden(13)
            && t.isColumnHidden(14) && !t.isColumnHidden(10) && !t.isColumnHidden(15);
        width17DuringDialog = t.columnWidth(17);
        return nextFile;
    };
    // Only saveFile is set in these hooks. It still records the request in dialogs and returns
    // nextFile.
    shell::setPrompts(hooks);
    nextFile = path("export.xls");
    click("BitBtn20");
    EXPECT_EQ(dialogs.back().objectName, "SaveDialog2");
    EXPECT_EQ(dialogs.back().initialFileName, "kmd1-export");
    EXPECT_TRUE(hiddenDuringDialog);
    // During the export column 17 is 75 wide; afterwards it is back at 55, and columns 11 to 14
    // are shown again.
    EXPECT_EQ(width17DuringDialog, 75);
    for (int c = 11; c <= 14; ++c)
        EXPECT_FALSE(t.isColumnHidden(c)) << c;
    EXPECT_EQ(t.columnWidth(17), 55);

    const xls::Workbook wb = xls::readWorkbookFile(path("export.xls").toStdString());
    // In the written file exactly columns 11 to 14 of the 18 are hidden.
    for (int c = 0; c < 18; ++c)
        EXPECT_EQ(wb.sheet.column(c).hidden, c >= 11 && c <= 14) << c;
    EXPECT_EQ(wb.sheet.shownText(spec::Col::Kind, 2, '.'), "Profile"); // hidden, with its data

    // Cancelled: the columns come back all the same; the dialog remembers the name.
    nextFile.clear();
    click("BitBtn20");
    EXPECT_EQ(dialogs.back().initialFileName, path("export.xls"));
    EXPECT_FALSE(t.isColumnHidden(12));
    EXPECT_EQ(t.columnWidth(17), 55);

    // Reading the exported file shows all 18 columns with their data.
    nextFile = path("export.xls");
    // Reading the exported file back through BitBtn6 hides no column in the table, even though the
    // file hides four.
    click("BitBtn6");
    EXPECT_EQ(t.cell(spec::Col::Kind, 2), "Profile");
    for (int c = 0; c < 18; ++c)
        EXPECT_FALSE(t.isColumnHidden(c));
}

TEST_F(FilesTest, AFailedExportShowsTheErrorAndTheColumnsAgain)
{
    // A folder that does not exist makes the write fail after the columns were hidden. The error
    // must name the path, and the columns and the width of column 17 must come back anyway.
    nextFile = path("no-such-folder/export.xls");
    click("BitBtn20");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("no-such-folder")) << errors[0].toStdString();
    EXPECT_FALSE(form->specTable().isColumnHidden(11));
    EXPECT_EQ(form->specTable().columnWidth(17), 55);
}

TEST_F(FilesTest, SavingOverAReadOnlyFileShowsTheErrorAndKeepsTheFile)
{
    nextFile = path("kmd.xls");
    click("Save_BitBtn");
    ASSERT_TRUE(fs::exists(dir / "kmd.xls"));
    const std::string before = contents(path("kmd.xls"));
    // Every write bit is removed from the file that was just saved. Answering yes gets past the
    // overwrite question, so the write itself is tried and fails.
    fs::permissions(dir / "kmd.xls", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    form->specTable().setCell(Description, 2, "друг текст");
    answers = { true };
    click("Save_BitBtn");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("read-only")) << errors[0].toStdString();
    EXPECT_EQ(contents(path("kmd.xls")), before);
    // The owner gets full permissions back once the checks are done.
    fs::permissions(dir / "kmd.xls", fs::perms::owner_all);
}
