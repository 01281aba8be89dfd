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

    const long double slant = std::sqrt((R - r) * (R - r) + h * h);
    const double area = finite((R + r) * common::kPi * slant);
    const double weight = rounded(area * static_cast<long double>(held.gamma) * t, 2);
    std::string description = (language == spec::Language::BG ? "Конус,R=" : "Cone,R=") + f.R + "/r=" + f.r +
                              "/h=" + f.h + "/t=" + f.t;
    const double paint = rounded(2 * static_cast<long double>(area), 2);  // both faces of the shell

    ConeTexts out{common::formatNumber(weight, sep), std::move(description)};
    held.area = area;
    held.weight = weight;
    held.paint = paint;
    return out;
}

spec::HandOffResult handOffCone(spec::SpecTable& table, const spec::Confirm& confirm, const ConeValues& held,
                                const OutputTexts& texts, common::DecimalSeparator sep)
{
    using spec::Col::Description, spec::Col::Unit, spec::Col::Count, spec::Col::PerUnit, spec::Col::Kind;
    using spec::Col::HeightOrDesignation, spec::Col::Width, spec::Col::Paint;
    static constexpr RowCell layout[] = {
        { PerUnit, Slot::Weight },
        { Kind, Slot::Fixed, spec::RowKind::Custom4 },
        { Count, Slot::Fixed, "1" },
        { HeightOrDesignation, Slot::Fixed, "" },
        { Width, Slot::Fixed, "" },
        { Unit, Slot::Fixed, "pcs" },
        { Paint, Slot::Paint },
        { Description, Slot::Description },
    };
    return handOffRow(table, confirm, layout, texts, held.paint, sep);
}

}  // namespace kovanor::calculators
