// The catalogue sources in data/catalogue: every family fits its block, and
// every kg/m and m2/m agrees with the section's geometry within the rounding
// of the tables it was taken from.
#include "catalogue/CatalogueSource.h"
#include "catalogue/Families.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace kovanor::catalogue;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSteel = 7850e-6; // kg per m per mm2 of section

// Collects every .csv directly under data/catalogue in the source tree. The paths are sorted
// because directory order is unspecified, and the layout test pairs file i with
// blockFirstRows()[i], so the numeric prefixes 01_ to 17_ must set the order.
std::vector<fs::path> sourceFiles()
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(KOVANOR_SOURCE_DIR) / "data" / "catalogue"))
        if (e.path().extension() == ".csv")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the whole file in binary mode so its line endings reach parseFamilySource as written. The
// parser test shows that it accepts "\r\n" as well as "\n".
std::vector<SourceRow> load(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return parseFamilySource(text.str());
}

// A NaN field is a value the formula does not compute. For paint, the check loop then requires the
// table cell to be empty instead of comparing it.
struct Geometry {
    double kg = NAN; // kg per metre (or per piece, or m3 per metre)
    double paint = NAN; // m2 per metre
};

using Formula = std::function<Geometry(const std::map<std::string, std::string>& dims)>;

// dims.at throws std::out_of_range when the file has no such column, so a formula naming a missing
// dimension fails the test instead of reading zero. The sources are read with '.' as the decimal
// separator.
double dim(const std::map<std::string, std::string>& dims, const char* name)
{
    return kovanor::common::readNumber(dims.at(name), '.');
}

// Hot-rolled I-sections with parallel flanges: four root fillets of radius r.
Geometry iSection(const std::map<std::string, std::string>& d)
{
    // The area is two flanges of b·tf, plus the web between them, (h−2tf)·tw, plus four root
    // fillets that each add r²(1−π/4). For the painted surface, each fillet swaps 2r of straight
    // edge for a quarter arc of πr/2. Example with h=200, b=100, tw=5, tf=8, r=10: 1600+920+85.8 =
    // 2605.8 mm2, which gives 20.46 kg/m and (790−17.2)/1000 = 0.773 m2/m.
    const double h = dim(d, "h_mm"), b = dim(d, "b_mm"), tw = dim(d, "tw_mm"), tf = dim(d, "tf_mm"), r = dim(d, "r_mm");
    return { (2 * b * tf + (h - 2 * tf) * tw + (4 - kPi) * r * r) * kSteel,
        (2 * h + 4 * b - 2 * tw - (8 - 2 * kPi) * r) / 1000 };
}

// Tapered flanges taken as parallel at their mean thickness, root fillets r1
// and toe roundings r2: only approximate.
Geometry taperedI(const std::map<std::string, std::string>& d)
{
    // Works like iSection, but the four toe roundings r2 at the flange tips remove r2²(1−π/4) of
    // area each. Each one also shortens the outline by (2−π/2)·r2, as a fillet does.
    const double h = dim(d, "h_mm"), b = dim(d, "b_mm"), tw = dim(d, "tw_mm"), tf = dim(d, "tf_mm"),
                 r1 = dim(d, "r1_mm"), r2 = dim(d, "r2_mm");
    return { (2 * b * tf + (h - 2 * tf) * tw + (4 - kPi) * (r1 * r1 - r2 * r2)) * kSteel,
        (2 * h + 4 * b - 2 * tw - (8 - 2 * kPi) * (r1 + r2)) / 1000 };
}

// A channel has two roots and two toes instead of four of each, so both corner terms are half
// those of taperedI.
Geometry taperedChannel(const std::map<std::string, std::string>& d)
{
    const double h = dim(d, "h_mm"), b = dim(d, "b_mm"), tw = dim(d, "tw_mm"), tf = dim(d, "tf_mm"),
                 r1 = dim(d, "r1_mm"), r2 = dim(d, "r2_mm");
    return { (2 * b * tf + (h - 2 * tf) * tw + (2 - kPi / 2) * (r1 * r1 - r2 * r2)) * kSteel,
        (2 * h + 4 * b - 2 * tw - (4 - kPi) * (r1 + r2)) / 1000 };
}

