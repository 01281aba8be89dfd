#!/usr/bin/python3
"""Whole-process timings of the bill-of-materials workbook, ours against peers.

Writes and reads a 65,534-row x 18-column specification table (Cyrillic
descriptions, numbers, column 0 merged over runs of rows, 1% red marks):
  ours write   kovanor_xls_io write  (builds the table, saves it atomically)
  xlwt write   the same shape of table written by xlwt
  ours read    kovanor_xls_io read   (reads the file into a table)
  xlrd read    xlrd.open_workbook(formatting_info=True) of the same file
  LibreOffice  headless conversion of the same file to csv
and prints the medians and our ratio to each peer, in one run.

Usage: /usr/bin/python3 bench/xls_peers.py [build-dir] [runs]
(the build dir needs bench/xlsio/kovanor_xls_io; it is built when missing)
"""
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROWS = 65534


def xlwt_write(path):
    import xlwt
    rnd = random.Random(12345)
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    borders = "borders: left thin, right thin, top thin, bottom thin;"
    plain = xlwt.easyxf(borders)
    red = xlwt.easyxf(borders + " pattern: pattern solid, fore_colour red;")
    sections = ["HEA", "HEB", "IPE", "UPN", "SHS", "L"]
    descriptions = ["Профил", "Планка", "Болт М20", "Тръба", "Ребро", "Кутия по избор"]
    for c, h in enumerate(["Елем.", "Поз.", "Описание", "Мярка", "Брой", "Тегло [kg]", "", "", "", "Забележка",
                           "Материал", "Вид", "Височина", "Ширина", "Дължина", "Боя [m2]", "", ""]):
        ws.write(0, c, h, plain)
        ws.write(1, c, "", plain)
    r, element = 2, 0
    while r < ROWS - 1:
        last = min(r + rnd.randint(1, 8), ROWS - 1)
        element += 1
        for k in range(r, last):
            v = rnd.randint(0, 65535)
            length = 500 + v % 9000
            count = 1 + v % 12
            section = sections[v % 6] + str(100 + 20 * (v % 15))
            values = [None, k - r + 1, "%s %s L=%d мм" % (descriptions[v % 6], section, length),
                      "бр." if v % 3 else "м", count, 10 + v % 90 + (v % 10) / 10.0, length / 10.0,
                      count * length / 10.0, None, "" if v % 5 else "заварено", "S235", "Profile", section, "",
                      length, (v % 1000) / 1000.0, count + (v % 100) / 100.0, None]
            for c, value in enumerate(values):
                if value is None or (r == k and c in (0, 8, 17)):
                    continue
                style = red if rnd.randint(0, 99) == 0 else plain
                ws.write(k, c, value, style)
        if last - r > 1:
            for c, value in ((0, "П%d" % element), (8, element * 7.5), (17, element % 50 + 0.25)):
                ws.write_merge(r, last - 1, c, c, value, plain)
        else:
            for c, value in ((0, "П%d" % element), (8, element * 7.5), (17, element % 50 + 0.25)):
                ws.write(r, c, value, plain)
        r = last
    wb.save(path)


def timed(cmd, **kw):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    out = subprocess.run(cmd, capture_output=True, text=True, **kw)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if out.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), out.stderr))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, out.stdout, cpu


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    tool = os.path.join(build, "bench", "xlsio", "kovanor_xls_io")
    if not os.path.exists(tool):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DKOVANOR_BUILD_GUI=OFF",
                        "-DKOVANOR_BUILD_TESTS=OFF"], check=True, capture_output=True)
        subprocess.run(["ninja", "-C", build, "kovanor_xls_io"], check=True)
    py = "/usr/bin/python3"
    with tempfile.TemporaryDirectory() as tmp:
        ours = os.path.join(tmp, "ours.xls")
        peer = os.path.join(tmp, "xlwt.xls")
        profile = "file://" + os.path.join(tmp, "lo-profile")
        commands = {
            "ours write": [tool, "write", ours],
            "xlwt write": [py, os.path.abspath(__file__), "--xlwt-write", peer],
            "ours read": [tool, "read", ours],
            "xlrd read": [py, "-c", "import sys, xlrd; "
                          "s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0); "
                          "print(s.nrows)", ours],
            "LibreOffice": ["libreoffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
                            "--convert-to", "csv", "--outdir", os.path.join(tmp, "csv"), ours],
        }
        # One unmeasured run of each first (the file to read, LibreOffice's
        # profile, the programs in the page cache); then the commands take
        # turns, so that a change in the machine's load touches ours and
        # the peers alike. The peers, which take seconds, run every other turn.
        outputs = {name: timed(cmd)[1] for name, cmd in commands.items()}
        results = {name: [] for name in commands}
        for turn in range(runs):
            for name, cmd in commands.items():
                if name.startswith("ours") or turn % 2 == 0:
                    results[name].append(timed(cmd))
        size_mb = os.path.getsize(ours) / 1e6
    med = {name: (statistics.median(t for t, _, _ in r), statistics.median(c for _, _, c in r))
           for name, r in results.items()}
    w_ours, cw_ours = med["ours write"]
    w_xlwt, cw_xlwt = med["xlwt write"]
    r_ours, cr_ours = med["ours read"]
    r_xlrd, cr_xlrd = med["xlrd read"]
    r_lo, cr_lo = med["LibreOffice"]
    out_w, out_r = outputs["ours write"], outputs["ours read"]
    print("table: %d rows x 18 columns; our file %.1f MB" % (ROWS, size_mb))
    print("ours write: %s" % out_w.strip())
    print("ours read:  %s" % out_r.strip())
    print("medians of whole-process wall time and CPU time (user + system), and our ratio to each peer:")
    print("%-30s %9s %7s %9s %7s" % ("", "wall s", "ratio", "cpu s", "ratio"))
    print("%-30s %9.3f %7s %9.3f" % ("ours: write", w_ours, "", cw_ours))
    print("%-30s %9.3f %6.1fx %9.3f %6.1fx" % ("xlwt: write", w_xlwt, w_xlwt / w_ours, cw_xlwt, cw_xlwt / cw_ours))
    print("%-30s %9.3f %7s %9.3f" % ("ours: read", r_ours, "", cr_ours))
    print("%-30s %9.3f %6.1fx %9.3f %6.1fx" % ("xlrd formatting_info: read", r_xlrd, r_xlrd / r_ours, cr_xlrd,
                                                cr_xlrd / cr_ours))
    print("%-30s %9.3f %6.1fx %9.3f %6.1fx" % ("LibreOffice: to csv", r_lo, r_lo / r_ours, cr_lo, cr_lo / cr_ours))
    print("runs: ours %d each, peers %d each, taking turns; load average at the end: %.1f"
          % (len(results["ours write"]), len(results["xlwt write"]), os.getloadavg()[0]))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--xlwt-write":
        xlwt_write(sys.argv[2])
    else:
        main()
