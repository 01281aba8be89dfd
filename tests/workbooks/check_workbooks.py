"""Reads the generated catalogue and anchors workbooks with xlrd, an
independent .xls reader, and compares every cell with the sources.

usage: check_workbooks.py <data folder> <folder of the workbooks>
"""
import csv
import glob
import os
import sys

import xlrd

FIRST_ROWS = [0, 11, 22, 33, 44, 69, 94, 119, 138, 160, 177, 192, 275, 423, 587, 826, 852]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main(data_dir, book_dir):
    book = xlrd.open_workbook(os.path.join(book_dir, "kovanor-data.xls"), formatting_info=True)
    sheet = book.sheet_by_index(0)
    files = sorted(glob.glob(os.path.join(data_dir, "catalogue", "*.csv")))
    if len(files) != len(FIRST_ROWS):
        fail("%d family sources" % len(files))
    expected = {}
    for first, path in zip(FIRST_ROWS, files):
        with open(path, encoding="utf-8") as f:
            for i, row in enumerate(csv.DictReader(f)):
                expected[first + i] = (row["designation"], row["kg_m"], row["paint_m2_m"])
    if sheet.nrows != max(expected) + 1:
        fail("sheet has %d rows, sources end at %d" % (sheet.nrows, max(expected) + 1))
    for r in range(sheet.nrows):
        want = expected.get(r, ("", "", ""))
        for c in range(3):
            cell = sheet.cell(r, c) if c < sheet.ncols else None
            value = cell.value if cell is not None else ""
            text = want[c]
            if text == "":
                ok = value == ""
            else:
                try:
                    number = float(text)
                except ValueError:
                    number = None
                if number is None:
                    ok = cell.ctype == xlrd.XL_CELL_TEXT and value == text
                else:
                    ok = cell.ctype == xlrd.XL_CELL_NUMBER and value == number
            if not ok:
                fail("row %d column %d: %r, source %r" % (r, c, value, text))
    width = sheet.colinfo_map[0].width if 0 in sheet.colinfo_map else None
    if not width or width < 256 * 10:
        fail("column A width %r" % width)

    anchors = xlrd.open_workbook(os.path.join(book_dir, "kovanor-anchors.xls")).sheet_by_index(0)
    with open(os.path.join(data_dir, "anchors.txt"), encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f if line.strip()]
    got = [anchors.cell_value(r, 0) for r in range(anchors.nrows)]
    if got != lines:
        fail("anchors differ: %d rows, %d lines" % (len(got), len(lines)))
    print("ok: %d catalogue rows, %d anchors" % (sheet.nrows, len(got)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
