/*
 * Draws all of the program's images in code with QPainter. glyphIcon renders a Glyph into 16- and
 * 32-pixel pixmaps, and splashPicture, aboutLogo and aboutPicture paint fixed-size images.
 * drawGlyph sets a shared antialiased steel pen and a centred box, then tries the command, file
 * and item painters in turn until one of them draws the glyph. Glyph coordinates are fractions of
 * the side length s, so one routine serves both icon sizes. The I-section outline from iSection is
 * shared by the item glyph, the splash picture and the logo.
 */
#include "shell/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kovanor::shell {

namespace {

// kAccent marks deletion, exit arrows and dimension lines; kGreen marks moving, inserting, adding
// and exporting.
const QColor kSteel(70, 96, 128);
const QColor kSteelLight(150, 172, 198);
const QColor kAccent(196, 64, 40);
const QColor kGreen(40, 140, 70);

// The cross-section of a rolled I-beam in a box of the given size.
QPainterPath iSection(QRectF r)
{
    // Each flange is 16% of the box height and the web is 16% of its width; the three rectangles
    // meet edge to edge. For a 50 by 60 box, the flanges are 9.6 high and the web is 8 wide and
    // 40.8 tall. simplified() turns them into the one path whose outline splashPicture extrudes.
    const qreal tf = r.height() * 0.16;
    const qreal tw = r.width() * 0.16;
    QPainterPath p;
    p.addRect(QRectF(r.left(), r.top(), r.width(), tf));
    p.addRect(QRectF(r.center().x() - tw / 2, r.top() + tf, tw, r.height() - 2 * tf));
    p.addRect(QRectF(r.left(), r.bottom() - tf, r.width(), tf));
    return p.simplified();
}

// The head is a triangle whose base lies 5 pixels back from the tip along the unit direction and
// spreads 3.5 pixels to each side along the normal. It is filled with the pen colour, and that
// brush stays set afterwards. A zero-length arrow draws only the line and skips the head, which
// avoids dividing by zero.
void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    if (len == 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPolygonF head { to, to - u * 5 + n * 3.5, to - u * 5 - n * 3.5 };
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

// The row and table commands.
bool drawCommandGlyph(QPainter& p, QPen& pen, Glyph g, qreal s, const QRectF& box)
{
    // Returns false for a glyph it does not draw, so drawGlyph can try the next family. pen is the
    // caller's pen: Up and Down recolour it in place, so arrow() also fills the arrow heads green.
    switch (g) {
    case Glyph::Delete:
        p.setPen(QPen(kAccent, s / 7));
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        return true;
    case Glyph::Widths:
        arrow(p, { s * 0.5, s * 0.5 }, { s * 0.1, s * 0.5 });
        arrow(p, { s * 0.5, s * 0.5 }, { s * 0.9, s * 0.5 });
        p.drawLine(QPointF(s * 0.05, s * 0.2), QPointF(s * 0.05, s * 0.8));
        p.drawLine(QPointF(s * 0.95, s * 0.2), QPointF(s * 0.95, s * 0.8));
        return true;
    case Glyph::Up:
        pen.setColor(kGreen);
        p.setPen(pen);
        arrow(p, { s * 0.5, s * 0.9 }, { s * 0.5, s * 0.1 });
        return true;
    case Glyph::Down:
        pen.setColor(kGreen);
        p.setPen(pen);
        arrow(p, { s * 0.5, s * 0.1 }, { s * 0.5, s * 0.9 });
        return true;
    case Glyph::InsertAbove:
    case Glyph::InsertBelow: {
        const bool above = g == Glyph::InsertAbove;
        p.setBrush(Qt::NoBrush);
        // The outlined half stands for the existing row, and the plus sign goes in the other half.
        // For InsertAbove the rectangle starts at 0.55 s and the plus is centred at y = 0.27 s.
        p.drawRect(QRectF(s * 0.1, above ? s * 0.55 : s * 0.1, s * 0.8, s * 0.35));
        p.setPen(QPen(kGreen, s / 8));
        const qreal y = above ? s * 0.27 : s * 0.73;
        p.drawLine(QPointF(s * 0.35, y), QPointF(s * 0.65, y));
        p.drawLine(QPointF(s * 0.5, y - s * 0.15), QPointF(s * 0.5, y + s * 0.15));
        return true;
    }
    case Glyph::Add:
        p.setPen(QPen(kGreen, s / 6));
        p.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.85));
        p.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
        return true;
    default:
        return false;
    }
}

