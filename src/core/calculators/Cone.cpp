/*
 * Computes the mass and the paint area of the open plate shell of a truncated cone, then hands it
 * to the bill of materials as one Custom4 piece. computeCone stores the metre dimensions in `held`
 * as soon as each is read, and stores the results only after every text is built. handOffCone then
 * uses held.paint.
 */
#include "calculators/Cone.h"

#include "common/Units.h"
#include "spec/RowKinds.h"

#include <cmath>

namespace kovanor::calculators {

ConeTexts computeCone(const ConeFields& f, spec::Language language, common::DecimalSeparator sep, ConeValues& held)
{
    held.r = readMetres(f.r, sep);
    held.R = readMetres(f.R, sep);
    held.h = readMetres(f.h, sep);
    held.t = readMetres(f.t, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    const long double r = held.r, R = held.R, h = held.h, t = held.t;

    // The slant length comes from the radius difference and the height: r 0.2, R 0.4, h 0.5 give
    // sqrt(0.04 + 0.25), about 0.5385 m.
    const long double slant = std::sqrt((R - r) * (R - r) + h * h);
    // The lateral area is pi * (R + r) * slant, about 1.015 m2 for the defaults.
    const double area = finite((R + r) * common::kPi * slant);
    // Shell area times density times thickness: 1.015 * 7850 * 0.01 is about 79.68 kg.
    const double weight = rounded(area * static_cast<long double>(held.gamma) * t, 2);
    std::string description
        = (language == spec::Language::BG ? "Конус,R=" : "Cone,R=") + f.R + "/r=" + f.r + "/h=" + f.h + "/t=" + f.t;
    const double paint = rounded(2 * static_cast<long double>(area), 2); // both faces of the shell

    // If anything above throws, the results in `held` keep their earlier values, while the
    // dimensions are already overwritten.
    ConeTexts out { common::formatNumber(weight, sep), std::move(description) };
    held.area = area;
    held.weight = weight;
    held.paint = paint;
    return out;
}

spec::HandOffResult handOffCone(spec::SpecTable& table, const spec::Confirm& confirm, const ConeValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    return handOffRow(table, confirm, sheetPieceRow(spec::RowKind::Custom4), texts, held.paint, sep);
}

} // namespace kovanor::calculators
