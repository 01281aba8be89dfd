/*
 * Holds the help texts. toolHelp returns the text for the whole tool. commandHelp finds a
 * command's text by exact, case-sensitive name in a constant table. The cut list's help is not in
 * the table: commandHelp gets it by calling cutlistHelp. Any other unknown name gives an empty
 * string, which callers read as "no such command". Every text is a raw string literal, so its line
 * breaks and indentation are printed exactly as written.
 */
#include "cli/Commands.h"

#include <string_view>

namespace kovanor::cli {

// The command list and the exit statuses described here have to be kept in step with the commands
// in Commands.h and with main's status mapping; nothing checks this.
std::string toolHelp()
{
    return R"(Usage: kovanor-cli COMMAND [ARGUMENTS] [OPTIONS]

Works on specification workbooks (.xls) with the same computations as the
Kovanor window.

Commands:
  calc SPEC.xls      compute every row and the totals, as "Изчисли" does
  add SPEC.xls ITEM  compute one item and add it as the table's last row
  export SPEC.xls    write the table with the system columns hidden (.xls,
                     .xlsx or .csv)
  report SPEC.xls    the printable report of the table as a PDF file
  dump SPEC.xls      print every cell, row by row
  summary SPEC.xls   weight and paint totals, by material, kind and element
  cutlist SPEC.xls   the stock bars to order for the sections and how to cut them

Common options:
  --lang bg|en               header language of descriptions and new tables (bg)
  --decimal-separator . | ,  the separator of number texts (the locale's)
  -h, --help                 help of the tool, or of a command after its name

Exit status: 0 success, 1 data or file error, 2 usage error.
Run 'kovanor-cli COMMAND --help' for the arguments of a command.
)";
}

namespace {

// Each command's help, but the cut list's, which has its own function.
struct CommandHelp {
    // A view of a string literal; the literals have static storage, so the views never dangle.
    std::string_view command;
    // The whole usage text, ending in a line break so it can be written to the stream as it is.
    std::string_view text;
};

// A constexpr array, searched in order. The first entry whose command matches wins, so a duplicate
// name would never be reached. There is no "cutlist" entry, and adding one would change nothing,
// because commandHelp checks for cutlist before it scans the array.
constexpr CommandHelp kCommandHelp[] = {
    { "calc",
        R"(Usage: kovanor-cli calc SPEC.xls [-o OUT.xls] [--lang bg|en] [--decimal-separator SEP] [--timings]

Reads the workbook, computes every item row by its kind and writes the
totals into the last row, exactly as the button "Изчисли", then writes OUT
(SPEC itself when -o is not given) atomically.

A cell that should hold a number and does not stops the calculation: the
message names the row and column, the exit status is 1 and no file is
written.

  --timings   print the time spent reading, calculating and writing to stderr
)" },
    { "add",
        R"(Usage: kovanor-cli add SPEC.xls ITEM [KEY=VALUE ...] [-o OUT.xls] [--lang bg|en]
                       [--decimal-separator SEP] [--catalogue FILE] [--anchors FILE]

Computes one item and writes it into the last row of the table, as the
window's button does, then appends a blank row. The last row must be blank:
an occupied one is refused (exit status 1). When SPEC does not exist a new
table with the headers of --lang is started. Each key defaults to the text
the window starts with; lengths in mm, gama in kg/m3.

Items and keys:
  plate     the default plate 10 x 100 x 200 mm (button "Планка")
  box       b h t gama solid=0|1            box section or solid bar, per metre
  t2        b1 t1 b2 t2 hw tw gama           welded I-section, per metre
  pipe      d t                              pipe, per metre
  cyl2      D d h gama circle=0|1            round plate or flange
  tplate    b h t a1 b1 gama                 rib with a cut corner
  cone      r R h t gama                     truncated cone shell
  pyramid   b1 b2 a1 a2 h t gama             truncated pyramid walls
  anchor    text=DESCRIPTION                 an anchor row (default: the first
                                             anchor of kovanor-anchors.xls)
  resin     d hole L f package pcs           injection resin for pcs anchors of
                                             one size; hole follows a listed d
                                             unless given
  section   family=ITEM designation=NAME x2=0|1
            a catalogue row with the family's defaults; ITEM is one of
            Арм. Болтове Гайки Шайби HEA HEB UPE IPN IPE SHS RHS Pipe L UPN
            HEM Дърво Бетон; the catalogue is kovanor-data.xls in the current
            folder unless --catalogue is given

Example:
  kovanor-cli add kmd.xls box b=120 h=240 t=8
)" },
    { "export",
        R"(Usage: kovanor-cli export SPEC.xls -o OUT [--format xls|xlsx|csv] [--decimal-separator SEP]

Writes the table to OUT with the system columns (kind, height, width,
length) hidden, as "Export" does; an .xls OUT reads back like any
specification. The format follows OUT's extension (.xlsx, .csv; any other
is .xls) unless --format names it.

  .xlsx  the same cells, merges, fills, borders, widths and hidden columns
         as the .xls, for newer spreadsheet programs
  .csv   UTF-8 with a byte-order mark, every cell's text as the table holds
         it; fields separated by ',' or by ';' when the decimal separator
         is ','; quoted as RFC 4180 does
)" },
    { "report",
        R"(Usage: kovanor-cli report SPEC.xls -o OUT.pdf [--lang bg|en] [--title TEXT]
                          [--page a4|a4-portrait|a3] [--decimal-separator SEP]

Writes the printable report of the table as a PDF: on every page the file
name, the date and the title, the table without its system columns (its
header rows on every page, elements merged, marked cells red) and the page
number; at the end the totals row and the summary by material, kind and
element. A4 landscape unless --page says otherwise; --lang chooses the
language of the report's own texts. OUT is written atomically.
)" },
    { "dump",
        R"(Usage: kovanor-cli dump SPEC.xls [--format tsv|csv] [--decimal-separator SEP]

Prints every cell of the table, header rows and totals row included, one
table row per line. TSV writes a tab, a line break or a backslash inside a
cell as \t, \n, \r or \\; CSV quotes cells as RFC 4180 does.
)" },
    { "summary",
        R"(Usage: kovanor-cli summary SPEC.xls [--format text|csv] [--decimal-separator SEP]

Prints the weight (kg, column 7) and paint surface (m2, column 16) of the
item rows, in total and grouped by material (column 10), by kind (column 11)
and by element (column 0, the mark of a numbered element). It sums what the
cells hold: run calc first for values up to date. Cells without a number
count 0, as in the totals.
)" },
};

} // namespace

// For example, "dump" returns the dump entry's text copied into a std::string, "cutlist" returns
// cutlistHelp(), and "Dump" or "foo" return an empty string, because the match is exact.
std::string commandHelp(const std::string& command)
{
    // The cut list's text lives in CutListCommand.cpp next to the options it describes, so the
    // command and its help change together.
    if (command == "cutlist")
        return cutlistHelp();
    for (const CommandHelp& h : kCommandHelp)
        if (h.command == command)
            return std::string(h.text);
    // An empty result is the only signal that the command is unknown; a real help text is never
    // empty.
    return {};
}

} // namespace kovanor::cli
