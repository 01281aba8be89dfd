#!/usr/bin/env bash
# Whole-process timing of `kovanor-cli calc` on a full sheet: 2 header rows,
# 65,533 item rows of mixed kinds and the totals row (65,536 rows, the most
# an .xls sheet holds). The workbook is written by xlwt, an independent
# writer. Peer in the same run: `kovanor-cli export` of the same file, which
# reads and writes the same table without calculating. Target: median of
# calc <= 1 s. Then the split between reading, calculating and writing, from
# the tool's own --timings.
#
#   bench/cli_bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli="$build/src/cli/kovanor-cli"
[ -x "$cli" ] || { echo "cli_bench: build kovanor-cli first (ninja -C $build kovanor-cli)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "cli_bench: hyperfine is missing (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/full.xls" <<'PY'
import sys, xlwt
rows = 65536
kinds = [  # column: value, as calc_bench.cpp mixes them
    {11: "Profile", 12: "HEA 200", 5: 42.3, 15: 1.14, 14: 6000, 4: 2},
    {11: "Plate", 12: 10, 13: 100, 14: 200, 4: 1},
    {11: "Pieces", 12: "Гайка M12 DIN 934", 5: 0.0173, 4: 8},
    {11: "Bolts", 12: "M12", 5: 0.888, 14: 60, 4: 8},
    {11: "Custom", 2: "Фланец", 5: 12.5, 15: 0.25, 4: 4},
    {11: "Custom1", 2: "Кутия", 5: 31.4, 15: 0.8, 14: 3500, 4: 2},
    {11: "Wood", 12: "Дърво 50x100", 5: 0.005, 13: 30, 14: 4000, 4: 10, 15: 0.3},
    {11: "Concrete", 12: "Бетон C25/30", 3: "m3", 14: 2.5, 4: 3},
    {11: "Anchors", 2: "Химичен анкер M12x160", 4: 16},
]
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Sheet1")
heads = ["Елем.", "Поз.", "Описание", "Мярка", "Брой", "Тегло [kg]", "", "", "", "Забележка", "Материал", "Вид",
         "Височина", "Ширина", "Дължина", "Боя [m2]", "", ""]
for c, h in enumerate(heads):
    ws.write(0, c, h)
for i in range(rows - 3):
    for c, v in kinds[i % len(kinds)].items():
        ws.write(2 + i, c, v)
for c in range(18):  # a blank totals row still belongs to the sheet
    ws.write(rows - 1, c, "", xlwt.easyxf("borders: left thin"))
wb.save(sys.argv[1])
PY

cp "$work/full.xls" "$work/in.xls"
hyperfine --warmup 2 --runs 10 --export-json "$work/h.json" \
  -n calc "$cli calc $work/in.xls -o $work/out-calc.xls --decimal-separator ." \
  -n "export (peer: read + write)" "$cli export $work/in.xls -o $work/out-export.xls --decimal-separator ."

/usr/bin/python3 - "$work/h.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
calc, peer = r["calc"]["median"], r["export (peer: read + write)"]["median"]
cpu = lambda x: (x["user"] + x["system"]) * 1000
print(f"median calc {calc*1000:.0f} ms, export {peer*1000:.0f} ms, calc/export {calc/peer:.2f}; "
      f"target calc <= 1000 ms: {'met' if calc <= 1.0 else 'NOT met'}")
print(f"processor time (user + system, mean): calc {cpu(r['calc']):.0f} ms, "
      f"export {cpu(r['export (peer: read + write)']):.0f} ms")
PY
echo "load average during the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

echo "phases of calc (5 runs; --timings):"
for i in 1 2 3 4 5; do
  "$cli" calc "$work/in.xls" -o "$work/out-calc.xls" --decimal-separator . --timings
done
