#!/usr/bin/python3
"""Runs one fixed list of kovanor-cli commands with the Linux build and with
the Windows build (under Wine), each in a folder with Cyrillic names, and
compares what they write cell for cell (xlrd) and what they print.

The only difference allowed is in timber ("Wood") rows at angles near 90
degrees: the length is the length in plan divided by the cosine of the
angle, and near 90 degrees the cosine is so small that the last bits of
glibc's and MinGW-w64's cosl give lengths that differ in their last digits
(and the weights computed from them). Every difference is listed; the test
fails on any other.

usage: compare_cli.py LINUX_CLI LINUX_WORKBOOKS WINDOWS_CLI WINDOWS_WORKBOOKS WINE WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

import xlrd
import xlwt

FOLDER = "Проект"  # a Bulgarian user's folders have Cyrillic names
SPEC = FOLDER + "/Спецификация.xls"
WORKBOOKS = ("kovanor-data.xls", "kovanor-anchors.xls")

# Angles of the timber rows: ordinary ones, then closer and closer to 90.
WOOD_ANGLES = ["0", "30", "45", "60", "75.5", "89", "89.9", "89.99", "89.999", "89.9999", "89.99999", "89.999999", "90"]

# Item rows of the table that "calc" computes: (kind, texts by column).
# Columns: 2 description, 3 unit, 4 count, 5 per unit, 10 material,
# 11 kind, 12 height / designation, 13 width, 14 length, 15 paint.
CALC_ROWS = [
    {11: "Profile", 12: "HEA 200", 3: "mm", 4: "3", 5: "42.3", 14: "6150", 15: "1.14"},
    {11: "Plate", 12: "12", 13: "250", 14: "380", 4: "4"},
    {11: "Plate", 12: "0.5", 13: "1234.5", 14: "777.7", 4: "13"},
    {11: "Pieces", 12: "Гайка M20", 4: "24", 5: "0.0619"},
    {11: "Bolts", 12: "M20", 4: "8", 5: "2.47", 14: "85"},
    {11: "Custom", 4: "5", 5: "12.3456", 15: "0.3333"},
    {11: "Custom1", 4: "2", 5: "37.68", 14: "3333", 15: "0.7854"},
    {11: "Custom3", 4: "7", 5: "1.1", 14: "999.9", 15: "0.1"},
    {11: "Concrete", 12: "C25/30", 3: "m3", 4: "3", 14: "2.123456"},
    {11: "Anchors", 2: "HIT-V M16", 4: "12"},
    {11: "Other", 2: "Друго", 4: "1", 5: "5"},
] + [
    {11: "Wood", 12: "Греда 10/12", 3: "m3", 4: "6", 5: "0.012", 13: angle, 14: "3000", 15: "0.44"}
    for angle in WOOD_ANGLES
]

# (item, keys) added one after the other to a new table by "add".
ADD_ITEMS = [
    ("plate", []),
    ("box", ["b=120", "h=240", "t=8"]),
    ("box", ["b=40", "h=40", "t=3", "solid=1", "gama=7850"]),
    ("t2", ["b1=200", "t1=12", "b2=180", "t2=10", "hw=400", "tw=8"]),
    ("pipe", ["d=168.3", "t=7.1"]),
    ("cyl2", ["D=300", "d=120", "h=20", "circle=0"]),
    ("tplate", ["b=150", "h=200", "t=10", "a1=30", "b1=25"]),
    ("cone", ["r=100", "R=350", "h=500", "t=6"]),
    ("pyramid", ["b1=100", "b2=300", "a1=150", "a2=400", "h=700", "t=5"]),
    ("anchor", []),
    ("resin", ["d=16", "L=125", "f=1.2", "package=330", "pcs=24"]),
    ("section", ["family=HEB", "designation=HEB 300"]),
    ("section", ["family=Pipe", "designation=Ø114.3x3.6", "x2=1"]),
    ("section", ["family=Дърво", "designation=Дърво 25x150"]),
    ("section", ["family=Бетон", "designation=Бетон C12/15"]),
]


def commands(sep):
    """The fixed run for one decimal separator, as (arguments, should it
    succeed); every path lies in the Cyrillic folder."""
    s = ["--decimal-separator", sep]
    tag = "точка" if sep == "." else "запетая"
    spec = f"{FOLDER}/Спецификация-{tag}.xls"
    run = [["calc", f"{FOLDER}/вход-{tag}.xls", "-o", f"{FOLDER}/изчислена-{tag}.xls"] + s]
    run += [["add", spec, item] + [number_text(k, sep) for k in keys] + s for item, keys in ADD_ITEMS]
    run += [["add", spec, "box", "b=120", "h=240", "t=8", "--lang", "en"] + s]
    run += [["calc", spec] + s]
    run += [["calc", spec, "--lang", "en", "-o", f"{FOLDER}/английски-{tag}.xls"] + s]
    run += [["export", spec, "-o", f"{FOLDER}/износ-{tag}.xls"] + s]
    run += [["dump", spec] + s]
    run += [["summary", spec] + s]
    # These fail, with a message that names the file or the key.
    failing = [["dump", f"{FOLDER}/Няма такъв файл.xls"] + s]
    failing += [["add", spec, "pipe", "d=168" + (",3" if sep == "." else ".3")] + s]
    return [(args, True) for args in run] + [(args, False) for args in failing]


# Without --decimal-separator, in our users' locale: the separator comes
# from the locale (on Windows Wine gives the program the Bulgarian locale).
LOCALE_RUN = [
    ["add", f"{FOLDER}/Локал.xls", "pipe", "d=168,3", "t=7,1"],
    ["add", f"{FOLDER}/Локал.xls", "box", "b=120,5", "h=240", "t=8"],
    ["calc", f"{FOLDER}/Локал.xls"],
    ["dump", f"{FOLDER}/Локал.xls"],
]


def number_text(key, sep):
    name, _, value = key.partition("=")
    return f"{name}={value.replace('.', sep)}" if re.fullmatch(r"[\d.]+", value) else key


def write_input(path, sep):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    sheet.write(0, 2, "Описание")
    for r, row in enumerate(CALC_ROWS, start=2):
        for c, text in row.items():
            sheet.write(r, c, text.replace(".", sep) if re.fullmatch(r"[\d.]+", text) else text)
    sheet.write(2 + len(CALC_ROWS), 0, "")  # the totals row
    book.save(path)


def run_all(prefix, folder):
    os.makedirs(os.path.join(folder, FOLDER), exist_ok=True)
    outputs = []
    runs = []
    for sep in (".", ","):
        tag = "точка" if sep == "." else "запетая"
        write_input(os.path.join(folder, FOLDER, f"вход-{tag}.xls"), sep)
        runs += [(args, ok, "C.UTF-8") for args, ok in commands(sep)]
    runs += [(args, True, "bg_BG.UTF-8") for args in LOCALE_RUN]
    for args, ok, locale in runs:
        env = dict(os.environ, LC_ALL=locale)  # Wine turns UTF-8 argv into UTF-16 by it
        # Into files, not pipes: Wine's own background programs, started
        # on the first run, would hold a pipe open after the run ends.
        with open(os.path.join(folder, "out"), "w+b") as out, open(os.path.join(folder, "err"), "w+b") as err:
            p = subprocess.run(prefix + args, cwd=folder, env=env, stdout=out, stderr=err,
                               stdin=subprocess.DEVNULL, timeout=300)
            texts = []
            for f in (out, err):
                f.seek(0)
                texts.append(f.read().decode("utf-8", "replace").replace("\r\n", "\n"))
        outputs.append((" ".join(args), ok, p.returncode, texts[0], texts[1]))
    return outputs


def cells(path):
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    return sheet, {(r, c): (sheet.cell_type(r, c), sheet.cell_value(r, c))
                   for r in range(sheet.nrows) for c in range(sheet.ncols)}


def compare_books(name, linux, windows, differences, unexpected):
    ls, lc = cells(linux)
    _, wc = cells(windows)
    found = []
    for key in sorted(set(lc) | set(wc)):
        a = lc.get(key, (xlrd.XL_CELL_EMPTY, ""))
        b = wc.get(key, (xlrd.XL_CELL_EMPTY, ""))
        if a == b or (a[0] in (0, 6) and b[0] in (0, 6) and a[1] == b[1] == ""):
            continue
        r, c = key
        kind = lc.get((r, 11), (0, ""))[1]
        angle = lc.get((r, 13), (0, ""))[1]
        line = f"{name} row {r} column {c} (kind {kind!r}, angle {angle!r}): Linux {a[1]!r}, Windows {b[1]!r}"
        found.append((r, kind, near_equal(a[1], b[1]), line))
    # The totals row sums the timber rows' weights, and differs with them.
    wood = any(kind == "Wood" and close for _, kind, close, _ in found)
    for r, kind, close, line in found:
        allowed = kind == "Wood" or (wood and r == ls.nrows - 1)
        (differences if allowed and close else unexpected).append(line)


def numbers_in(value):
    if isinstance(value, float):
        return [value]
    return [float(x.replace(",", ".")) for x in re.findall(r"-?\d+(?:[.,]\d+)?(?:E-?\d+)?", value)]


def near_equal(a, b):
    """The same text or number up to the last digits (relative 1e-9)."""
    if isinstance(a, str) and isinstance(b, str):
        if re.sub(r"[\d.,E-]+", "#", a) != re.sub(r"[\d.,E-]+", "#", b):
            return False
    na, nb = numbers_in(a), numbers_in(b)
    return len(na) == len(nb) and all(abs(x - y) <= 1e-9 * max(abs(x), abs(y), 1e-300) for x, y in zip(na, nb))


def main():
    linux_cli, linux_books, windows_cli, windows_books, wine, work = map(os.path.abspath, sys.argv[1:7])
    shutil.rmtree(work, ignore_errors=True)
    # One Wine server for every run of the Windows program: without it each
    # run starts its own, which takes seconds.
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    subprocess.run([wineserver, "-p"], check=False)
    try:
        return compare(linux_cli, linux_books, windows_cli, windows_books, wine, work)
    finally:
        subprocess.run([wineserver, "-k"], check=False)


def compare(linux_cli, linux_books, windows_cli, windows_books, wine, work):
    runs = {}
    for side, prefix, books in (("linux", [linux_cli], linux_books), ("windows", [wine, windows_cli], windows_books)):
        folder = os.path.join(work, side)
        os.makedirs(folder)
        for name in WORKBOOKS:
            shutil.copy(os.path.join(books, name), folder)
        runs[side] = run_all(prefix, folder)

    differences, unexpected = [], []
    for (cmd, ok, lrc, lout, lerr), (_, _, wrc, wout, werr) in zip(runs["linux"], runs["windows"]):
        if (lrc, lout, lerr) != (wrc, wout, werr):
            line = f"'{cmd}': Linux exit {lrc}, Windows exit {wrc}"
            if lout != wout:
                line += "\n  stdout differs:\n" + "\n".join(
                    f"    L {x!r}\n    W {y!r}" for x, y in zip(lout.splitlines(), wout.splitlines()) if x != y)
            if lerr != werr:
                line += f"\n  stderr: Linux {lerr!r}, Windows {werr!r}"
            # dump prints the descriptions of the timber rows too
            (differences if lrc == wrc and lerr == werr and "Wood" in lout and
             all("Wood" in x and near_equal(x, y) for x, y in zip(lout.splitlines(), wout.splitlines()) if x != y)
             else unexpected).append(line)
        if (lrc == 0) != ok:
            unexpected.append(f"'{cmd}' exit {lrc}: {lerr.strip()}")

    files = sorted(f for f in os.listdir(os.path.join(work, "linux", FOLDER)) if f.endswith(".xls"))
    windows_files = sorted(f for f in os.listdir(os.path.join(work, "windows", FOLDER)) if f.endswith(".xls"))
    if files != windows_files:
        unexpected.append(f"files differ: Linux {files}, Windows {windows_files}")
    for name in WORKBOOKS:
        compare_books(name, os.path.join(linux_books, name), os.path.join(windows_books, name),
                      differences, unexpected)
    for name in files:
        if name in windows_files:
            compare_books(f"{FOLDER}/{name}", os.path.join(work, "linux", FOLDER, name),
                          os.path.join(work, "windows", FOLDER, name), differences, unexpected)

    print(f"{len(files)} workbooks and {len(runs['linux'])} commands compared")
    if differences:
        print("Allowed differences (timber lengths near 90 degrees):")
        print("\n".join("  " + d for d in differences))
    if unexpected:
        print("UNEXPECTED differences:")
        print("\n".join("  " + d for d in unexpected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
