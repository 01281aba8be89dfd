/*
 * Builds the truncated-cone calculator window and its side-view picture. The r, R, h, t and gamma
 * inputs start from the ConeFields defaults. Computing passes their texts to computeCone, which
 * fills held_ and returns the description and weight that the output fields show. Adding hands
 * held_ to the spec table, together with the description and weight currently shown. The picture
 * does not change, so drawCone is passed directly and keeps no state.
 */
#include "calculators/ConeWindow.h"
#include "shell/Application.h"

#include "calculators/CalculatorPicture.h"
#include "calculators/FieldText.h"
#include "shell/CalculatorForm.h"
#include "spec/SpecHost.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kovanor::calculators {

namespace {

// The truncated cone from the side: bottom circle of radius R, top circle of
// radius r, h between them, shell of plate t.
void drawCone(QPainter& p)
{
    using namespace drawing;
    // Seen from the side, each circle becomes an ellipse 2·radius·e high: the bottom one 2·90·0.25
    // = 45 units and the top one 22.5.
    const double cx = 120, bottomY = 190, topY = 60, R = 90, r = 45, e = 0.25; // e: ellipse squash
    QPainterPath shell;
    shell.moveTo(cx - R, bottomY);
    shell.lineTo(cx - r, topY);
    // Qt's negative sweep from 180° runs over the far side of the top ellipse, and the later arc
    // from 0° runs under the near side of the bottom one, so the path forms the cone's silhouette.
    shell.arcTo(QRectF(cx - r, topY - r * e, 2 * r, 2 * r * e), 180, -180);
    shell.lineTo(cx + R, bottomY);
    shell.arcTo(QRectF(cx - R, bottomY - R * e, 2 * R, 2 * R * e), 0, -180);
    shell.closeSubpath();
    usePartStyle(p);
    p.drawPath(shell);
    p.setBrush(Qt::white);
    // The top opening is painted white over the shell, so the cone reads as hollow.
    p.drawEllipse(QRectF(cx - r, topY - r * e, 2 * r, 2 * r * e));
    useHiddenStyle(p);
    // The far half of the bottom rim lies behind the shell and is drawn dashed.
    p.drawArc(QRectF(cx - R, bottomY - R * e, 2 * R, 2 * R * e), 0, 180 * 16);
    p.drawLine(QPointF(cx, topY - 25), QPointF(cx, bottomY + 10));
    p.drawLine(QPointF(cx, bottomY), QPointF(cx + R, bottomY));
    p.drawLine(QPointF(cx, topY), QPointF(cx + r, topY));
    // R goes below the bottom ellipse: −R·e − 10 = −32.5 clears its lower half (22.5 units) by 10.
    // r sits r·e + 10 = 21.25 units above the top.
    dimension(p, QPointF(cx, bottomY), QPointF(cx + R, bottomY), -R * e - 10, QStringLiteral("R"));
    dimension(p, QPointF(cx, topY), QPointF(cx + r, topY), r * e + 10, QStringLiteral("r"));
    // h runs up the left edge; on an upward line, a positive offset places the dimension to the
    // left.
    dimension(p, QPointF(cx - R, bottomY), QPointF(cx - R, topY), 14, QStringLiteral("h"));
    // This is the midpoint of the right slant: x = (210 + 165)/2 = 187.5 and y = 125.
    const QPointF mid((cx + R + cx + r) / 2, (bottomY + topY) / 2);
    thickness(p, mid - QPointF(4, 0), mid + QPointF(3, 0), QStringLiteral("t"));
}

} // namespace

TForm66::TForm66(spec::SpecHost& host, QWidget* parent)
    : shell::CalculatorWindow(host, QStringLiteral("TForm66"), QStringLiteral("Конус"), QSize(500, 380), parent)
{
    auto* form = new shell::CalculatorForm(this);
    const ConeFields start;
    r_Edit = form->addInput("r_Edit", "r=", "mm", qtext(start.r));
    RR_Edit = form->addInput("RR_Edit", "R=", "mm", qtext(start.R));
    h_Edit = form->addInput("h_Edit", "h=", "mm", qtext(start.h));
    t_Edit = form->addInput("t_Edit", "t=", "mm", qtext(start.t));
    gama_Edit = form->addInput("gama_Edit", "gama=", "kg/m3", qtext(start.gamma));
    Edit8 = form->addOutput("Edit8", "Weight=", "kg");
    form->addPicture(
        new CalculatorPicture("Image2", QSize(240, 230), drawCone, this), QStringLiteral("външни размеру"));
    Edit4 = form->addDescription("Edit4");
    const auto buttons = form->addButtons("OKBtn", "BitBtn1", "BitBtn2");
    connect(buttons.compute, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm66::OKBtnClick));
    connect(buttons.add, &QPushButton::clicked, this, shell::guardedSlot(this, &TForm66::BitBtn1Click));
}

void TForm66::OKBtnClick()
{
    ConeFields fields { text(r_Edit->text()), text(RR_Edit->text()), text(h_Edit->text()), text(t_Edit->text()),
        text(gama_Edit->text()) };
    // computeCone also fills held_, which the add button hands over later.
    const ConeTexts out = computeCone(fields, host_.headerLanguage(), host_.decimalSeparator(), held_);
    Edit4->setText(qtext(out.description));
    Edit8->setText(qtext(out.weight));
}

void TForm66::BitBtn1Click()
{
    // held_ comes from the last computation, and the description and weight are read from the
    // fields as they stand now.
    handOffCone(host_.specTable(), host_.confirmation(), held_, { text(Edit4->text()), text(Edit8->text()) },
        host_.decimalSeparator());
}

} // namespace kovanor::calculators
