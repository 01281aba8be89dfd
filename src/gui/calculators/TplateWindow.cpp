/*
 * A calculator window for the volume and weight of a rib plate b × h of thickness t, with one top
 * corner cut off by a1 along the top and b1 down the side. OKBtnClick builds TplateFields from the
 * six inputs and shows computeTplate's volume, weight and description. BitBtn1Click passes only
 * the shown description and weight, together with the same held_, to handOffTplate.
 */
#include "calculators/TplateWindow.h"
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

// The rib: b along the bottom, h up the left edge, the top right corner cut
// off with a1 along the top and b1 down the right edge; beside it, the edge
// of the plate with its thickness t.
void drawRib(QPainter& p)
{
    using namespace drawing;
    const double left = 50, bottom = 200, b = 110, h = 165, a1 = 55, b1 = 70;
    // Going anticlockwise from the bottom left: the cut runs from (105, 35) on the top edge to
    // (160, 105) on the right edge.
    const QPolygonF rib { QPointF(left, bottom), QPointF(left + b, bottom), QPointF(left + b, bottom - h + b1),
        QPointF(left + b - a1, bottom - h), QPointF(left, bottom - h) };
    usePartStyle(p);
    p.drawPolygon(rib);
    useHiddenStyle(p);
    // These two dashed lines complete the uncut rectangle, showing the corner that a1 and b1
    // measure.
    p.drawLine(QPointF(left + b - a1, bottom - h), QPointF(left + b, bottom - h));
    p.drawLine(QPointF(left + b, bottom - h), QPointF(left + b, bottom - h + b1));
    dimension(p, QPointF(left, bottom), QPointF(left + b, bottom), -18, QStringLiteral("b"));
    dimension(p, QPointF(left, bottom), QPointF(left, bottom - h), 20, QStringLiteral("h"));
    dimension(p, QPointF(left + b - a1, bottom - h), QPointF(left + b, bottom - h), 14, QStringLiteral("a1"));
    dimension(p, QPointF(left + b, bottom - h), QPointF(left + b, bottom - h + b1), 16, QStringLiteral("b1"));

    // The edge view stands to the right of the rib and has the same height h, so t reads as the
    // plate's thickness.
    const QRectF edge(205, bottom - h, 8, h);
    usePartStyle(p);
    p.drawRect(edge);
    thickness(p, QPointF(edge.left(), bottom - 30), QPointF(edge.right(), bottom - 30), QStringLiteral("t"));
}

} // namespace

TForm44::TForm44(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm44"), QStringLiteral("Ребро"), QSize(520, 380), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const TplateFields start;
    Edit2 = form->addInput("Edit2", "b=", "mm", qtext(start.b));
    Edit1 = form->addInput("Edit1", "h=", "mm", qtext(start.h));
    Edit9 = form->addInput("Edit9", "t=", "mm", qtext(start.t));
    Edit6 = form->addInput("Edit6", "a1=", "mm", qtext(start.a1));
    Edit5 = form->addInput("Edit5", "b1=", "mm", qtext(start.b1));
    Edit7 = form->addInput("Edit7", "gama=", "kg/m3", qtext(start.gamma));
    Edit3 = form->addOutput("Edit3", "Volume=", "m3");
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    form->addPicture(new CalculatorPicture("Image2", QSize(250, 230), drawRib, this));
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm44::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm44::BitBtn1Click));
}

void TForm44::OKBtnClick()
{
    // Aggregate initialisation fills TplateFields in the order its members are declared, so this
    // list must follow that order: b, h, t, a1, b1, gamma.
    TplateFields fields { text(Edit2->text()), text(Edit1->text()), text(Edit9->text()), text(Edit6->text()),
        text(Edit5->text()), text(Edit7->text()) };
    const TplateTexts out = computeTplate(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    Edit3->setText(qtext(out.volume));
    Edit8->setText(qtext(out.weight));
    Edit4->setText(qtext(out.description));
}

void TForm44::BitBtn1Click()
{
    // The volume in Edit3 is not sent; the hand-off gets only the description and the weight.
    handOffTplate(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

} // namespace kovanor::calculators
