/*
 * Estimates the wall area, weight and two-face paint area of a truncated rectangular pyramid made
 * of plate, then hands it over as one Custom5 piece. computePyramid stores the metre dimensions in
 * `held` as they are read. The perimeters and results are stored after every text is built, and
 * handOffPyramid uses held.paint.
 */
#include "calculators/Pyramid.h"

#include "spec/RowKinds.h"

namespace kovanor::calculators {

PyramidTexts computePyramid(
    const PyramidFields& f, spec::Language language, common::DecimalSeparator sep, PyramidValues& held)
{
    held.b1 = readMetres(f.b1, sep);
    held.b2 = readMetres(f.b2, sep);
    held.a1 = readMetres(f.a1, sep);
    held.a2 = readMetres(f.a2, sep);
    held.h = readMetres(f.h, sep);
    held.t = readMetres(f.t, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    const long double b1 = held.b1, b2 = held.b2, a1 = held.a1, a2 = held.a2, h = held.h, t = held.t;

    // These are the perimeters of the bottom and top openings; the defaults give 3.2 m and 1.6 m.
    const double bottom = finite(2 * a1 + 2 * a2);
    const double top = finite(2 * b1 + 2 * b2);
    // The mean perimeter times the vertical height: the walls' slope is left out.
    const double area = finite((static_cast<long double>(bottom) + top) / 2 * h);
    // For the defaults, 1.2 * 7850 * 0.01 = 94.2 kg.
    const double weight = rounded(area * static_cast<long double>(held.gamma) * t, 2);
    // The sides are joined as typed, a1/a2 then b1/b2, with no unit added.
    std::string description = (language == spec::Language::BG ? "Призма " : "Prism ") + f.a1 + "/" + f.a2 + "," + f.b1
        + "/" + f.b2 + ",h=" + f.h + "/t=" + f.t;
    // Both faces of each wall count, so the defaults give 2.4 m2.
    const double paint = rounded(2 * static_cast<long double>(area), 2);

    PyramidTexts out { common::formatNumber(weight, sep), std::move(description) };
    held.bottomPerimeter = bottom;
    held.topPerimeter = top;
    held.area = area;
    held.weight = weight;
    held.paint = paint;
    return out;
}

spec::HandOffResult handOffPyramid(spec::SpecTable& table, const spec::Confirm& confirm, const PyramidValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    return handOffRow(table, confirm, sheetPieceRow(spec::RowKind::Custom5), texts, held.paint, sep);
}

} // namespace kovanor::calculators
