/*
 * Computes a stiffener rib's volume, weight and painted area from its text fields and hands it to
 * the spec table as one row. computeTplate stores the metre values and the rounded results in
 * `held`. handOffTplate later reads held.paint from there, so the compute step must run first. The
 * shown weight and description reach the row through `texts`.
 */
#include "calculators/Tplate.h"

#include "spec/RowKinds.h"

namespace kovanor::calculators {

TplateTexts computeTplate(
    const TplateFields& f, spec::Language language, common::DecimalSeparator sep, TplateValues& held)
{
    held.b = readMetres(f.b, sep);
    held.h = readMetres(f.h, sep);
    held.t = readMetres(f.t, sep);
    held.a1 = readMetres(f.a1, sep);
    held.b1 = readMetres(f.b1, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    const long double b = held.b, h = held.h, t = held.t, a1 = held.a1, b1 = held.b1;

    // Plate area less the triangular cut; with the defaults 0.1 × 0.2 − 0.05 × 0.07 / 2 = 0.01825
    // m2.
    const long double face = b * h - a1 * b1 / 2; // m2
    const double volume = rounded(face * t, 8);
    const double paint = rounded(face * 2, 3); // both faces; the edges are not painted
    // Weight comes from the already rounded volume: 0.01825 × 0.01 = 0.0001825 m3, times 7850
    // gives 1.432625, rounded to 1.433 kg.
    const double weight = rounded(static_cast<long double>(volume) * held.gamma, 3);
    std::string description = language == spec::Language::BG
        ? "Ребро " + f.b + "/" + f.h + ",изрязване " + f.a1 + "/" + f.b1 + ",t=" + f.t + "mm"
        : "Stiffner " + f.b + "/" + f.h + ",cut " + f.a1 + "/" + f.b1 + ",t=" + f.t + "mm";

    TplateTexts out { common::formatNumber(volume, sep), common::formatNumber(weight, sep), std::move(description) };
    held.volume = volume;
    held.paint = paint;
    held.weight = weight;
    return out;
}

spec::HandOffResult handOffTplate(spec::SpecTable& table, const spec::Confirm& confirm, const TplateValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    using spec::Col::Description, spec::Col::Unit, spec::Col::Count, spec::Col::PerUnit, spec::Col::Kind;
    using spec::Col::HeightOrDesignation, spec::Col::Width, spec::Col::Length, spec::Col::Paint;
    // Weight per unit and paint come from the computed values and the description from the texts;
    // count is fixed at 1 pcs and the size columns are left empty.
    static constexpr RowCell layout[] = {
        { PerUnit, Slot::Weight },
        { Kind, Slot::Fixed, spec::RowKind::Custom2 },
        { Count, Slot::Fixed, "1" },
        { HeightOrDesignation, Slot::Fixed, "" },
        { Width, Slot::Fixed, "" },
        { Length, Slot::Fixed, "" },
        { Unit, Slot::Fixed, "pcs" },
        { Paint, Slot::Paint },
        { Description, Slot::Description },
    };
    return handOffRow(table, confirm, layout, texts, held.paint, sep);
}

} // namespace kovanor::calculators
