#!/usr/bin/env bash
# Whole-process figures of the outputs, with hyperfine and GNU time:
#   - `kovanor-cli report` of a 10,000-row and of a 65,534-row table
#     (targets: median <= 2 s and <= 10 s, peak memory of the large one
#     <= 300 MB); peer in the same run: `export -o X.xls` of the same file,
#     which reads and writes the same table;
#   - `export -o X.xlsx` of the 65,534-row table against `export -o X.xls`.
# The tables are written by xlwt (an independent writer): two header rows,
# item rows of mixed kinds with Cyrillic descriptions, elements of 6 rows
# merged in columns 0 and 8, and the totals row; `kovanor-cli calc` then
# fills in every weight, description and total.
#
#   bench/outputs_bench.sh [BUILD_DIR] [RUNS]      (default: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
cli="$build/src/cli/kovanor-cli"
[ -x "$cli" ] || { echo "outputs_bench: build kovanor-cli first (ninja -C $build kovanor-cli)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "outputs_bench: hyperfine is missing (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_table() {  # rows (in all) and file
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, xlwt
rows, path = int(sys.argv[1]), sys.argv[2]
kinds = [
    {11: "Profile", 12: "HEA 200", 5: 42.3, 15: 1.14, 14: 6000, 4: 2, 10: "S235"},
    {11: "Plate", 12: 10, 13: 100, 14: 200, 4: 1, 10: "S355"},
    {11: "Pieces", 12: "Гайка M12 DIN 934", 5: 0.0173, 4: 8, 10: "class 8.8"},
    {11: "Bolts", 12: "M12", 5: 0.888, 14: 60, 4: 8, 10: "class 8.8"},
    {11: "Custom", 2: "Фланец D=300/d=100, t=20 mm, заварен към колоната", 5: 12.5, 15: 0.25, 4: 4, 10: "S235"},
    {11: "Custom1", 2: "Кутия 120x240x8mm", 5: 31.4, 15: 0.8, 14: 3500, 4: 2, 10: "S355"},
    {11: "Wood", 12: "Дърво 50x100", 5: 0.005, 13: 30, 14: 4000, 4: 10, 15: 0.3},
    {11: "Concrete", 12: "Бетон C25/30", 3: "m3", 14: 2.5, 4: 3, 10: "C25/30"},
    {11: "Anchors", 2: "Химичен анкер M12x160", 4: 16},
]
heads = ["Елем.", "Поз.", "Описание", "Мярка", "Брой", "Тегло [kg]", "", "", "", "Забележка", "Материал", "Вид",
         "Височина", "Ширина", "Дължина", "Боя [m2]", "", ""]
heads2 = ["", "", "", "", "", "kg/m", "Един.", "Общо", "За 1ел.", "", "", "", "мм", "мм", "мм", "Един.", "Общо", "за 1ел."]
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Sheet1")
widths = [39, 42, 270, 65, 57, 60, 52, 64, 65, 114, 78, 71, 71, 71, 63, 62, 58, 84]  # the standard, in pixels
for c in range(18):
    ws.col(c).width = widths[c] * 256 // 7
    ws.write(0, c, heads[c])
    ws.write(1, c, heads2[c])
items = rows - 3
for i in range(items):
    r = 2 + i
    for c, v in kinds[i % len(kinds)].items():
        ws.write(r, c, v)
    ws.write(r, 1, i % 6 + 1)
for top in range(2, 2 + items - 5, 6):  # elements of 6 rows
    ws.write_merge(top, top + 5, 0, 0, "Е-%d" % ((top - 2) // 6 + 1))
    ws.write_merge(top, top + 5, 8, 8, "")
for c in range(18):
    ws.write(rows - 1, c, "")
wb.save(path)
PY
  "$cli" calc "$2" --decimal-separator . >/dev/null
}

make_table 10000 "$work/t10k.xls"
make_table 65534 "$work/t65k.xls"

hyperfine --warmup 1 --runs "$runs" --export-json "$work/h.json" \
  -n "report 10,000 rows" "$cli report $work/t10k.xls -o $work/r10k.pdf --decimal-separator ." \
  -n "export .xls 10,000 rows (peer)" "$cli export $work/t10k.xls -o $work/e10k.xls --decimal-separator ." \
  -n "report 65,534 rows" "$cli report $work/t65k.xls -o $work/r65k.pdf --decimal-separator ." \
  -n "export .xls 65,534 rows" "$cli export $work/t65k.xls -o $work/e65k.xls --decimal-separator ." \
  -n "export .xlsx 65,534 rows" "$cli export $work/t65k.xls -o $work/e65k.xlsx --decimal-separator ." \
  >/dev/null

peak() {  # median peak resident memory in MB over 3 runs
  for i in 1 2 3; do /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 2p | awk '{printf "%.0f", $1 / 1024}'
}
mem_report=$(peak "$cli" report "$work/t65k.xls" -o "$work/r65k.pdf" --decimal-separator .)
mem_xls=$(peak "$cli" export "$work/t65k.xls" -o "$work/e65k.xls" --decimal-separator .)
mem_xlsx=$(peak "$cli" export "$work/t65k.xls" -o "$work/e65k.xlsx" --decimal-separator .)

/usr/bin/python3 - "$work/h.json" "$mem_report" "$mem_xls" "$mem_xlsx" "$(pdfinfo "$work/r65k.pdf" 2>/dev/null | awk '/^Pages/ {print $2}')" \
  "$(stat -c %s "$work/r65k.pdf")" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
med = lambda n: r[n]["median"]
cpu = lambda n: r[n]["user"] + r[n]["system"]
mem_report, mem_xls, mem_xlsx, pages, size = sys.argv[2:7]
for n in r:
    print(f"{n:32s} median {med(n)*1000:7.0f} ms  (processor {cpu(n)*1000:7.0f} ms)")
a, b = med("report 10,000 rows"), med("report 65,534 rows")
print(f"report 10,000 rows: {a:.2f} s, target <= 2 s: {'met' if a <= 2 else 'NOT met'}; "
      f"{a / med('export .xls 10,000 rows (peer)'):.1f}x the .xls export of the same table")
print(f"report 65,534 rows: {b:.2f} s, target <= 10 s: {'met' if b <= 10 else 'NOT met'}; {pages} pages, "
      f"{int(size) / 1e6:.1f} MB; peak memory {mem_report} MB, target <= 300 MB: "
      f"{'met' if int(mem_report) <= 300 else 'NOT met'}")
x, y = med("export .xlsx 65,534 rows"), med("export .xls 65,534 rows")
print(f".xlsx of 65,534 rows {x:.2f} s against the .xls writer {y:.2f} s: {x / y:.1f}x; "
      f"peak memory {mem_xlsx} MB against {mem_xls} MB")
PY
echo "load average during the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