// The file, calculation and window commands.
bool drawFileGlyph(QPainter& p, QPen& pen, Glyph g, qreal s, const QRectF& box)
{
    switch (g) {
    case Glyph::Open:
        p.setBrush(QColor(232, 196, 96));
        p.drawPolygon(QPolygonF { { s * 0.1, s * 0.3 }, { s * 0.4, s * 0.3 }, { s * 0.5, s * 0.4 },
            { s * 0.9, s * 0.4 }, { s * 0.9, s * 0.85 }, { s * 0.1, s * 0.85 } });
        return true;
    case Glyph::Save:
        p.setBrush(kSteelLight);
        p.drawRect(box);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.3, s * 0.15, s * 0.4, s * 0.25));
        return true;
    case Glyph::NewTable:
    case Glyph::Export:
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.drawLine(QPointF(box.left(), s * 0.4), QPointF(box.right(), s * 0.4));
        p.drawLine(QPointF(s * 0.45, box.top()), QPointF(s * 0.45, box.bottom()));
        if (g == Glyph::Export) {
            pen.setColor(kGreen);
            p.setPen(pen);
            arrow(p, { s * 0.5, s * 0.65 }, { s * 0.98, s * 0.65 });
        }
        return true;
    case Glyph::About:
        p.setBrush(QColor(60, 110, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, s / 8));
        p.drawLine(QPointF(s * 0.5, s * 0.45), QPointF(s * 0.5, s * 0.72));
        // Because the pen is s/8 wide, this point is drawn as the dot above the line.
        p.drawPoint(QPointF(s * 0.5, s * 0.3));
        return true;
    case Glyph::Calculate:
        p.setBrush(kSteelLight);
        p.drawRoundedRect(box, s * 0.08, s * 0.08);
        p.setPen(QPen(kSteel, s / 12));
        p.drawLine(QPointF(s * 0.3, s * 0.35), QPointF(s * 0.7, s * 0.35));
        p.drawLine(QPointF(s * 0.3, s * 0.55), QPointF(s * 0.7, s * 0.55));
        p.drawLine(QPointF(s * 0.3, s * 0.7), QPointF(s * 0.7, s * 0.7));
        return true;
    case Glyph::Exit:
    case Glyph::Close:
        p.setBrush(QColor(170, 120, 80));
        p.drawRect(QRectF(s * 0.2, s * 0.1, s * 0.45, s * 0.8));
        pen.setColor(kAccent);
        p.setPen(pen);
        arrow(p, { s * 0.5, s * 0.5 }, { s * 0.95, s * 0.5 });
        return true;
    default:
        return false;
    }
}

// The items: plates, sections and the calculators' shapes.
bool drawItemGlyph(QPainter& p, Glyph g, qreal s, const QRectF& box)
{
    switch (g) {
    case Glyph::Plate:
        p.setBrush(kSteelLight);
        p.drawRect(QRectF(s * 0.1, s * 0.35, s * 0.8, s * 0.3));
        return true;
    case Glyph::Anchor:
        p.drawLine(QPointF(s * 0.5, s * 0.05), QPointF(s * 0.5, s * 0.95));
        // Draws short slanted strokes every 0.12 s, starting from 0.45 s. They fall at 0.45, 0.57,
        // 0.69, 0.81 and 0.93, which makes five strokes before the bound of 0.95.
        for (qreal y = 0.45; y < 0.95; y += 0.12)
            p.drawLine(QPointF(s * 0.38, s * y), QPointF(s * 0.62, s * (y + 0.06)));
        p.drawLine(QPointF(s * 0.3, s * 0.15), QPointF(s * 0.7, s * 0.15));
        return true;
    case Glyph::Resin:
        p.setBrush(QColor(220, 200, 120));
        p.drawRect(QRectF(s * 0.3, s * 0.25, s * 0.4, s * 0.65));
        p.drawLine(QPointF(s * 0.5, s * 0.25), QPointF(s * 0.5, s * 0.05));
        return true;
    case Glyph::Pipe:
    case Glyph::Flange:
        p.setBrush(kSteelLight);
        p.drawEllipse(box);
        p.setBrush(Qt::white);
        p.drawEllipse(box.adjusted(s * 0.17, s * 0.17, -s * 0.17, -s * 0.17));
        if (g == Glyph::Flange) {
            p.setBrush(kSteel);
            // Four bolt holes sit halfway across the ring at the top, right, bottom and left.
            for (QPointF c : { QPointF(0.5, 0.22), QPointF(0.78, 0.5), QPointF(0.5, 0.78), QPointF(0.22, 0.5) })
                p.drawEllipse(QPointF(s * c.x(), s * c.y()), s * 0.04, s * 0.04);
        }
        return true;
    case Glyph::Box:
        p.setBrush(kSteelLight);
        p.drawRect(box);
        p.setBrush(Qt::white);
        p.drawRect(box.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12));
        return true;
    case Glyph::ISection:
        p.setBrush(kSteelLight);
        p.drawPath(iSection(box));
        return true;
    case Glyph::Cone:
        p.setBrush(kSteelLight);
        p.drawPolygon(
            QPolygonF { { s * 0.35, s * 0.15 }, { s * 0.65, s * 0.15 }, { s * 0.9, s * 0.85 }, { s * 0.1, s * 0.85 } });
        return true;
    case Glyph::Prism:
        p.setBrush(kSteelLight);
        p.drawPolygon(
            QPolygonF { { s * 0.3, s * 0.2 }, { s * 0.7, s * 0.2 }, { s * 0.9, s * 0.85 }, { s * 0.1, s * 0.85 } });
        p.drawLine(QPointF(s * 0.3, s * 0.2), QPointF(s * 0.1, s * 0.85));
        return true;
    case Glyph::Rib:
        p.setBrush(kSteelLight);
        p.drawPolygon(QPolygonF { { s * 0.15, s * 0.1 }, { s * 0.5, s * 0.1 }, { s * 0.85, s * 0.5 },
            { s * 0.85, s * 0.9 }, { s * 0.15, s * 0.9 } });
        return true;
    default:
        return false;
    }
}

