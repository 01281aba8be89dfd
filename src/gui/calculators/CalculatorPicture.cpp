/*
 * Implements the scalable picture widget and the drawing helpers that the pictures share.
 * paintEvent clears the widget to white, then scales the logical canvas uniformly to fit the
 * widget and centres it, so draw functions always work in canvas units. The style helpers set the
 * pen and brush. dimension and thickness save the painter state, draw with arrow and label, and
 * restore it, so the caller's pen and brush come back afterwards.
 */
#include "calculators/CalculatorPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace kovanor::calculators {

CalculatorPicture::CalculatorPicture(const QString& objectName, QSize canvas, Draw draw, QWidget* parent)
    : QWidget(parent)
    , canvas_(canvas)
    , draw_(std::move(draw))
{
    setObjectName(objectName);
    // The widget may shrink to half the canvas, while sizeHint asks for the full size.
    setMinimumSize(canvas / 2);
}

void CalculatorPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // The smaller ratio keeps the proportions. A 220 by 220 canvas in a 440 by 300 widget scales
    // by 300/220 ≈ 1.36 and is shifted right by (440 − 300)/2 = 70.
    const double scale = std::min(width() / double(canvas_.width()), height() / double(canvas_.height()));
    p.translate((width() - canvas_.width() * scale) / 2, (height() - canvas_.height() * scale) / 2);
    p.scale(scale, scale);
    draw_(p);
}

namespace drawing {

namespace {
const QColor kSteel(0xB4, 0xC8, 0xDC);
const QColor kDimension(0x20, 0x40, 0xA0);
} // namespace

void usePartStyle(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(kSteel);
}

void useDimensionStyle(QPainter& p)
{
    p.setPen(QPen(kDimension, 0.9));
    p.setBrush(kDimension);
}

void useHiddenStyle(QPainter& p)
{
    p.setPen(QPen(Qt::darkGray, 0.9, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    const QLineF line(from, to);
    p.drawLine(line);
    // A zero-length arrow has no direction, so only the line is drawn; this also avoids dividing
    // by zero.
    if (line.length() < 1e-9)
        return;
    const QPointF unit = (to - from) / line.length();
    // The head is a triangle 7 units long and 5.2 units wide at its base, with its point at `to`.
    const QPointF normal(-unit.y(), unit.x());
    const double length = 7, half = 2.6;
    const QPolygonF head { to, to - unit * length + normal * half, to - unit * length - normal * half };
    p.drawPolygon(head);
}

void label(QPainter& p, QPointF at, const QString& text)
{
    QFont font = p.font();
    font.setPointSizeF(10);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // The box is the text's width plus 2 units on each side, centred on `at`. It is filled white
    // first so the text stays readable over the lines beneath it.
    const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2 - 2, at.y() - metrics.height() / 2,
        metrics.horizontalAdvance(text) + 4, metrics.height());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.restore();
    p.save();
    p.setPen(kDimension);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void dimension(QPainter& p, QPointF a, QPointF b, double offset, const QString& text)
{
    p.save();
    useDimensionStyle(p);
    const QLineF line(a, b);
    // Clamping avoids dividing by zero when a equals b. The unit vector is then zero and the whole
    // dimension collapses to one point.
    const double length = std::max(line.length(), 1e-9);
    const QPointF unit = (b - a) / length;
    const QPointF normal(unit.y(), -unit.x()); // to the left of a -> b on screen
    const QPointF shift = normal * offset;
    const QPointF da = a + shift, db = b + shift;
    // Extension lines start 2 units off the part and run 4 units past the dimension line, on the
    // same side as the offset.
    const QPointF overshoot = offset >= 0 ? normal * 4 : normal * -4;
    // With an offset near 0 the dimension lies on the measured line itself, for example across a
    // hole, and no extension lines are drawn.
    if (std::abs(offset) > 0.5) {
        p.drawLine(a + normal * (offset >= 0 ? 2 : -2), da + overshoot);
        p.drawLine(b + normal * (offset >= 0 ? 2 : -2), db + overshoot);
    }
    const QPointF middle = (da + db) / 2;
    arrow(p, middle, da);
    arrow(p, middle, db);
    const QPointF away = offset >= 0 ? normal : -normal;
    // The label sits 9 units past the dimension line, on the side away from the part.
    label(p, middle + away * 9, text);
    p.restore();
}

void thickness(QPainter& p, QPointF a, QPointF b, const QString& text)
{
    p.save();
    useDimensionStyle(p);
    const QLineF line(a, b);
    const double length = std::max(line.length(), 1e-9);
    const QPointF unit = (b - a) / length;
    // The arrows come in from 16 units outside each face, and the label goes 26 units beyond b.
    arrow(p, a - unit * 16, a);
    arrow(p, b + unit * 16, b);
    p.drawLine(a, b);
    label(p, b + unit * 26, text);
    p.restore();
}

} // namespace drawing

} // namespace kovanor::calculators
