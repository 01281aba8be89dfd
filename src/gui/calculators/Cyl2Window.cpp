/*
 * Builds the round-plate and flange calculator with a plan view and a section view. The D, d, h
 * and gamma inputs start from the Cyl2Fields defaults. The check box marks a plain circle plate:
 * both pictures then drop the hole and the d field is disabled. Computing passes the texts and the
 * check state to computeCyl2, which fills held_ and returns the volume, weight and description
 * that the output fields show. Adding hands held_ and the texts currently shown to the spec table.
 */
#include "calculators/Cyl2Window.h"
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

// The plate seen from above: outer diameter D and, for a flange, the hole d.
void drawPlan(QPainter& p, bool hole)
{
    using namespace drawing;
    // These are fixed picture radii. r uses the same 30 units as the gap in drawEdge, so the two
    // views match.
    const QPointF c(85, 68);
    const double R = 56, r = 30;
    usePartStyle(p);
    p.drawEllipse(c, R, R);
    if (hole) {
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r);
    }
    useHiddenStyle(p);
    p.drawLine(QPointF(c.x() - R - 6, c.y()), QPointF(c.x() + R + 6, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - R - 6), QPointF(c.x(), c.y() + R + 6));
    dimension(p, QPointF(c.x() - R, c.y() + R), QPointF(c.x() + R, c.y() + R), -14, QStringLiteral("D"));
    if (hole)
        dimension(p, QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()), 0, QStringLiteral("d"));
}

// The plate cut through its centre: thickness h; the hole dashed.
void drawEdge(QPainter& p, bool hole)
{
    using namespace drawing;
    const QRectF plate(27, 40, 116, 16);
    const double r = 30;
    usePartStyle(p);
    if (hole) {
        // With a hole, the section is two pieces, each half the width minus r (116/2 − 30 = 28
        // units), on either side of a 60-unit gap.
        p.drawRect(QRectF(plate.left(), plate.top(), plate.width() / 2 - r, plate.height()));
        p.drawRect(QRectF(plate.center().x() + r, plate.top(), plate.width() / 2 - r, plate.height()));
    } else {
        p.drawRect(plate);
    }
    // h is marked 6 units to the right of the plate, between its two faces.
    thickness(
        p, QPointF(plate.right() + 6, plate.top()), QPointF(plate.right() + 6, plate.bottom()), QStringLiteral("h"));
    dimension(p, plate.bottomLeft(), plate.bottomRight(), -14, QStringLiteral("D"));
}

} // namespace

TForm33::TForm33(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(
        host, QStringLiteral("TForm33"), QStringLiteral("Кръгла планка / фланце"), QSize(480, 380), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const Cyl2Fields start;
    Edit2 = form->addInput("Edit2", "D=", "mm", qtext(start.outer));
    Edit1 = form->addInput("Edit1", "d=", "mm", qtext(start.hole));
    Edit9 = form->addInput("Edit9", "h=", "mm", qtext(start.thickness));
    Edit7 = form->addInput("Edit7", "gama=", "kg/m3", qtext(start.gamma));
    Edit3 = form->addOutput("Edit3", "Volume=", "m3");
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    CheckBox1 = form->addCheckBox("CheckBox1", QStringLiteral("Circle plate"));
    // Both pictures ask the check box when they paint; checked means a circle plate with no hole.
    const auto hole = [this] { return !CheckBox1->isChecked(); };
    Image1 = new CalculatorPicture(
        "Image1", QSize(170, 165), [hole](QPainter& p) { drawPlan(p, hole()); }, this);
    Image2 = new CalculatorPicture(
        "Image2", QSize(170, 90), [hole](QPainter& p) { drawEdge(p, hole()); }, this);
    form->addPicture(Image1);
    form->addPicture(Image2);
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm33::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm33::BitBtn1Click));
    connect(CheckBox1, &QCheckBox::toggled, this, shell::guardedSlot(this, &TForm33::CheckBox1Click));
}

void TForm33::OKBtnClick()
{
    // Enabled first: a bad hole field of a circle plate must stay correctable.
    Edit1->setEnabled(true);
    Cyl2Fields fields { text(Edit1->text()), text(Edit2->text()), text(Edit9->text()), text(Edit7->text()),
        CheckBox1->isChecked() };
    const Cyl2Texts out = computeCyl2(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    // For a circle plate the field is locked again after computing, which matches what
    // CheckBox1Click sets.
    if (fields.circlePlate)
        Edit1->setEnabled(false);
    Edit3->setText(qtext(out.volume));
    Edit8->setText(qtext(out.weight));
    Edit4->setText(qtext(out.description));
}

void TForm33::BitBtn1Click()
{
    // held_ comes from the last computation, and the description and weight are read from the
    // fields as they stand now.
    handOffCyl2(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

void TForm33::CheckBox1Click()
{
    // Both pictures are repainted, and their lambdas read the new check state.
    Edit1->setEnabled(!CheckBox1->isChecked());
    Image1->update();
    Image2->update();
}

} // namespace kovanor::calculators
