/*
 * Computes the cross-section area, outer circumference and weight per metre of a round steel tube
 * from its outer diameter and wall, then hands it over as a per-metre Custom1 row. The paint value
 * of that row is the circumference. Dimensions stay in mm here, read with readNumber rather than
 * readMetres.
 */
#include "calculators/Pipe.h"

#include "common/Units.h"

namespace kovanor::calculators {

PipeTexts computePipe(const PipeFields& f, spec::Language language, common::DecimalSeparator sep, PipeValues& held)
{
    held.d = common::readNumber(f.d, sep);
    held.t = common::readNumber(f.t, sep);
    const long double d = held.d, t = held.t;

    // The inner diameter: 200 and 6 give 188 mm.
    const double inner = finite(d - 2 * t);
    const long double di = inner;
    // (200 * 200 - 188 * 188) * pi / 4 = 4656 * pi / 4, about 3656.81 mm2.
    const double area = rounded((d * d - di * di) * common::kPi / 4, 3); // mm2
    // pi * 200 mm over kMmPerM gives about 0.628 m, which is also the outer surface in m2 of one
    // metre.
    const double circumference = rounded(common::kPi * d / common::kMmPerM, 3); // m
    // The rounded area, converted to m2, times the steel density gives kg per metre.
    const double weight = rounded(area * common::kSteelDensity / common::kMm2PerM2, 2); // kg/m
    std::string description = (language == spec::Language::BG ? "Тръба D=" : "Pipe D=") + f.d + "mm/t=" + f.t + "mm";

    PipeTexts out { common::formatNumber(weight, sep), std::move(description) };
    held.inner = inner;
    held.area = area;
    held.circumference = circumference;
    held.weight = weight;
    return out;
}

spec::HandOffResult handOffPipe(spec::SpecTable& table, const spec::Confirm& confirm, const PipeValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    return handOffRow(table, confirm, kPerMetreCustom1Row, texts, held.circumference, sep);
}

} // namespace kovanor::calculators