void drawGlyph(QPainter& p, Glyph g, qreal s)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kSteel, s / 10);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    if (!drawCommandGlyph(p, pen, g, s, box) && !drawFileGlyph(p, pen, g, s, box))
        drawItemGlyph(p, g, s, box);
}

} // namespace

// Both sizes are painted on transparent pixmaps. p.end() finishes painting each pixmap before it
// is added to the icon.
QIcon glyphIcon(Glyph glyph)
{
    QIcon icon;
    for (int size : { 16, 32 }) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        drawGlyph(p, glyph, size);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Each pair of neighbouring outline vertices becomes a side quad that runs back along depth, 50 to
// the right and 150 up. The face is painted last, so it covers the side edges behind it.
QPixmap splashPicture()
{
    QPixmap pm(227, 313);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A column of I-section in perspective: the face and its extruded sides.
    const QRectF face(40, 190, 120, 100);
    const QPointF depth(50, -150);
    QPainterPath section = iSection(face);
    QLinearGradient side(face.topLeft(), face.topLeft() + depth);
    side.setColorAt(0, kSteelLight);
    side.setColorAt(1, QColor(225, 232, 240));
    p.setPen(QPen(kSteel, 1.5));
    const QPolygonF outline = section.toFillPolygon();
    for (int i = 0; i + 1 < outline.size(); ++i) {
        QPolygonF quad { outline[i], outline[i + 1], outline[i + 1] + depth, outline[i] + depth };
        p.setBrush(side);
        p.drawPolygon(quad);
    }
    p.setBrush(kSteel);
    p.drawPath(section);
    // Dimension lines, as on a drawing.
    p.setPen(QPen(kAccent, 1));
    p.drawLine(QPointF(40, 300), QPointF(160, 300));
    p.drawLine(QPointF(40, 295), QPointF(40, 305));
    p.drawLine(QPointF(160, 295), QPointF(160, 305));
    p.drawLine(QPointF(20, 190), QPointF(20, 290));
    p.drawLine(QPointF(15, 190), QPointF(25, 190));
    p.drawLine(QPointF(15, 290), QPointF(25, 290));
    return pm;
}

// The I-section fills a 50 by 60 box on the left. The name is drawn in the 134-wide area from x 66
// to the right edge, centred vertically.
QPixmap aboutLogo()
{
    QPixmap pm(200, 90);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kSteel);
    p.drawPath(iSection(QRectF(8, 15, 50, 60)));
    QFont f(QStringLiteral("DejaVu Sans"), 22, QFont::Bold);
    p.setFont(f);
    p.setPen(kSteel);
    p.drawText(QRectF(66, 15, 134, 60), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Kovanor"));
    return pm;
}

// The columns stand at x 30 and x 170 with eaves at y 80, and the ridge is at (100, 40). Each
// brace runs from one column foot to the opposite eave, and the ground line at y 185 extends
// beyond both columns.
QPixmap aboutPicture()
{
    QPixmap pm(200, 200);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kSteel, 5);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // A portal frame with a pitched roof and bracing.
    const QPolygonF frame { { 30, 180 }, { 30, 80 }, { 100, 40 }, { 170, 80 }, { 170, 180 } };
    p.drawPolyline(frame);
    p.setPen(QPen(kSteelLight, 2));
    p.drawLine(QPointF(30, 180), QPointF(170, 80));
    p.drawLine(QPointF(170, 180), QPointF(30, 80));
    p.setPen(QPen(kAccent, 3));
    p.drawLine(QPointF(15, 185), QPointF(185, 185));
    return pm;
}

} // namespace kovanor::shell
