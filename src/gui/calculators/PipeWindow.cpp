/*
 * A calculator window for the weight per metre of a steel tube of outer diameter d and wall t. The
 * constructor lays out the two inputs, the output, two sketches, a description field and the
 * buttons, and wires the compute and add buttons through shell::guardedSlot. BitBtn7Click sends
 * the typed texts to computePipe and shows its weight and description. BitBtn1Click passes those
 * shown texts to handOffPipe, together with the same held_ object that computePipe received.
 */
#include "calculators/PipeWindow.h"
#include "shell/Application.h"

#include "calculators/CalculatorPicture.h"
#include "calculators/FieldText.h"
#include "shell/CalculatorForm.h"
#include "spec/SpecHost.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace kovanor::calculators {

namespace {

// The cross-section: a ring of outer diameter d and wall t.
void drawSection(QPainter& p)
{
    using namespace drawing;
    // The centre (80, 80) and R = 58 keep the ring and its 6 px centre-line overhang inside the
    // 170 px picture: 80 + 58 + 6 = 144.
    const QPointF c(80, 80);
    const double R = 58, t = 10;
    usePartStyle(p);
    p.drawEllipse(c, R, R);
    // The inner circle is filled white over the outer one, so only the ring of width t stays
    // shaded.
    p.setBrush(Qt::white);
    p.drawEllipse(c, R - t, R - t);
    useHiddenStyle(p);
    p.drawLine(QPointF(c.x() - R - 6, c.y()), QPointF(c.x() + R + 6, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - R - 6), QPointF(c.x(), c.y() + R + 6));
    dimension(p, QPointF(c.x() - R, c.y() + R), QPointF(c.x() + R, c.y() + R), -14, QStringLiteral("d"));
    // 0.707 is about cos 45°, so both ends sit on the 45° ray, at radius R − t and at R, and the
    // mark spans exactly the wall.
    thickness(p, QPointF(c.x() + 0.707 * (R - t), c.y() - 0.707 * (R - t)),
        QPointF(c.x() + 0.707 * R, c.y() - 0.707 * R), QStringLiteral("t"));
}

// A metre of the tube seen from the side: the bore dashed.
void drawSide(QPainter& p)
{
    using namespace drawing;
    // The dashed lines run t = 10 px inside the top and bottom edges and stand for the bore walls.
    const QRectF body(15, 40, 130, 60);
    const double t = 10;
    usePartStyle(p);
    p.drawRect(body);
    useHiddenStyle(p);
    p.drawLine(QPointF(body.left(), body.top() + t), QPointF(body.right(), body.top() + t));
    p.drawLine(QPointF(body.left(), body.bottom() - t), QPointF(body.right(), body.bottom() - t));
    dimension(p, body.bottomRight(), body.topRight(), -14, QStringLiteral("d"));
    dimension(p, body.bottomLeft(), body.bottomRight(), -16, QStringLiteral("1 m"));
}

} // namespace

TForm4::TForm4(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm4"), QStringLiteral("Тръба по избор"), QSize(470, 320), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const PipeFields start;
    d_Edit = form->addInput("d_Edit", "d=", "mm", qtext(start.d));
    t_Edit = form->addInput("t_Edit", "t=", "mm", qtext(start.t));
    p_Edit = form->addOutput("p_Edit", "P=", "kg/m");
    form->addPicture(new CalculatorPicture("Image1", QSize(170, 175), drawSection, this));
    form->addPicture(new CalculatorPicture("Image2", QSize(170, 135), drawSide, this));
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("BitBtn7", "BitBtn1", "BitBtn2");
    // guardedSlot wraps each handler, so a click reaches the slot through the shell's wrapper and
    // not directly.
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm4::BitBtn7Click));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm4::BitBtn1Click));
}

void TForm4::BitBtn7Click()
{
    // held_ is shared with BitBtn1Click, which later passes the same object to handOffPipe.
    const PipeTexts out = computePipe(
        { text(d_Edit->text()), text(t_Edit->text()) }, host_.headerLanguage(), host_.decimalSeparator(), held_);
    p_Edit->setText(qtext(out.weight));
    Edit4->setText(qtext(out.description));
}

void TForm4::BitBtn1Click()
{
    // The texts are read from the fields as they are at the time of the click, so any edits made
    // after computing go to the hand-off as they stand.
    handOffPipe(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(p_Edit->text()) },
        host_.decimalSeparator());
}

} // namespace kovanor::calculators
