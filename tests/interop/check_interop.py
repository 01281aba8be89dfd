"""Checks our .xls files against independent readers and writers.

Run by /usr/bin/python3 (Debian's xlrd and xlwt). Subcommands:
  xlrd <dir>                 every spec-*.xls opened by xlrd (formatting_info)
                             holds what its .json says: texts, numbers,
                             blanks, merged ranges, hidden columns, fills
  xlwt <dir> <tool>          a workbook written by xlwt reads correctly with ours
  gsf <dir> <tool> <gsf>     libgsf reads our compound files, and we read
                             the compound files that libgsf writes
  libreoffice <dir> <tool>   LibreOffice converts our files to csv and to
                             .xls in one run each; the csv shows our texts
                             and numbers, and its own .xls files read back
                             (with ours and with xlrd) with our cells,
                             merged ranges, hidden columns and fills
"""
import csv
import glob
import json
import os
import subprocess
import sys
import tempfile

import xlrd


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def expected_files(d):
    files = sorted(glob.glob(os.path.join(d, "spec-*.json")))
    if not files:
        fail("no spec-*.json in " + d)
    return [(f[:-5] + ".xls", json.load(open(f, encoding="utf-8"))) for f in files]


def dump(tool, path):
    out = subprocess.run([tool, "dump", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail("our reader refuses %s: %s" % (path, out.stderr))
    return json.loads(out.stdout)


def merges_of(exp):
    return sorted(tuple(m) for m in exp["merges"])


def xlrd_merges(sheet):
    return sorted((rlo, rhi - 1, clo, chi - 1) for rlo, rhi, clo, chi in sheet.merged_cells)


def check_with_xlrd(path, exp, check_blanks=True, check_fills=True):
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    name = os.path.basename(path)
    if (sh.nrows, sh.ncols) != (exp["rows"], exp["cols"]):
        fail("%s: xlrd size %dx%d, expected %dx%d" % (name, sh.nrows, sh.ncols, exp["rows"], exp["cols"]))
    for r, c, kind, value in exp["cells"]:
        cell = sh.cell(r, c)
        if kind == "t" and (cell.ctype != xlrd.XL_CELL_TEXT or cell.value != value):
            fail("%s: (%d,%d) xlrd %r, expected text %r" % (name, r, c, cell.value, value))
        if kind == "n" and (cell.ctype != xlrd.XL_CELL_NUMBER or cell.value != value):
            fail("%s: (%d,%d) xlrd %r, expected number %r" % (name, r, c, cell.value, value))
        if kind == "b" and check_blanks and cell.ctype != xlrd.XL_CELL_BLANK:
            fail("%s: (%d,%d) xlrd type %d, expected a blank" % (name, r, c, cell.ctype))
        if kind == "b" and cell.ctype not in (xlrd.XL_CELL_BLANK, xlrd.XL_CELL_EMPTY):
            fail("%s: (%d,%d) xlrd %r, expected nothing" % (name, r, c, cell.value))
    if xlrd_merges(sh) != merges_of(exp):
        fail("%s: xlrd merges %s, expected %s" % (name, xlrd_merges(sh)[:5], merges_of(exp)[:5]))
    hidden = sorted(c for c, info in sh.colinfo_map.items() if info.hidden)
    if hidden != exp["hidden"]:
        fail("%s: xlrd hidden columns %s, expected %s" % (name, hidden, exp["hidden"]))
    if check_fills:
        filled = {(r, c): rgb for r, c, rgb in exp["fills"]}
        for r, c, kind, value in exp["cells"]:
            bg = book.xf_list[sh.cell_xf_index(r, c)].background
            got = None
            if bg.fill_pattern == 1:
                rgb = book.colour_map.get(bg.pattern_colour_index)
                got = (rgb[0] << 16 | rgb[1] << 8 | rgb[2]) if rgb else None
            if got != filled.get((r, c)):
                fail("%s: (%d,%d) fill %s, expected %s" % (name, r, c, got, filled.get((r, c))))
            if check_blanks and book.xf_list[sh.cell_xf_index(r, c)].border.left_line_style == 0:
                fail("%s: (%d,%d) has no border" % (name, r, c))
    print("xlrd reads %s: %d cells, %d merges, hidden %s, %d fills" % (
        name, len(exp["cells"]), len(exp["merges"]), exp["hidden"], len(exp["fills"])))


def same_content(got, exp, what, compare_blanks=True):
    gc = {(r, c): (k, v) for r, c, k, v in got["cells"] if compare_blanks or k != "b"}
    ec = {(r, c): (k, v) for r, c, k, v in exp["cells"] if compare_blanks or k != "b"}
    for key, val in ec.items():
        if gc.get(key) != val:
            fail("%s: cell %s is %r, expected %r" % (what, key, gc.get(key), val))
    extra = [k for k in gc if k not in ec]
    if extra:
        fail("%s: unexpected cells %s" % (what, extra[:5]))
    if sorted(map(tuple, got["merges"])) != merges_of(exp):
        fail("%s: merges differ" % what)


def cmd_xlrd(d):
    for path, exp in expected_files(d):
        check_with_xlrd(path, exp)


def cmd_xlwt(d, tool):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Лист")
    ws2 = wb.add_sheet("Second")
    ws2.write(0, 0, "not read")
    texts = ["Елем.", "Описание на елемента", "Плоча 10x200", "ü é ñ", "x" * 300]
    for r in range(200):
        ws.write(r, 0, texts[r % len(texts)] + str(r))
        ws.write(r, 1, r * 1.25)
        ws.write(r, 2, r)  # xlwt writes small integers as RK
    ws.write_merge(200, 202, 0, 2, "обединени")
    ws.write(203, 5, 1.5, xlwt.easyxf(num_format_str="0.00"))
    ws.write(204, 5, 0.25, xlwt.easyxf(num_format_str="0%"))
    ws.col(4).hidden = True
    path = os.path.join(d, "xlwt-peer.xls")
    wb.save(path)
    got = dump(tool, path)
    exp_cells = []
    for r in range(200):
        exp_cells += [[r, 0, "t", texts[r % len(texts)] + str(r)], [r, 1, "n", r * 1.25], [r, 2, "n", float(r)]]
    exp_cells += [[200, 0, "t", "обединени"]]
    got_cells = {(r, c): (k, v) for r, c, k, v in got["cells"] if k != "b"}
    for r, c, k, v in exp_cells:
        if got_cells.get((r, c)) != (k, v):
            fail("xlwt file: cell (%d,%d) reads %r, expected %r" % (r, c, got_cells.get((r, c)), (k, v)))
    if [200, 202, 0, 2] not in got["merges"]:
        fail("xlwt file: merge missing: %s" % got["merges"])
    if 4 not in got["hidden"]:
        fail("xlwt file: hidden column missing")
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    if (got["rows"], got["cols"]) != (sh.nrows, sh.ncols):
        fail("xlwt file: size %s vs xlrd %s" % ((got["rows"], got["cols"]), (sh.nrows, sh.ncols)))
    print("our reader reads the xlwt workbook: %d cells, merges %s" % (len(got["cells"]), got["merges"]))


def cmd_gsf(d, tool, gsf):
    for path, exp in expected_files(d):
        biff = path[:-4] + ".biff"
        r = subprocess.run([gsf, "read", path, biff], capture_output=True, text=True)
        if r.returncode != 0:
            fail("libgsf on %s: %s" % (path, r.stdout + r.stderr))
        print(os.path.basename(path) + ":", r.stdout.strip())
        out = path[:-4] + "-gsf.xls"
        r = subprocess.run([gsf, "write", biff, out], capture_output=True, text=True)
        if r.returncode != 0:
            fail("libgsf cannot write %s: %s" % (out, r.stderr))
        got = dump(tool, out)
        same_content(got, exp, os.path.basename(out))
        print("our reader reads libgsf's %s" % os.path.basename(out))


def libreoffice(args, outdir, profile):
    cmd = ["libreoffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore"] + args + [
        "--outdir", outdir]
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        fail("libreoffice: " + r.stdout + r.stderr)


def cmd_libreoffice(d, tool):
    files = expected_files(d)
    with tempfile.TemporaryDirectory() as tmp:
        profile = os.path.join(tmp, "profile")
        csvdir, xlsdir = os.path.join(tmp, "csv"), os.path.join(tmp, "xls")
        paths = [p for p, _ in files]
        libreoffice(["--convert-to", 'csv:Text - txt - csv (StarCalc):44,34,76'] + paths, csvdir, profile)
        libreoffice(["--convert-to", "xls"] + paths, xlsdir, profile)
        for path, exp in files:
            name = os.path.basename(path)[:-4]
            rows = list(csv.reader(open(os.path.join(csvdir, name + ".csv"), encoding="utf-8")))
            for r, c, kind, value in exp["cells"]:
                shown = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
                if kind == "t" and shown != value:
                    fail("%s.csv: (%d,%d) %r, expected %r" % (name, r, c, shown, value))
                if kind == "n" and (shown == "" or abs(float(shown) - value) > 1e-9 * max(1, abs(value))):
                    fail("%s.csv: (%d,%d) %r, expected %r" % (name, r, c, shown, value))
            lo = os.path.join(xlsdir, name + ".xls")
            got = dump(tool, lo)
            same_content(got, exp, "LibreOffice's " + name + ".xls", compare_blanks=False)
            if got["hidden"] != exp["hidden"]:
                fail("LibreOffice's %s.xls: hidden %s, expected %s" % (name, got["hidden"], exp["hidden"]))
            check_with_xlrd(lo, exp, check_blanks=False)
            print("LibreOffice shows %s as written and saves it back with the same cells" % name)


if __name__ == "__main__":
    cmd = sys.argv[1]
    {"xlrd": cmd_xlrd, "xlwt": cmd_xlwt, "gsf": cmd_gsf, "libreoffice": cmd_libreoffice}[cmd](*sys.argv[2:])
