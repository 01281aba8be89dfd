/*
 * Turns the item name of "add" and its KEY=VALUE words into one new row of the specification table
 * held in an ItemRun. items() is a table that is built once and links each name to its accepted
 * keys, its hand-off variant and an add function; findItem looks a name up in it. Each add
 * function reads its keys through ItemRun::text or ItemRun::flag, with the window's starting texts
 * as defaults. The calculator items run through computeAndHandOff, which computes first and then
 * writes the row. The anchor, resin and section items read their data workbooks first and write
 * through their own hand-off.
 */
#include "cli/Items.h"

#include "calculators/Anchor.h"
#include "calculators/Box.h"
#include "calculators/Cone.h"
#include "calculators/Cyl2.h"
#include "calculators/Lepilo.h"
#include "calculators/Pipe.h"
#include "calculators/Pyramid.h"
#include "calculators/T2.h"
#include "calculators/Tplate.h"
#include "catalogue/CatalogueImport.h"
#include "catalogue/Families.h"
#include "cli/CliErrors.h"
#include "cli/SpecIo.h"
#include "common/DataFiles.h"
#include "common/Errors.h"
#include "spec/RowWriters.h"

#include <algorithm>

namespace kovanor::cli {

using namespace calculators;
using spec::HandOffVariant;

// A missing key gives start. A key that is present is returned exactly as given, even when it is
// empty, so "b=" passes an empty text on to the calculator.
std::string ItemRun::text(const std::string& key, const std::string& start) const
{
    auto it = keys.find(key);
    return it == keys.end() ? start : it->second;
}

// Only the exact texts "1" and "0" are accepted; "true", "yes" or " 1" throw a UsageError naming
// the key. A missing key gives start.
bool ItemRun::flag(const std::string& key, bool start) const
{
    auto it = keys.find(key);
    if (it == keys.end())
        return start;
    if (it->second == "1")
        return true;
    if (it->second == "0")
        return false;
    throw UsageError("key '" + key + "': '" + it->second + "' is neither 0 nor 1");
}

namespace {

void addPlate(ItemRun& run)
{
    // The plate takes no keys; its dimensions are fixed by writePlate.
    spec::writePlate(run.table, run.confirm);
}

// What "Изчисли" and then "Добави в таблицата" do in a calculator window:
// compute from the fields, then hand the row off with the description and
// weight texts the computation shows.
template <typename Fields, typename Values, typename Texts>
void computeAndHandOff(ItemRun& run, const Fields& fields,
    Texts (*compute)(const Fields&, spec::Language, common::DecimalSeparator, Values&),
    spec::HandOffResult (*handOff)(
        spec::SpecTable&, const spec::Confirm&, const Values&, const OutputTexts&, common::DecimalSeparator))
{
    // compute fills held with the computed values and returns the texts the window would show.
    // handOff then writes a row from both, so the row's description and weight texts match what
    // compute shows.
    Values held;
    const Texts out = compute(fields, run.language, run.sep, held);
    handOff(run.table, run.confirm, held, { out.description, out.weight }, run.sep);
}

void addBox(ItemRun& run)
{
    // f is default-constructed first so that its members give each key's default. The braced list
    // that follows has to keep the member order of BoxFields, because the elements are assigned by
    // position.
    BoxFields f;
    f = { run.text("b", f.b), run.text("h", f.h), run.text("t", f.t), run.text("gama", f.gamma),
        run.flag("solid", f.solid) };
    computeAndHandOff(run, f, computeBox, handOffBox);
}

void addT2(ItemRun& run)
{
    // The braced list follows the member order of T2Fields (b1 t1 b2 t2 hw tw gama), which is not
    // the order of this item's key list in items().
    T2Fields f;
    f = { run.text("b1", f.b1), run.text("t1", f.t1), run.text("b2", f.b2), run.text("t2", f.t2), run.text("hw", f.hw),
        run.text("tw", f.tw), run.text("gama", f.gamma) };
    computeAndHandOff(run, f, computeT2, handOffT2);
}

void addPipe(ItemRun& run)
{
    PipeFields f;
    f = { run.text("d", f.d), run.text("t", f.t) };
    computeAndHandOff(run, f, computePipe, handOffPipe);
}

void addCyl2(ItemRun& run)
{
    Cyl2Fields f;
    // Key d sets the hole, D the outer diameter, h the thickness and circle the circlePlate flag.
    f = { run.text("d", f.hole), run.text("D", f.outer), run.text("h", f.thickness), run.text("gama", f.gamma),
        run.flag("circle", f.circlePlate) };
    computeAndHandOff(run, f, computeCyl2, handOffCyl2);
}

void addTplate(ItemRun& run)
{
    TplateFields f;
    f = { run.text("b", f.b), run.text("h", f.h), run.text("t", f.t), run.text("a1", f.a1), run.text("b1", f.b1),
        run.text("gama", f.gamma) };
    computeAndHandOff(run, f, computeTplate, handOffTplate);
}

void addCone(ItemRun& run)
{
    ConeFields f;
    f = { run.text("r", f.r), run.text("R", f.R), run.text("h", f.h), run.text("t", f.t), run.text("gama", f.gamma) };
    computeAndHandOff(run, f, computeCone, handOffCone);
}

void addPyramid(ItemRun& run)
{
    PyramidFields f;
    f = { run.text("b1", f.b1), run.text("b2", f.b2), run.text("a1", f.a1), run.text("a2", f.a2), run.text("h", f.h),
        run.text("t", f.t), run.text("gama", f.gamma) };
    computeAndHandOff(run, f, computePyramid, handOffPyramid);
}

// Without text=, the anchor the window has selected at start: the first
// row of the anchors workbook.
void addAnchor(ItemRun& run)
{
    // When text= is given, the anchors workbook is never opened. Otherwise the file is anchorsPath
    // when set, and else the data file found by name.
    std::string description;
    if (auto it = run.keys.find("text"); it != run.keys.end()) {
        description = it->second;
    } else {
        const std::string path = run.anchorsPath.value_or(common::findDataFile(kAnchorsWorkbook));
        TextGrid list = makeAnchorList();
        loadAnchorWorkbook(list, path, run.sep);
        description = selectedAnchor(list);
    }
    handOffAnchor(run.table, run.confirm, description);
}

// The resin window's steps 1 to 3 for one anchor size, then step 4.
void addResin(ItemRun& run)
{
    // Example: with no keys, d is the start item of the diameter list, and hole is that diameter's
    // hole when resinHoleForDiameter gives one, else the starting hole. With d=X not in the list,
    // hole stays the starting hole. An explicit hole= overrides either.
    const ResinStartTexts start = resinStartTexts(run.sep);
    const auto& diameters = resinDiameterItems();
    const std::string d = run.text("d", diameters[kResinStartDiameterIndex]);
    // Choosing a listed diameter sets the hole; a hole given here wins.
    const auto listed = std::find(diameters.begin(), diameters.end(), d);
    std::string hole = start.hole;
    if (listed != diameters.end())
        hole = resinHoleForDiameter(static_cast<int>(listed - diameters.begin())).value_or(hole);
    hole = run.text("hole", hole);
    const std::string package = run.text("package", resinPackageItems()[kResinStartPackageIndex]);

    TextGrid perAnchor = makePerAnchorTable();
    TextGrid mix = makeMixTable();
    resinPerAnchor(
        { hole, d, run.text("L", start.length), run.text("f", start.fill), package }, perAnchor, mix, run.sep);
    // The pieces count is written to the mix row that was current before addToMix; pcs defaults to
    // "1".
    const int row = mix.currentRow();
    addToMix(perAnchor, mix);
    mix.setCell(MixCol::Pieces, row, run.text("pcs", "1"));
    // The totals over the mix give the row's description and its package count for the hand-off.
    const ResinTotals totals = totalResin(mix, package, run.language, run.sep);
    handOffResin(run.table, run.confirm, totals.description, totals.packages);
}

// An exact match on the family's item name; returns nullptr when no family has that name.
const catalogue::Family* findFamily(const std::string& item)
{
    for (const catalogue::Family& f : catalogue::families())
        if (f.item == item)
            return &f;
    return nullptr;
}

// The rows of the family's block: from its first row to the row before the
// next block; the last block runs to the end of the sheet.
int blockEnd(int firstRow, int sheetRows)
{
    // Example: block first rows {0, 40, 90} in a 120-row sheet give block 40 the end 90 and block
    // 90 the end 120. The rows need not be sorted, because the smallest later one wins.
    int end = sheetRows;
    for (int r : catalogue::blockFirstRows())
        if (r > firstRow)
            end = std::min(end, r);
    return end;
}

void addSection(ItemRun& run)
{
    // The catalogue is --catalogue when given, and otherwise the data file found by name.
    const std::string path = run.cataloguePath.value_or(common::findDataFile(catalogue::kCatalogueFileName));
    const catalogue::Family* family = nullptr;
    if (auto it = run.keys.find("family"); it != run.keys.end()) {
        family = findFamily(it->second);
        // An unknown family is refused, and the message lists every known family name.
        if (!family) {
            std::string names;
            for (const catalogue::Family& f : catalogue::families())
                names += " " + std::string(f.item);
            throw UsageError("key 'family': '" + it->second + "' is none of" + names);
        }
    }
    // x2 is read before the catalogue, so a bad value fails without reading the file.
    const bool doubled = run.flag("x2", false);
    // The catalogue exactly as the window imports it.
    const catalogue::CatalogueGrid grid = catalogue::readCatalogue(path, run.sep);
    const int sheetRows = grid.rowCount();

    // The jump puts the catalogue's current cell on the family's first row;
    // at start it is on row 0.
    const int first = family ? family->firstRow : 0;
    const int end = family ? blockEnd(first, sheetRows) : sheetRows;
    int row = first;
    // The first row of the block whose column 0 text equals the designation exactly is used. When
    // none matches, a DataError names the designation and the family, if there is one.
    if (auto it = run.keys.find("designation"); it != run.keys.end()) {
        row = -1;
        for (int r = first; r < end && row < 0; ++r)
            if (grid.cell(0, r) == it->second)
                row = r;
        if (row < 0)
            throw DataError(path + ": no designation '" + it->second + "'"
                + (family ? " in the rows of family " + std::string(family->item) : std::string())
                + " (key 'designation')");
    } else if (row >= sheetRows) {
        throw DataError(path + ": the catalogue has no row " + std::to_string(row));
    }
    auto cell = [&](int col) { return grid.cell(col, row); };
    // Columns 0 to 2 of the chosen row become the catalogue row; they are passed on as the text
    // the cells hold.
    const spec::CatalogueRow item { cell(0), cell(1), cell(2) };

    const catalogue::SectionDefaults atStart;
    // A family supplies its own kind, unit, note and material; without one, the defaults of
    // catalogue::SectionDefaults are used.
    const spec::SectionDefaults defaults = family
        ? spec::SectionDefaults { std::string(family->kind), std::string(family->unit), std::string(family->note),
              std::string(family->material) }
        : spec::SectionDefaults { std::string(atStart.kind), std::string(atStart.unit), std::string(atStart.note),
              std::string(atStart.material) };
    try {
        spec::writeCatalogueRow(run.table, item, defaults, doubled, run.sep, run.confirm);
    } catch (const common::ConversionError& e) {
        // The failing text tells which column was bad: column 1 when it equals kgPerMetre, and
        // otherwise column 2. When both cells hold the same text, column 1 is reported.
        const int col = e.text() == item.kgPerMetre ? 1 : 2;
        throw DataError(path + ": catalogue row " + std::to_string(row) + ", column " + std::to_string(col) + " (cell "
            + cellAddress(col, row) + "): " + e.what() + " (key 'x2' doubles it)");
    }
}

} // namespace

// A function-local static, built on first use and shared by every later call; findItem searches it
// in order.
const std::vector<Item>& items()
{
    // Keys in the order the window converts its fields.
    static const std::vector<Item> list {
        { "plate", {}, HandOffVariant::DirectRow, addPlate },
        { "box", { "b", "h", "t", "gama", "solid" }, HandOffVariant::Calculator, addBox },
        { "t2", { "b1", "b2", "t1", "t2", "hw", "tw", "gama" }, HandOffVariant::Calculator, addT2 },
        { "pipe", { "d", "t" }, HandOffVariant::Calculator, addPipe },
        { "cyl2", { "d", "D", "h", "gama", "circle" }, HandOffVariant::Calculator, addCyl2 },
        { "tplate", { "b", "h", "t", "a1", "b1", "gama" }, HandOffVariant::Calculator, addTplate },
        { "cone", { "r", "R", "h", "t", "gama" }, HandOffVariant::Calculator, addCone },
        { "pyramid", { "b1", "b2", "a1", "a2", "h", "t", "gama" }, HandOffVariant::Calculator, addPyramid },
        { "anchor", { "text" }, HandOffVariant::Calculator, addAnchor },
        { "resin", { "hole", "d", "L", "f", "package", "pcs" }, HandOffVariant::Resin, addResin },
        { "section", { "family", "designation", "x2" }, HandOffVariant::DirectRow, addSection },
    };
    return list;
}

// A linear, exact and case-sensitive search; returns nullptr for an unknown item name.
const Item* findItem(std::string_view name)
{
    for (const Item& item : items())
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace kovanor::cli