// Parallel-flange channel: two root fillets, so the corner terms are half those of iSection. The
// outline 2h+4b−2tw is the same as for an I-section.
Geometry channel(const std::map<std::string, std::string>& d)
{
    const double h = dim(d, "h_mm"), b = dim(d, "b_mm"), tw = dim(d, "tw_mm"), tf = dim(d, "tf_mm"), r = dim(d, "r_mm");
    return { (2 * b * tf + (h - 2 * tf) * tw + (2 - kPi / 2) * r * r) * kSteel,
        (2 * h + 4 * b - 2 * tw - (4 - kPi) * r) / 1000 };
}

// Two legs of thickness t overlap in a t×t corner, hence t(a+b−t). The root fillet r1 adds
// r1²(1−π/4) and the two toe roundings take away 2·r2²(1−π/4). The outline is 2(a+b) before its
// three roundings each change it by (π/2−2) times their radius.
Geometry angle(const std::map<std::string, std::string>& d)
{
    const double a = dim(d, "a_mm"), b = dim(d, "b_mm"), t = dim(d, "t_mm"), r1 = dim(d, "r1_mm"), r2 = dim(d, "r2_mm");
    return { (t * (a + b - t) + (1 - kPi / 4) * (r1 * r1 - 2 * r2 * r2)) * kSteel,
        (2 * (a + b) + (kPi / 2 - 2) * (r1 + 2 * r2)) / 1000 };
}

// Hot-finished hollow sections: outer corner radius 1.5 t, inner 1.0 t.
Geometry hollow(const std::map<std::string, std::string>& d)
{
    const double h = dim(d, "h_mm"), b = dim(d, "b_mm"), t = dim(d, "t_mm");
    // The wall is 2t(h+b−2t) with sharp corners. Each corner loses ro²(1−π/4) outside and gains
    // ri²(1−π/4) inside. Paint covers only the outside. For 100x50x4: ro=6 and ri=4, 1136−17.2 =
    // 1118.8 mm2, which gives 8.78 kg/m and 0.290 m2/m.
    const double ro = 1.5 * t, ri = t;
    return { (2 * t * (h + b - 2 * t) - (4 - kPi) * (ro * ro - ri * ri)) * kSteel,
        (2 * (h + b) - (8 - 2 * kPi) * ro) / 1000 };
}

// One family's check: its source file, the formula, the extra relative error allowed, and the
// reason, which is shown with every failure.
struct FamilyCheck {
    const char* file;
    Formula formula;
    double relative; // model error allowed besides the half unit of the last digit
    const char* why;
};

// Half a unit of the last decimal written: the table's own rounding.
double halfUnit(const std::string& text)
{
    // Counts the digits after '.', so "42.3" allows 0.05, "1.14" allows 0.005 and "6" allows 0.5.
    // Only '.' is recognised, which matches the '.' passed to readNumber in expectNear.
    const auto dot = text.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

void expectNear(const std::string& text, double computed, double relative, const std::string& what)
{
    const double table = kovanor::common::readNumber(text, '.');
    // For table "42.3" at relative 0.005 this is 0.05 + 0.2115, so any computed value from 42.04
    // to 42.56 passes. The 1e-12 keeps a difference of exactly half a unit from failing on
    // floating-point error when relative is 0.
    const double allowed = halfUnit(text) + relative * std::abs(table) + 1e-12;
    EXPECT_LE(std::abs(computed - table), allowed) << what << ": table " << text << ", geometry " << computed;
}

} // namespace

