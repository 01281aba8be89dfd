/*
 * Computes the volume, weight and two-face area of a round plate, with or without a central hole,
 * then hands it over as one Custom piece counted in pcs. computeCyl2 stores the diameters and
 * thickness in `held` as they are read. For a circle plate it then sets the hole to zero. The
 * results are stored only after every text is built, and handOffCyl2 uses held.surface as the
 * paint value.
 */
#include "calculators/Cyl2.h"

#include "common/Units.h"
#include "spec/RowKinds.h"

namespace kovanor::calculators {

Cyl2Texts computeCyl2(const Cyl2Fields& f, spec::Language language, common::DecimalSeparator sep, Cyl2Values& held)
{
    held.d = readMetres(f.hole, sep);
    held.D = readMetres(f.outer, sep);
    held.h = readMetres(f.thickness, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    // The hole text is still read, and a bad hole text still throws, before the value is
    // discarded.
    if (f.circlePlate)
        held.d = 0;
    const long double d = held.d, D = held.D, h = held.h;

    // This is the ring area divided by pi, worked from the radii: D 0.4 and d 0.3 give 0.04 -
    // 0.0225 = 0.0175.
    const long double ring = (D / 2) * (D / 2) - (d / 2) * (d / 2); // m2 / pi
    // For example, 0.0175 * pi * 0.01 is about 0.00054978 m3, kept to 8 places.
    const double volume = rounded(ring * common::kPi * h, 8);
    const double surface = rounded(ring * common::kPi * 2, 4); // the two flat faces only
    // The weight is taken from the volume already rounded, not the exact one: 0.00054978 * 7850 is
    // about 4.316 kg.
    const double weight = rounded(static_cast<long double>(volume) * held.gamma, 3);

    const bool bg = language == spec::Language::BG;
    std::string description;
    // The choice goes by the stored value, so a hole typed as 0 also gets the circle plate
    // description.
    if (held.d == 0)
        description = (bg ? "Кръгла плоча D=" : "Circle plate D=") + f.outer + "mm/t=" + f.thickness + "mm";
    else
        description = (bg ? "Фланец D=" : "Flanec D=") + f.outer + (bg ? "mm/отвор=" : "mm/open=") + f.hole
            + "mm/t=" + f.thickness + "mm";

    Cyl2Texts out { common::formatNumber(volume, sep), common::formatNumber(weight, sep), std::move(description) };
    held.volume = volume;
    held.surface = surface;
    held.weight = weight;
    return out;
}

spec::HandOffResult handOffCyl2(spec::SpecTable& table, const spec::Confirm& confirm, const Cyl2Values& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    using spec::Col::Description, spec::Col::Unit, spec::Col::Count, spec::Col::PerUnit, spec::Col::Kind;
    using spec::Col::HeightOrDesignation, spec::Col::Width, spec::Col::Length, spec::Col::Paint;
    // Unlike the per-metre layouts, the unit is pcs and the length is cleared, so the piece is
    // counted rather than measured.
    static constexpr RowCell layout[] = {
        { Description, Slot::Description },
        { Unit, Slot::Fixed, "pcs" },
        { Count, Slot::Fixed, "1" },
        { PerUnit, Slot::Weight },
        { Kind, Slot::Fixed, spec::RowKind::Custom },
        { HeightOrDesignation, Slot::Fixed, "" },
        { Width, Slot::Fixed, "" },
        { Length, Slot::Fixed, "" },
        { Paint, Slot::Paint },
    };
    return handOffRow(table, confirm, layout, texts, held.surface, sep);
}

} // namespace kovanor::calculators
