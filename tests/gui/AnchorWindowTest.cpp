#include "GuiFixture.h"

#include "calculators/Anchor.h"
#include "calculators/AnchorWindow.h"
#include "spec/SpecTable.h"

#include "xls/Workbook.h"
#include "xls/XlsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace kovanor;

namespace {

namespace fs = std::filesystem;

// Writes a one-sheet workbook with these texts in column A.
void writeAnchors(const fs::path& path, const std::vector<std::string>& texts)
{
    xls::Workbook book;
    for (int r = 0; r < static_cast<int>(texts.size()); ++r)
        book.sheet.setText(0, r, texts[r]);
    xls::writeWorkbookFile(path.string(), book);
}

const std::vector<std::string> kTwoAnchors = { "Химичен анкер M12x160", "Клинов анкер M16" };

// The program reads its anchors workbook by bare name from the current
// folder when its windows are created: the GUI tests run in a folder of
// their own that holds one, so that start-up reports no error.
class WorkingFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        // One folder per test process: ctest runs several at once.
        dir_ = fs::temp_directory_path() / ("kovanor-gui-" + std::to_string(QCoreApplication::applicationPid()));
        const fs::path& dir = dir_;
        fs::create_directories(dir);
        writeAnchors(dir / "kovanor-anchors.xls", kTwoAnchors);
        // and the catalogue the build wrote, which the main window imports
        fs::copy_file(fs::path(KOVANOR_BINARY_DIR) / "src" / "kovanor-data.xls", dir / "kovanor-data.xls",
            fs::copy_options::overwrite_existing);
        QDir::setCurrent(QString::fromStdString(dir.string()));
    }
    void TearDown() override
    {
        QDir::setCurrent(QString::fromStdString(fs::temp_directory_path().string()));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};
[[maybe_unused]] ::testing::Environment* const workingFolder = ::testing::AddGlobalTestEnvironment(new WorkingFolder);

// Makes `dir` the current folder for the life of the object.
class InFolder {
public:
    explicit InFolder(const fs::path& dir)
        : old_(QDir::currentPath())
    {
        fs::create_directories(dir);
        QDir::setCurrent(QString::fromStdString(dir.string()));
    }
    ~InFolder() { QDir::setCurrent(old_); }

private:
    QString old_;
};

class AnchorTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = app::Form99;
        window->showModeless();
        QApplication::processEvents();
    }

    template <typename T> T* own(const char* name) const { return childOf<T>(window, name); }

    void clickListRow(int row)
    {
        QTableView* view = own<QTableView>("AdvStringGrid1");
        const QModelIndex i = view->model()->index(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    }

    calculators::TForm99* window = nullptr;
};

} // namespace

TEST_F(AnchorTest, HandsOffTheClickedRowOfTheWorkbookAndHides)
{
    auto* view = own<QTableView>("AdvStringGrid1");
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->columnWidth(0), 200);
    EXPECT_EQ(view->rowHeight(1), 22);
    EXPECT_EQ(own<QPushButton>("BitBtn1")->text(), "Добави в таблицата");
    EXPECT_EQ(own<QPushButton>("BitBtn2")->text(), "Изход");

    clickListRow(1);
    QTest::mouseClick(own<QPushButton>("BitBtn1"), Qt::LeftButton);
    auto& t = form->specTable();
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Клинов анкер M16");
    EXPECT_EQ(t.cell(spec::Col::Kind, 2), "Anchors");
    EXPECT_EQ(t.cell(spec::Col::Count, 2), "1");
    EXPECT_EQ(t.cell(spec::Col::Unit, 2), "pcs");
    EXPECT_EQ(t.currentRow(), 3);

    // Back onto the filled row: asked, and No changes nothing.
    t.setCurrent(1, 2);
    clickListRow(0);
    answers = { false };
    const int rows = t.rowCount();
    QTest::mouseClick(own<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList { "Overwrite row?" });
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Клинов анкер M16");
    EXPECT_EQ(t.rowCount(), rows);

    QTest::mouseClick(own<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AnchorTest, TheWorkbookIsReadWhenTheWindowIsCreated)
{
    const fs::path base = fs::path(KOVANOR_BINARY_DIR) / "anchor-gui-test";
    struct Case {
        const char* name;
        std::vector<std::string> texts; // none: no workbook in the folder
        const char* fileContent; // written instead of a workbook when set
        int expectRows;
        bool expectError;
    };
    const Case cases[] = {
        { "three rows", { "M8", "M10", "M12" }, nullptr, 3, false },
        { "missing", {}, nullptr, 0, true },
        { "not a workbook", {}, "M8;M10\n", 0, true },
    };
    for (const auto& c : cases) {
        const fs::path dir = base / c.name;
        fs::remove_all(dir);
        InFolder in(dir);
        if (!c.texts.empty())
            writeAnchors(dir / "kovanor-anchors.xls", c.texts);
        if (c.fileContent)
            std::ofstream(dir / "kovanor-anchors.xls") << c.fileContent;
        errors.clear();
        calculators::TForm99 fresh(*form);
        EXPECT_EQ(fresh.anchorList().rowCount(), c.expectRows) << c.name;
        ASSERT_EQ(errors.size(), c.expectError ? 1 : 0) << c.name;
        if (c.expectError) {
            EXPECT_TRUE(errors[0].contains("kovanor-anchors.xls")) << errors[0].toStdString();
        }
        // Start-up goes on: a hand-off from the empty list writes an empty description.
        if (c.expectRows == 0) {
            QTest::mouseClick(fresh.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            EXPECT_EQ(form->specTable().cell(spec::Col::Kind, 2), "Anchors") << c.name;
            EXPECT_EQ(form->specTable().cell(spec::Col::Description, 2), "") << c.name;
        }
    }
}