// Loads the 17 sources in file order and lays them out with layOutCatalogue. It checks that each
// family's first designation lands in column 0 of its block's first row. Then it spot-checks cells
// by row: row 50 lies inside the HEA block that starts at 44, and its columns 1 and 2 hold the kg
// and m2 text as written in the source.
TEST(CatalogueData, EveryFamilyFitsItsBlockFromItsFirstRow)
{
    const auto files = sourceFiles();
    // The count is asserted, not merely expected, because the loop below indexes blockFirstRows()
    // with the file's position.
    ASSERT_EQ(files.size(), 17u);
    std::vector<std::vector<SourceRow>> families;
    for (const auto& f : files)
        families.push_back(load(f));
    const CatalogueGrid grid = layOutCatalogue(families);
    const auto& first = blockFirstRows();
    for (size_t i = 0; i < families.size(); ++i)
        EXPECT_EQ(grid.cell(0, first[i]), families[i].front().designation) << files[i].filename();
    EXPECT_EQ(grid.cell(0, 0), "Ø6");
    EXPECT_EQ(grid.cell(0, 11), "M8");
    EXPECT_EQ(grid.cell(0, 50), "HEA 200");
    EXPECT_EQ(grid.cell(1, 50), "42.3");
    EXPECT_EQ(grid.cell(2, 50), "1.14");
    EXPECT_EQ(grid.cell(0, 852), "Бетон EN 206");
    // Concrete is the last block and starts at 852. Its rows are not padded, so the grid ends with
    // them.
    EXPECT_EQ(grid.rowCount(), 852 + static_cast<int>(families.back().size()));
    // Short blocks end in blank rows.
    EXPECT_EQ(grid.cell(0, 274), "L 200x150x18");
    EXPECT_EQ(grid.cell(0, 584), "RHS 500x300x17.5");
    EXPECT_EQ(grid.cell(0, 585), "");
    EXPECT_EQ(grid.cell(0, 825), "");
}

TEST(CatalogueData, ValuesAgreeWithTheGeometryOfTheirSections)
{
    // Turns a section area in mm2 into kg per metre.
    const auto steel = [](double area) { return area * kSteel; };
    const FamilyCheck checks[] = {
        { "01_rebar.csv",
            [&](auto& d) {
                const double x = dim(d, "d_mm");
                return Geometry { steel(kPi * x * x / 4), kPi * x / 1000 };
            },
            0.003, "published masses" },
        { "02_bolts.csv",
            [&](auto& d) {
                const double x = dim(d, "d_mm");
                // Only the shank is weighed, and with relative 0 the table must match within its
                // last digit. NaN paint means the file's paint column must be empty.
                return Geometry { steel(kPi * x * x / 4), NAN };
            },
            0, "nominal shank" },
        { "03_nuts.csv",
            [&](auto& d) {
                const double s = dim(d, "s_mm"), m = dim(d, "m_mm"), x = dim(d, "d_mm");
                // A hexagon of across-flats s has area √3/2·s²; the bore is subtracted and the
                // rest is multiplied by the height m to get mm3. Since kSteel is kg per mm3 times
                // 1000, the result is divided by 1000 to give kg per piece.
                return Geometry { (std::sqrt(3.0) / 2 * s * s - kPi * x * x / 4) * m * kSteel / 1000, NAN };
            },
            0.12, "approximate: a hexagonal prism with a plain bore ignores chamfers and the thread" },
        { "04_washers.csv",
            [&](auto& d) {
                const double d1 = dim(d, "d1_mm"), d2 = dim(d, "d2_mm"), h = dim(d, "h_mm");
                // The ring between diameters d1 and d2, times the thickness, in mm3. As with the
                // nuts, it becomes kg per piece.
                return Geometry { kPi / 4 * (d2 * d2 - d1 * d1) * h * kSteel / 1000, NAN };
            },
            0.005, "ring volume" },
        { "05_HEA.csv", iSection, 0.005, "tables give 3 significant digits" },
        { "06_HEB.csv", iSection, 0.005, "tables give 3 significant digits" },
        { "07_HEM.csv", iSection, 0.005, "tables give 3 significant digits" },
        { "08_IPE.csv", iSection, 0.005, "tables give 3 significant digits" },
        { "09_IPN.csv", taperedI, 0.035, "approximate: tapered flanges (14 %) taken as parallel" },
        { "10_UPN.csv", taperedChannel, 0.035, "approximate: tapered flanges (8 %) taken as parallel" },
        { "11_UPE.csv", channel, 0.005, "tables give 3 significant digits" },
        { "12_L.csv", angle, 0.005, "tables give 3 significant digits" },
        { "13_SHS.csv", hollow, 0.005, "tables give 3 significant digits" },
        { "14_RHS.csv", hollow, 0.005, "tables give 3 significant digits" },
        { "15_pipes.csv",
            [&](auto& d) {
                const double D = dim(d, "D_mm"), t = dim(d, "t_mm");
                // π(D−t)t equals π/4·(D²−(D−2t)²), the ring of outer diameter D. Paint covers only
                // the outer circumference πD.
                return Geometry { steel(kPi * (D - t) * t), kPi * D / 1000 };
            },
            0.005, "tables give 3 significant digits" },
        { "16_timber.csv",
            [](auto& d) {
                const double b = dim(d, "b_mm"), h = dim(d, "h_mm");
                // For timber the kg column holds m3 per metre, b·h/1e6. The paint column holds the
                // perimeter of the rectangle.
                return Geometry { b * h / 1e6, 2 * (b + h) / 1000 };
            },
            0, "exact: m3 and m2 per metre of a rectangle" },
    };
    int checked = 0;
    for (const auto& c : checks) {
        // Tags every failure inside this scope with the file name and the reason for its
        // tolerance.
        SCOPED_TRACE(std::string(c.file) + " (" + c.why + ")");
        for (const SourceRow& row : load(fs::path(KOVANOR_SOURCE_DIR) / "data" / "catalogue" / c.file)) {
            // Rows without values, such as titles, carry no numbers to check.
            if (!row.hasValues())
                continue;
            const Geometry g = c.formula(row.dimensions);
            expectNear(row.kgPerMetre, g.kg, c.relative, row.designation + " kg");
            if (!std::isnan(g.paint))
                expectNear(row.paintPerMetre, g.paint, c.relative, row.designation + " m2");
            else
                EXPECT_EQ(row.paintPerMetre, "") << row.designation;
            ++checked;
        }
    }
    // Makes sure the loop really compared rows, so that files holding only title rows cannot pass
    // with nothing checked.
    EXPECT_GT(checked, 700);
}

