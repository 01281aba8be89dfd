#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QPainterPath;
class QRectF;

namespace kovanor::calculators {

// A calculator's picture, drawn by a function on a logical canvas of
// `canvas` units that is scaled to the widget, keeping its proportions.
class CalculatorPicture : public QWidget {
    Q_OBJECT
public:
    using Draw = std::function<void(QPainter&)>;
    CalculatorPicture(const QString& objectName, QSize canvas, Draw draw, QWidget* parent = nullptr);

    QSize sizeHint() const override { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize canvas_;
    Draw draw_;
};

// Drawing helpers shared by the pictures.
namespace drawing {

// Outline pen of a part and the fill of cut steel.
void usePartStyle(QPainter& p);
// The thin pen of dimension and centre lines.
void useDimensionStyle(QPainter& p);
// A dashed line for hidden edges and axes.
void useHiddenStyle(QPainter& p);

// A dimension of the distance from a to b, drawn `offset` units to the left
// of the direction a -> b, with extension lines from a and b, arrows at both
// ends and `label` beside its middle.
void dimension(QPainter& p, QPointF a, QPointF b, double offset, const QString& label);
// A small size such as a wall thickness between a and b: arrows from
// outside pointing at both faces, and the label beyond b.
void thickness(QPainter& p, QPointF a, QPointF b, const QString& label);
// A text centred on a point, in the dimension style.
void label(QPainter& p, QPointF at, const QString& text);
// An arrow from `from` to `to`, its head at `to`.
void arrow(QPainter& p, QPointF from, QPointF to);

} // namespace drawing

} // namespace kovanor::calculators
