#include "GuiFixture.h"

#include "app/StartUp.h"
#include "calculators/AnchorWindow.h"
#include "calculators/BoxWindow.h"
#include "calculators/ConeWindow.h"
#include "calculators/Cyl2Window.h"
#include "calculators/LepiloWindow.h"
#include "calculators/PipeWindow.h"
#include "calculators/PyramidWindow.h"
#include "calculators/T2Window.h"
#include "calculators/TplateWindow.h"
#include "common/NumberText.h"
#include "shell/About.h"
#include "shell/CalculatorWindow.h"
#include "shell/CatalogueModel.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The program as our users run it: in their locale (the suite runs under
// the C locale and under bg_BG with its decimal comma), on small screens.

using namespace kovanor;
namespace Col = spec::Col;

namespace {

void click(QWidget* window, const char* name)
{
    QTest::mouseClick(childOf<QPushButton>(window, name), Qt::LeftButton);
}

} // namespace

TEST_F(GuiTest, NumbersUseTheLocalesSeparatorFromTheFirstPaint)
{
    const char sep = QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    EXPECT_EQ(form->decimalSeparator(), sep);
    // The catalogue was imported with it, and its rows compute.
    auto* catalogue = child<QTableView>("StringGrid1");
    EXPECT_EQ(catalogue->model()->index(50, 1).data().toString(), num("42.3"));
    // The C library stays in the C locale, whatever the environment says.
    EXPECT_EQ(common::formatNumber(1.5, '.'), "1.5");
    EXPECT_EQ(common::formatNumber(1.5, ','), "1,5");

    // "Стоманени профили x2" converts the catalogue's own texts.
    catalogue->setCurrentIndex(catalogue->model()->index(50, 0));
    child<QCheckBox>("CheckBox3")->setChecked(true);
    form->BitBtn4Click();
    const spec::SpecTable& t = form->specTable();
    EXPECT_EQ(t.cell(Col::PerUnit, 2), snum("84.6"));
    EXPECT_EQ(t.cell(Col::Paint, 2), snum("2.28"));
    click(form, "BitBtn7");
    EXPECT_EQ(t.cell(Col::Total, 2), snum("169.2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Two plates computed, a third inserted between them with "Вмъкни нагоре"
// and "Планка": the old totals row is now above the new last row, and the
// next "Изчисли" must not add its sums in.
TEST_F(GuiTest, OldTotalsAreNotCountedAgainAfterAnInsertedPlate)
{
    const spec::SpecTable& t = form->specTable();
    click(form, "BitBtn10");
    click(form, "BitBtn10");
    click(form, "BitBtn7");
    ASSERT_EQ(t.cell(Col::Total, 4), snum("3.14"));
    form->specTable().setCurrent(Col::Position, 3);
    click(form, "BitBtn9"); // "Вмъкни нагоре"
    click(form, "BitBtn10"); // "Планка" into the new row
    ASSERT_EQ(t.rowCount(), 7);
    click(form, "BitBtn7");
    EXPECT_EQ(t.cell(Col::Total, 6), snum("4.71"));
    EXPECT_EQ(t.cell(Col::PaintTotal, 6), snum("0.12"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(GuiTest, AFailedHandOffOntoTheTotalsRowKeepsTheSums)
{
    spec::SpecTable& t = form->specTable();
    click(form, "BitBtn10");
    click(form, "BitBtn7");
    ASSERT_EQ(t.cell(Col::Total, 3), snum("1.57"));
    ASSERT_EQ(t.currentRow(), 3);
    auto* box = app::Form88;
    box->showModeless();
    childOf<QLineEdit>(box, "Edit8")->setText(QStringLiteral("x"));
    click(box, "BitBtn1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front().section('\n', 0, 0), QStringLiteral("'x' is not a valid floating point value"));
    EXPECT_EQ(t.cell(Col::Total, 3), snum("1.57"));
    EXPECT_EQ(t.cell(Col::PaintTotal, 3), snum("0.04"));
    EXPECT_EQ(t.rowCount(), 4);
}

TEST_F(GuiTest, EnterPressesTheFocusedButtonAndElsewhereTheDefaultOne)
{
    const spec::SpecTable& t = form->specTable();
    auto* box = app::Form88;
    box->showModeless();
    QApplication::setActiveWindow(box);
    // In a field: "Изчисли".
    auto* weight = childOf<QLineEdit>(box, "Edit8");
    childOf<QLineEdit>(box, "b_Edit")->setFocus();
    QTest::keyClick(childOf<QLineEdit>(box, "b_Edit"), Qt::Key_Return);
    EXPECT_EQ(weight->text(), num("43.96"));
    // On "Добави в таблицата": the hand-off, not a new computation.
    weight->setText(num("50.5"));
    auto* add = childOf<QPushButton>(box, "BitBtn1");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(t.cell(Col::PerUnit, 2), snum("50.5"));
    EXPECT_EQ(weight->text(), num("50.5"));

    // The main window: Enter on "Планка" writes a plate and computes nothing.
    QApplication::setActiveWindow(form);
    form->specTable().setCurrent(Col::Position, 3);
    auto* plate = child<QPushButton>("BitBtn10");
    plate->setFocus();
    QTest::keyClick(plate, Qt::Key_Enter);
    EXPECT_EQ(t.cell(Col::Kind, 3), "Plate");
    EXPECT_EQ(t.cell(Col::Total, 3), "");
    // On a check box Enter is the window's: "Изчисли".
    auto* check = child<QCheckBox>("CheckBox2");
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(t.cell(Col::Total, 3), snum("1.57"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The error box keeps its text; the failing cell becomes current and
// visible, and an empty cell, which the text cannot name, is named below it.
TEST_F(GuiTest, ACalculationErrorPointsAtTheCell)
{
    spec::SpecTable& t = form->specTable();
    for (int i = 0; i < 40; ++i)
        click(form, "BitBtn10");
    t.setCell(Col::Length, 30, "6 m");
    t.setCurrent(Col::Position, 2);
    auto* grid = child<QTableView>("StringGrid2");
    grid->scrollToTop();
    click(form, "BitBtn7");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("'6 m' is not a valid floating point value"));
    EXPECT_EQ(t.currentCol(), Col::Length);
    EXPECT_EQ(t.currentRow(), 30);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));

    t.setCell(Col::Length, 30, "200");
    t.setCell(Col::Count, 35, "");
    errors.clear();
    click(form, "BitBtn7");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(),
        QStringLiteral("'' is not a valid floating point value\nПразна клетка: ред 35, колона 4 (Брой)"));
    EXPECT_EQ(t.currentRow(), 35);
    EXPECT_EQ(t.currentCol(), Col::Count);
}

TEST_F(GuiTest, ACalculatorErrorPointsAtTheField)
{
    auto* box = app::Form88;
    box->showModeless();
    auto* h = childOf<QLineEdit>(box, "h_Edit");
    h->clear();
    click(box, "OKBtn");
    EXPECT_EQ(errors, QStringList { QStringLiteral("'' is not a valid floating point value\nПразно поле: h=") });
    EXPECT_EQ(box->focusWidget(), h);
}

namespace {

// Every visible control lies inside the window, and none of the buttons,
// check boxes, fields and labels overlap one another.
void expectNothingCutOff(QWidget* window)
{
    const QRect inside = window->rect();
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString() << " is cut off";
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
            controls << w;
    }
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << w->objectName().toStdString() << " is clipped";
        }
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(w->geometry().intersects(controls[j]->geometry()))
                << w->objectName().toStdString() << " overlaps " << controls[j]->objectName().toStdString();
    }
}

} // namespace

TEST_F(GuiTest, TheMainWindowFitsSmallScreens)
{
    // Where the designed size fits, it stays.
    form->fitToScreen(QRect(0, 0, 1920, 1040), QMargins(8, 31, 8, 8));
    EXPECT_EQ(form->size(), QSize(1631, 548));
    expectNothingCutOff(form);

    // A 1366 x 768 laptop with a task bar, and a 1920 px screen at 125 %.
    for (const QRect& area : { QRect(0, 0, 1366, 728), QRect(0, 0, 1536, 824) }) {
        form->resize(1631, 548);
        form->fitToScreen(area, QMargins(8, 31, 8, 8));
        QApplication::processEvents();
        EXPECT_EQ(form->width(), area.width() - 16);
        EXPECT_EQ(form->height(), 548);
        auto* grid = child<QTableView>("StringGrid2");
        EXPECT_EQ(grid->geometry().right(), form->width() - 2) << "the table takes the missing room";
        expectNothingCutOff(form);
    }

    // Maximised on a larger screen, the table takes the extra room.
    form->resize(1900, 1000);
    QApplication::processEvents();
    auto* grid = child<QTableView>("StringGrid2");
    EXPECT_EQ(grid->width(), 1900 - 223);
    EXPECT_EQ(grid->height(), 388 + 1000 - 548);
    expectNothingCutOff(form);
    auto* label = child<QLabel>("Label1");
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the catalogue's label is not clipped";
}

TEST_F(GuiTest, CalculatorWindowsOpenBesideTheMainWindowAndStayWhereTheyArePut)
{
    form->move(0, 0);
    QApplication::processEvents();
    auto* box = app::Form88;
    box->showModeless();
    const QRect main = form->frameGeometry();
    EXPECT_FALSE(box->frameGeometry().center() == box->screen()->availableGeometry().center());
    EXPECT_GE(box->x(), std::min(main.right(), box->screen()->availableGeometry().right() - box->width() - 16));
    box->move(100, 150);
    box->close();
    box->showModeless();
    EXPECT_EQ(box->pos(), QPoint(100, 150));
}

// The program keeps no state between runs: a real file dialog, opened and
// cancelled, leaves no settings file behind.
TEST_F(GuiTest, FileDialogsLeaveNoSettingsBehind)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    shell::resetPrompts(); // the real dialogs
    QTimer::singleShot(100, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    const QString chosen = shell::prompts().openFile({ "OpenDialog1", "Excel file (*.xls)", "xls", "" });
    EXPECT_TRUE(chosen.isEmpty());
    const QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(GuiTest, LongDesignationsStayOnOneLineAndTheAboutBoxIsCentredOnTheScreen)
{
    EXPECT_FALSE(child<QTableView>("StringGrid1")->wordWrap());
    form->move(0, 0);
    auto* about = app::AboutForm;
    about->show();
    QApplication::processEvents();
    const QPoint offCentre = about->frameGeometry().center() - about->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2); // QRect's centre rounds
    about->hide();
}

// The titles as the window system shows them: the captions alone, with
// nothing appended. Runs on a real display (the xvfb test of CTest).
TEST_F(GuiTest, WindowSystemShowsTheCaptionsAlone)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display; CTest runs it under Xvfb";
    const std::vector<std::pair<QWidget*, QString>> windows {
        { form, form->windowTitle() },
        { app::AboutForm, QStringLiteral("За програмата....") },
        { app::Form4, QStringLiteral("Тръба по избор") },
        { app::Form33, QStringLiteral("Кръгла планка / фланце") },
        { app::Form44, QStringLiteral("Ребро") },
        { app::Form55, QStringLiteral("2Т по избор") },
        { app::Form66, QStringLiteral("Конус") },
        { app::Form77, QStringLiteral("Призма") },
        { app::Form88, QStringLiteral("Кутия по избор") },
        { app::Form99, QStringLiteral("Анкери") },
        { app::Lepilo_Form, QStringLiteral("Смола за анкери") },
    };
    for (const auto& [window, caption] : windows) {
        window->show();
        QApplication::processEvents();
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_NAME") });
        ASSERT_TRUE(xprop.waitForFinished(10000));
        const QString shown = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        EXPECT_EQ(shown.toStdString(), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(caption).toStdString());
        if (window != form)
            window->hide();
    }
}
