/*
 * Builds the box-section calculator window and its picture. The b, h, t and gamma inputs start
 * from the BoxFields defaults. The compute button passes their texts and the solid check box to
 * computeBox, which fills held_ and returns the description, volume and weight texts that the
 * output fields show. The add button hands held_ to the spec table, together with the description
 * and weight the fields show, so it uses the values from the last computation. Toggling the solid
 * box disables t and redraws the picture.
 */
#include "calculators/BoxWindow.h"
#include "shell/Application.h"

#include "calculators/CalculatorPicture.h"
#include "calculators/FieldText.h"
#include "shell/CalculatorForm.h"
#include "spec/SpecHost.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace kovanor::calculators {

namespace {

// The section, b wide and h high, walls of t; filled when solid.
void drawBox(QPainter& p, bool solid)
{
    using namespace drawing;
    // These are fixed canvas units on the 220 by 220 canvas, so the picture illustrates the
    // section and is never drawn to the entered sizes.
    const QRectF outer(70, 20, 90, 170);
    const double t = 12;
    usePartStyle(p);
    p.drawRect(outer);
    // A hollow section is drawn as a filled outer rectangle with a white one inside it, inset by t
    // on every side, so 90 by 170 leaves an inner 66 by 146.
    if (!solid) {
        p.setBrush(Qt::white);
        p.drawRect(outer.adjusted(t, t, -t, -t));
    }
    // A negative offset on a left-to-right line puts b below the bottom edge; on the upward line
    // for h, the positive 22 places it to the left.
    dimension(p, outer.bottomLeft(), outer.bottomRight(), -20, QStringLiteral("b"));
    dimension(p, outer.bottomLeft(), outer.topLeft(), 22, QStringLiteral("h"));
    if (!solid)
        thickness(p, QPointF(outer.right() - t, outer.center().y()), QPointF(outer.right(), outer.center().y()),
            QStringLiteral("t"));
}

} // namespace

TForm88::TForm88(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(
        host, QStringLiteral("TForm88"), QStringLiteral("Кутия по избор"), QSize(470, 360), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const BoxFields start;
    b_Edit = form->addInput("b_Edit", "b=", "mm", qtext(start.b));
    h_Edit = form->addInput("h_Edit", "h=", "mm", qtext(start.h));
    t_Edit = form->addInput("t_Edit", "t=", "mm", qtext(start.t));
    Edit7 = form->addInput("Edit7", "gama=", "kg/m3", qtext(start.gamma));
    Edit3 = form->addOutput("Edit3", "Volume=", "m3");
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    CheckBox1 = form->addCheckBox("CheckBox1", QStringLiteral("Плътно сечение"));
    // The lambda reads the check box each time it paints, so a call to update() is enough to show
    // the other variant.
    Image2 = new CalculatorPicture(
        "Image2", QSize(220, 220), [this](QPainter& p) { drawBox(p, CheckBox1->isChecked()); }, this);
    form->addPicture(Image2);
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm88::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm88::BitBtn1Click));
    connect(CheckBox1, &QCheckBox::toggled, this, shell::guardedSlot(this, &TForm88::CheckBox1Click));
}

void TForm88::OKBtnClick()
{
    BoxFields fields { text(b_Edit->text()), text(h_Edit->text()), text(t_Edit->text()), text(Edit7->text()),
        CheckBox1->isChecked() };
    // computeBox also writes held_, which the add button hands over later.
    const BoxTexts out = computeBox(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    Edit4->setText(qtext(out.description));
    Edit3->setText(qtext(out.area));
    Edit8->setText(qtext(out.weight));
}

void TForm88::BitBtn1Click()
{
    // held_ comes from the last computation, while the description and weight are the texts the
    // fields show now.
    handOffBox(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

void TForm88::CheckBox1Click()
{
    // A solid bar has no wall, so t is disabled; the repaint draws the variant that matches the
    // new check state.
    t_Edit->setEnabled(!CheckBox1->isChecked());
    Image2->update();
}

} // namespace kovanor::calculators
