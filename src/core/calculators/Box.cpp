/*
 * Computes a rectangular section's area, weight and outer perimeter from the text fields b, h, t
 * and gamma. It returns texts for display and keeps the numbers in BoxValues. handOffBox later
 * passes the kept perimeter to handOffRow as a per-metre row.
 */
#include "calculators/Box.h"

namespace kovanor::calculators {

BoxTexts computeBox(const BoxFields& f, spec::Language language, common::DecimalSeparator sep, BoxValues& held)
{
    // The read values are stored in held at once, so later steps and handOffBox use the same
    // numbers.
    held.b = readMetres(f.b, sep);
    held.h = readMetres(f.h, sep);
    held.t = readMetres(f.t, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    const long double b = held.b, h = held.h, t = held.t;

    const bool bg = language == spec::Language::BG;
    double area = 0;
    std::string description;
    if (f.solid) {
        area = rounded(h * b, 8);
        description = (bg ? "Плътно " : "Solid ") + f.b + "x" + f.h;
    } else {
        // Two walls of the full height and two between them.
        area = rounded(2 * t * (b - 2 * t) + 2 * h * t, 8);
        description = (bg ? "Кутия " : "Box ") + f.b + "x" + f.h + "x" + f.t + "mm";
    }
    const double perimeter = rounded(2 * b + 2 * h, 3);
    // Weight uses the area already rounded to 8 places, so the shown area times gamma matches the
    // shown weight.
    const double weight = rounded(static_cast<long double>(area) * held.gamma, 3);

    BoxTexts out { common::formatNumber(area, sep), common::formatNumber(weight, sep), std::move(description) };
    held.area = area;
    held.weight = weight;
    held.perimeter = perimeter;
    return out;
}

spec::HandOffResult handOffBox(spec::SpecTable& table, const spec::Confirm& confirm, const BoxValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    // Only held.perimeter is taken from the numbers, so computeBox must have run on the same
    // fields first.
    return handOffRow(table, confirm, kPerMetreCustom1Row, texts, held.perimeter, sep);
}

} // namespace kovanor::calculators
