"""Checks the .xlsx and CSV exports with independent readers.

Run by /usr/bin/python3 (Debian's xlrd and openpyxl):
  check_outputs.py DIR OUTPUT_SAMPLE KOVANOR_CLI

For each decimal separator, output_sample writes sample.xls and sample.xlsx
of one table. Then:
  - openpyxl reads the .xlsx and xlrd the .xls: every cell (a text as text,
    a number as number, the cells under a merge too), every merged range,
    hidden columns, widths, fills, bold header rows and borders are equal;
  - `kovanor-cli export sample.xls -o sample.csv` parsed by Python's csv
    module equals `kovanor-cli dump --format csv`, with a byte-order mark,
    CR LF line ends and ';' between fields where the decimal separator is ',';
  - LibreOffice converts the .xls and the .xlsx to CSV alike.
"""
import csv
import io
import os
import shutil
import subprocess
import sys

import openpyxl
import xlrd
from openpyxl.utils import get_column_letter


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def xls_cells(sheet):
    out = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                out[(r, c)] = ("t", cell.value)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                out[(r, c)] = ("n", float(cell.value))
    return out


def xlsx_cells(path):
    # Read-only mode reads every cell as stored, those under a merge too.
    book = openpyxl.load_workbook(path, read_only=True)
    out = {}
    for r, row in enumerate(book.active.iter_rows(values_only=True)):
        for c, v in enumerate(row):
            if isinstance(v, str):
                out[(r, c)] = ("t", v)
            elif isinstance(v, (int, float)) and not isinstance(v, bool):
                out[(r, c)] = ("n", float(v))
            elif v is not None:
                fail("unexpected cell value %r at %s" % (v, (r, c)))
    book.close()
    return out


def xls_fill(book, sheet, r, c):
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    if xf.background.fill_pattern != 1:
        return None
    rgb = book.colour_map.get(xf.background.pattern_colour_index)
    return "%02X%02X%02X" % rgb if rgb else None


def compare_workbooks(d):
    book = xlrd.open_workbook(os.path.join(d, "sample.xls"), formatting_info=True)
    sheet = book.sheet_by_index(0)
    xpath = os.path.join(d, "sample.xlsx")
    ws = openpyxl.load_workbook(xpath).active

    if (ws.max_row, ws.max_column) != (sheet.nrows, sheet.ncols):
        fail("size %dx%d in .xlsx, %dx%d in .xls" % (ws.max_row, ws.max_column, sheet.nrows, sheet.ncols))
    a, b = xls_cells(sheet), xlsx_cells(xpath)
    if a != b:
        diff = sorted(set(a.items()) ^ set(b.items()))[:6]
        fail("cells differ: %s" % diff)
    if not any(v == ("t", "под сливането") for v in b.values()):
        fail("the text under a merge is lost")

    merges_xls = sorted((rlo, rhi - 1, clo, chi - 1) for rlo, rhi, clo, chi in sheet.merged_cells)
    merges_xlsx = sorted((m.min_row - 1, m.max_row - 1, m.min_col - 1, m.max_col - 1) for m in ws.merged_cells.ranges)
    if merges_xls != merges_xlsx:
        fail("merges differ: %s / %s" % (merges_xls, merges_xlsx))

    for c in range(sheet.ncols):
        info = sheet.colinfo_map.get(c)
        dim = ws.column_dimensions[get_column_letter(c + 1)]
        if bool(info and info.hidden) != bool(dim.hidden):
            fail("column %d hidden in one file only" % c)
        if info and abs(info.width / 256.0 - dim.width) > 1.0:
            fail("column %d: width %.2f in .xls, %.2f in .xlsx" % (c, info.width / 256.0, dim.width))

    # openpyxl gives the cells under a merge no style of their own: their
    # look is the merged cell's.
    covered = {(r, c) for r1, r2, c1, c2 in merges_xls for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)
               if (r, c) != (r1, c1)}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            if (r, c) in covered:
                continue
            cell = ws.cell(row=r + 1, column=c + 1)
            fill_xls = xls_fill(book, sheet, r, c)
            fill_xlsx = cell.fill.fgColor.rgb[-6:] if cell.fill.patternType == "solid" else None
            if fill_xls != fill_xlsx:
                fail("fill of (%d, %d): %s / %s" % (r, c, fill_xls, fill_xlsx))
            bold_xls = book.font_list[book.xf_list[sheet.cell_xf_index(r, c)].font_index].weight >= 700
            if bold_xls != bool(cell.font.b):
                fail("bold of (%d, %d) differs" % (r, c))
            if cell.border.left.style != "thin" or cell.border.bottom.style != "thin":
                fail("cell (%d, %d) has no thin borders" % (r, c))
    return len(a), len(merges_xls)


def run(args):
    out = subprocess.run(args, capture_output=True)
    if out.returncode != 0:
        fail("%s: %s" % (" ".join(args), out.stderr.decode()))
    return out.stdout


def compare_csv(d, cli, sep):
    xls, target = os.path.join(d, "sample.xls"), os.path.join(d, "sample.csv")
    run([cli, "export", xls, "-o", target, "--decimal-separator", sep])
    raw = open(target, "rb").read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        fail("the CSV has no byte-order mark")
    if raw.count(b"\r\n") < 40:
        fail("the CSV lines do not end with CR LF")
    delimiter = ";" if sep == "," else ","
    exported = list(csv.reader(io.StringIO(raw[3:].decode("utf-8"), newline=""), delimiter=delimiter))
    dumped = list(csv.reader(io.StringIO(run([cli, "dump", xls, "--format", "csv", "--decimal-separator", sep]).decode("utf-8"), newline="")))
    if exported != dumped:
        fail("CSV (%s) differs from dump: %s" % (sep, [(a, b) for a, b in zip(exported, dumped) if a != b][:3]))
    return len(exported)


def compare_libreoffice(d):
    office = shutil.which("libreoffice") or shutil.which("soffice")
    if not office:
        print("libreoffice: not installed, skipped")
        return
    shutil.copy(os.path.join(d, "sample.xlsx"), os.path.join(d, "sample-x.xlsx"))
    out = os.path.join(d, "lo")
    subprocess.run([office, "--headless", "-env:UserInstallation=file://" + os.path.join(d, "lo-profile"),
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out,
                    os.path.join(d, "sample.xls"), os.path.join(d, "sample-x.xlsx")],
                   capture_output=True, timeout=600)
    a, b = os.path.join(out, "sample.csv"), os.path.join(out, "sample-x.csv")
    if not (os.path.exists(a) and os.path.exists(b)):
        fail("LibreOffice converted nothing: %s" % os.listdir(d))
    if open(a, encoding="utf-8").read() != open(b, encoding="utf-8").read():
        fail("LibreOffice reads the .xls and the .xlsx differently")
    if "Профил" not in open(b, encoding="utf-8").read():
        fail("LibreOffice's CSV of the .xlsx lacks the descriptions")
    print("libreoffice: .xls and .xlsx read alike")


def main():
    root, sample, cli = sys.argv[1:4]
    shutil.rmtree(root, ignore_errors=True)
    for name, sep in (("dot", "."), ("comma", ",")):
        d = os.path.join(root, name)
        os.makedirs(d)
        run([sample, d, sep])
        cells, merges = compare_workbooks(d)
        rows = compare_csv(d, cli, sep)
        print("separator %s: %d cells and %d merges alike in .xls and .xlsx; CSV of %d rows equals dump" % (sep, cells, merges, rows))
    compare_libreoffice(os.path.join(root, "dot"))
    print("OK")


if __name__ == "__main__":
    main()
