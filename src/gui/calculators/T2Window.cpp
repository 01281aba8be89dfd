/*
 * A calculator window for the weight of a welded I-section. Its inputs are two flanges b1 × t1 and
 * b2 × t2, a web hw × tw and the density gamma. OKBtnClick collects the seven texts into T2Fields,
 * calls computeT2 and shows the weight and description. BitBtn1Click sends those shown texts,
 * together with the same held_, to handOffT2.
 */
#include "calculators/T2Window.h"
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

// The welded section: the first flange b1 x t1 on top, the web hw x tw, the
// second flange b2 x t2 below; the flanges drawn of different widths.
void drawT2(QPainter& p)
{
    using namespace drawing;
    // Everything is centred on x = 115. The top flange spans 55–175, the web 109–121 from y 44 to
    // 174, and the bottom flange 35–195 down to y 190, which fits the 230 px picture.
    const double cx = 115;
    const QRectF top(cx - 60, 30, 120, 14);
    const QRectF web(cx - 6, top.bottom(), 12, 130);
    // The bottom flange is drawn wider than the top one so the sketch shows that b1 and b2 are
    // independent.
    const QRectF bottom(cx - 80, web.bottom(), 160, 16);
    usePartStyle(p);
    p.drawRect(top);
    p.drawRect(web);
    p.drawRect(bottom);
    dimension(p, top.topLeft(), top.topRight(), 14, QStringLiteral("b1"));
    // The thickness marks stand 6 px to the right of each flange's end.
    thickness(p, QPointF(top.right() + 6, top.top()), QPointF(top.right() + 6, top.bottom()), QStringLiteral("t1"));
    dimension(p, bottom.bottomLeft(), bottom.bottomRight(), -16, QStringLiteral("b2"));
    thickness(p, QPointF(bottom.right() + 6, bottom.bottom()), QPointF(bottom.right() + 6, bottom.top()),
        QStringLiteral("t2"));
    dimension(p, web.bottomLeft(), web.topLeft(), 40, QStringLiteral("hw"));
    // The tw mark crosses the web 20 px below its middle, which keeps it clear of the hw dimension
    // on the left.
    thickness(p, QPointF(web.left(), web.center().y() + 20), QPointF(web.right(), web.center().y() + 20),
        QStringLiteral("tw"));
}

} // namespace

TForm55::TForm55(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm55"), QStringLiteral("2Т по избор"), QSize(480, 380), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const T2Fields start;
    b1_Edit = form->addInput("b1_Edit", "b1=", "mm", qtext(start.b1));
    t1_Edit = form->addInput("t1_Edit", "t1=", "mm", qtext(start.t1));
    b2_Edit = form->addInput("b2_Edit", "b2=", "mm", qtext(start.b2));
    t2_Edit = form->addInput("t2_Edit", "t2=", "mm", qtext(start.t2));
    hw_Edit = form->addInput("hw_Edit", "hw=", "mm", qtext(start.hw));
    tw_Edit = form->addInput("tw_Edit", "tw=", "mm", qtext(start.tw));
    gama_Edit = form->addInput("gama_Edit", "gama=", "kg/m3", qtext(start.gamma));
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    form->addPicture(new CalculatorPicture("Image2", QSize(230, 230), drawT2, this));
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm55::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm55::BitBtn1Click));
}

void TForm55::OKBtnClick()
{
    T2Fields fields;
    fields.b1 = text(b1_Edit->text());
    fields.t1 = text(t1_Edit->text());
    fields.b2 = text(b2_Edit->text());
    fields.t2 = text(t2_Edit->text());
    fields.hw = text(hw_Edit->text());
    fields.tw = text(tw_Edit->text());
    fields.gamma = text(gama_Edit->text());
    // held_ is shared with BitBtn1Click and is passed on to handOffT2.
    const T2Texts out = computeT2(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    Edit4->setText(qtext(out.description));
    Edit8->setText(qtext(out.weight));
}

void TForm55::BitBtn1Click()
{
    // Hands off the texts now in Edit4 and Edit8, including any edits made after computing.
    handOffT2(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

} // namespace kovanor::calculators
