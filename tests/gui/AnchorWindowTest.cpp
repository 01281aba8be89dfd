#include "GuiFixture.h"

#include "calculators/Anchor.h"
#include "calculators/AnchorWindow.h"
#include "spec/SpecTable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kovanor;

namespace {

class AnchorTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = app::Form99;
        window->showModeless();
        QApplication::processEvents();
    }

    template <typename T>
    T* own(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void clickListRow(int row)
    {
        QTableView* view = own<QTableView>("AdvStringGrid1");
        const QModelIndex i = view->model()->index(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    }

    calculators::TForm99* window = nullptr;
};

}  // namespace

TEST_F(AnchorTest, HandsOffTheClickedRowAndHides)
{
    calculators::loadAnchorList(window->anchorList(), {{"Химичен анкер M12x160"}, {"Анкер HST3 M16"}});
    auto* view = own<QTableView>("AdvStringGrid1");
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->columnWidth(0), 200);
    EXPECT_EQ(view->rowHeight(1), 22);
    EXPECT_EQ(own<QPushButton>("BitBtn1")->text(), "Добави в таблицата");
    EXPECT_EQ(own<QPushButton>("BitBtn2")->text(), "Изход");

    clickListRow(1);
    QTest::mouseClick(own<QPushButton>("BitBtn1"), Qt::LeftButton);
    auto& t = form->specTable();
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Анкер HST3 M16");
    EXPECT_EQ(t.cell(spec::Col::Kind, 2), "Anchors");
    EXPECT_EQ(t.cell(spec::Col::Count, 2), "1");
    EXPECT_EQ(t.cell(spec::Col::Unit, 2), "pcs");
    EXPECT_EQ(t.currentRow(), 3);

    // Back onto the filled row: asked, and No changes nothing.
    t.setCurrent(1, 2);
    clickListRow(0);
    answers = {false};
    const int rows = t.rowCount();
    QTest::mouseClick(own<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{"Overwrite row?"});
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Анкер HST3 M16");
    EXPECT_EQ(t.rowCount(), rows);

    QTest::mouseClick(own<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
