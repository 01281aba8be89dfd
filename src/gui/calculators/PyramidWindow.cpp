/*
 * A calculator window for the weight of one truncated rectangular pyramid with plate walls. Its
 * seven inputs are the top b1 × b2, the bottom a1 × a2, the height h, the plate t and the density
 * gamma. OKBtnClick gathers the texts into PyramidFields and shows what computePyramid returns.
 * BitBtn1Click passes the shown description and weight, together with the same held_, to
 * handOffPyramid.
 */
#include "calculators/PyramidWindow.h"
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

// The truncated pyramid in an oblique view: the bottom rectangle a1 x a2,
// the top rectangle b1 x b2, h between them; walls of plate t.
void drawPyramid(QPainter& p)
{
    using namespace drawing;
    // Depth runs up and to the right at half scale.
    const QPointF depth(0.5, -0.35);
    // Oblique projection: each unit of depth z shifts the point by (0.5, −0.35), so the back edge
    // at z = a2 = 110 moves by (55, −38.5).
    const auto at = [&](double x, double y, double z) { return QPointF(x + depth.x() * z, y + depth.y() * z); };
    const double a1 = 150, a2 = 110, b1 = 70, b2 = 50, h = 110, base = 205, left = 25;
    // These values centre the top on the bottom: dx = (150 − 70) / 2 = 40 and dz = (110 − 50) / 2
    // = 30.
    const double dx = (a1 - b1) / 2, dz = (a2 - b2) / 2;
    const QPointF A0 = at(left, base, 0), A1 = at(left + a1, base, 0), A2 = at(left + a1, base, a2),
                  A3 = at(left, base, a2);
    // The top corners lie h above the base, at y = 205 − 110 = 95.
    const QPointF B0 = at(left + dx, base - h, dz), B1 = at(left + dx + b1, base - h, dz),
                  B2 = at(left + dx + b1, base - h, dz + b2), B3 = at(left + dx, base - h, dz + b2);
    usePartStyle(p);
    // The front and right faces come first and the top face is drawn last with a white fill, so it
    // covers any overlap.
    p.drawPolygon(QPolygonF { A0, A1, B1, B0 });
    p.drawPolygon(QPolygonF { A1, A2, B2, B1 });
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF { B0, B1, B2, B3 });
    useHiddenStyle(p);
    // The three edges that meet at the far bottom corner A3 are hidden from this view, so they are
    // dashed.
    p.drawLine(A0, A3);
    p.drawLine(A3, A2);
    p.drawLine(A3, B3);
    dimension(p, A0, A1, -16, QStringLiteral("a1"));
    dimension(p, A1, A2, -14, QStringLiteral("a2"));
    dimension(p, B0, B1, 12, QStringLiteral("b1"));
    dimension(p, B1, B2, -12, QStringLiteral("b2"));
    dimension(p, QPointF(left, base), QPointF(left, base - h), 0, QStringLiteral("h"));
    p.save();
    useHiddenStyle(p);
    // This extension line carries the h dimension from the left edge across to the top's front
    // corner. save and restore keep this style change from reaching the thickness mark drawn next.
    p.drawLine(QPointF(left - 4, base - h), B0);
    p.restore();
    // The mean of the front face's four corners puts the t mark in the middle of the visible wall.
    const QPointF wall = (A0 + A1 + B1 + B0) / 4;
    thickness(p, wall + QPointF(0, -3), wall + QPointF(0, 3), QStringLiteral("t"));
}

} // namespace

TForm77::TForm77(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm77"), QStringLiteral("Призма"), QSize(500, 390), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const PyramidFields start;
    b1_Edit = form->addInput("b1_Edit", "b1=", "mm", qtext(start.b1));
    b2_Edit = form->addInput("b2_Edit", "b2=", "mm", qtext(start.b2));
    a1_Edit = form->addInput("a1_Edit", "a1=", "mm", qtext(start.a1));
    a2_Edit = form->addInput("a2_Edit", "a2=", "mm", qtext(start.a2));
    h_Edit = form->addInput("h_Edit", "h=", "mm", qtext(start.h));
    t_Edit = form->addInput("t_Edit", "t=", "mm", qtext(start.t));
    gama_Edit = form->addInput("gama_Edit", "gama=", "kg/m3", qtext(start.gamma));
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    form->addPicture(
        new CalculatorPicture("Image2", QSize(240, 230), drawPyramid, this), QStringLiteral("външни размери"));
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm77::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm77::BitBtn1Click));
}

void TForm77::OKBtnClick()
{
    PyramidFields fields;
    fields.b1 = text(b1_Edit->text());
    fields.b2 = text(b2_Edit->text());
    fields.a1 = text(a1_Edit->text());
    fields.a2 = text(a2_Edit->text());
    fields.h = text(h_Edit->text());
    fields.t = text(t_Edit->text());
    fields.gamma = text(gama_Edit->text());
    // held_ is shared with BitBtn1Click and reaches handOffPyramid after this call.
    const PyramidTexts out = computePyramid(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    Edit4->setText(qtext(out.description));
    Edit8->setText(qtext(out.weight));
}

void TForm77::BitBtn1Click()
{
    // Sends the description and weight exactly as the fields show them now.
    handOffPyramid(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

} // namespace kovanor::calculators