// Every concrete row is a bare designation with no kg or m2 values. Index 5 must hold the C25/30
// row.
TEST(CatalogueData, ConcreteRowsCarryTheClass)
{
    const auto rows = load(fs::path(KOVANOR_SOURCE_DIR) / "data" / "catalogue" / "17_concrete.csv");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[5].designation, "Бетон C25/30");
    for (const auto& r : rows)
        EXPECT_FALSE(r.hasValues()) << r.designation;
}

TEST(CatalogueSource, ParsesQuotedFieldsAndRejectsRaggedRows)
{
    // Covers a quoted field holding a comma, an empty field, and a doubled quote standing for one
    // quote.
    EXPECT_EQ(splitCsvLine(R"(a,"b,c",,"d""e")"), (std::vector<std::string> { "a", "b,c", "", "d\"e" }));
    // A CRLF header line, a title row with empty values, and one data row whose extra column lands
    // in dimensions under its header name.
    const auto rows = parseFamilySource("designation,kg_m,paint_m2_m,d_mm\r\nTitle,,,\nØ6,0.222,0.0188,6\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].hasValues());
    EXPECT_EQ(rows[1].dimensions.at("d_mm"), "6");
    // A row with two fields under three headers is refused.
    EXPECT_THROW(parseFamilySource("designation,kg_m,paint_m2_m\nx,1\n"), std::runtime_error);
    // Seventeen families of one default row each. The rebar family is then grown to 12 rows, one
    // more than its block holds before the next one starts at row 11.
    std::vector<std::vector<SourceRow>> tooLong(17, std::vector<SourceRow>(1));
    tooLong[0].resize(12); // the rebar block holds 11 rows
    EXPECT_THROW(layOutCatalogue(tooLong), std::runtime_error);
}
