/*
 * Computes the cross-section area, weight per metre and outline perimeter of a section made of two
 * flanges and a web, each taken as a rectangle, then hands it over as a per-metre Custom3 row.
 * computeT2 stores the dimensions in `held` in metres as they are read, and stores the results
 * after the description is built. handOffT2 passes held.perimeter as the paint value.
 */
#include "calculators/T2.h"

#include "spec/RowKinds.h"

namespace kovanor::calculators {

T2Texts computeT2(const T2Fields& f, spec::Language language, common::DecimalSeparator sep, T2Values& held)
{
    held.b1 = readMetres(f.b1, sep);
    held.b2 = readMetres(f.b2, sep);
    held.t1 = readMetres(f.t1, sep);
    held.t2 = readMetres(f.t2, sep);
    held.hw = readMetres(f.hw, sep);
    held.tw = readMetres(f.tw, sep);
    held.gamma = common::readNumber(f.gamma, sep);
    const long double b1 = held.b1, b2 = held.b2, t1 = held.t1, t2 = held.t2, hw = held.hw, tw = held.tw;

    // The area is the sum of three rectangles: two 0.2 x 0.01 flanges and a 0.3 x 0.008 web give
    // 0.002 + 0.002 + 0.0024 = 0.0064 m2.
    const double area = finite(b1 * t1 + b2 * t2 + tw * hw);
    // An area in m2 times kg/m3 gives kg per metre: 0.0064 * 7850 = 50.24.
    const double weight = rounded(static_cast<long double>(area) * held.gamma, 2);
    std::string description = (language == spec::Language::BG ? "2T сечение " : "2T section ") + f.b1 + "/" + f.t1 + ","
        + f.b2 + "/" + f.t2 + "," + f.hw + "/" + f.tw;
    // This is the sum of each rectangle's own full perimeter, and it is handed off as the paint
    // per metre.
    const double perimeter = finite((2 * b1 + 2 * t1) + (2 * b2 + 2 * t2) + (2 * hw + 2 * tw));

    T2Texts out { common::formatNumber(weight, sep), std::move(description) };
    held.area = area;
    held.weight = weight;
    held.perimeter = perimeter;
    return out;
}

spec::HandOffResult handOffT2(spec::SpecTable& table, const spec::Confirm& confirm, const T2Values& held,
    const OutputTexts& texts, common::DecimalSeparator sep)
{
    using spec::Col::Description, spec::Col::Unit, spec::Col::Count, spec::Col::PerUnit, spec::Col::Kind;
    using spec::Col::HeightOrDesignation, spec::Col::Width, spec::Col::Length, spec::Col::Paint;
    // Unit mm and length 1000, as in kPerMetreCustom1Row, but the Kind is Custom3.
    static constexpr RowCell layout[] = {
        { Description, Slot::Description },
        { Unit, Slot::Fixed, "mm" },
        { Count, Slot::Fixed, "1" },
        { PerUnit, Slot::Weight },
        { Kind, Slot::Fixed, spec::RowKind::Custom3 },
        { HeightOrDesignation, Slot::Fixed, "" },
        { Width, Slot::Fixed, "" },
        { Length, Slot::Fixed, "1000" },
        { Paint, Slot::Paint },
    };
    return handOffRow(table, confirm, layout, texts, held.perimeter, sep);
}

} // namespace kovanor::calculators
