#!/usr/bin/env bash
# Installs what is needed, builds the release binaries and runs the demo on the built-in sample
# drawing, or on the drawing or DXF plan named as the argument: a summary of the drawing and a PNG
# rendering of it. On the sample it goes on to make every room a space with its label, to draw
# a room schedule beside the plan and to export the spaces to a workbook (examples/demo.session),
# saves the result as out/sample.arv, summarises it, renders it as out/sample.png and keeps the
# workbook as out/spaces.xlsx. On a plan of one's own every closed room becomes a labelled space
# at once (arvena rooms), with a room schedule and a workbook: out/NAME-spaces.arv, .png, .xlsx.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${ARVENA_RELEASE_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARVENA_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
mkdir -p out
export QT_QPA_PLATFORM=offscreen
if [ $# -gt 0 ]; then
  source=("$1")
  picture="out/$(basename "${1%.*}").png"
else
  source=(--sample)
  picture=out/plan.png
fi
arvena="$build/workbench/arvena"
"$arvena" info "${source[@]}"
"$arvena" render "${source[@]}" --out "$picture"
echo "demo: rendered $picture"

if [ $# -gt 0 ]; then
  # A plan of one's own: every closed room becomes a labelled space ("All Rooms" over the whole
  # plan, the contour settings read from its walls), then a room schedule is drawn to the right
  # of the plan and every space is exported to a workbook.
  name=$(basename "${1%.*}")
  rooms="out/$name-rooms.arv"
  "$arvena" rooms "$1" --out "$rooms"
  extents=$("$arvena" info "$rooms" | awk '/^Extents:/ && $2 != "none" { print $2, $3, $5, $6 }')
  [ -n "$extents" ] || { echo "demo: $rooms has no extents" >&2; exit 1; }
  read -r xmin ymin xmax ymax <<<"$extents"
  report_x=$(awk -v a="$xmin" -v b="$xmax" 'BEGIN { printf "%.4f", b + 0.05 * (b - a) }')
  session="out/$name-report.session"
  cat > "$session" <<SESSION
# Made by scripts/demo.sh: a room schedule beside the plan, and every space to a workbook.
S2
F3
F8
dialog TDtlRptOptions: set cbRptName Room Schedule; set edRptTitle Room Schedule; check rbSubtotsByCat; press btnCreate
point $report_x $ymin
S0
S3
F3
dialog TfExportSelect: press btnExportOther
dialog dlgOpenFile: set fileNameEdit spaces.xlsx; press btnOpen
dialog TfmExportOptions: set cbSheets Spaces; select sgColMapping 1 1; press miTag_nbr; select sgColMapping 1 2; press miTag_name; select sgColMapping 1 3; press miTag_cat; select sgColMapping 1 4; press miTag_area; select sgColMapping 1 5; press miTag_aunit; press btnOK
S0
SESSION
  rm -rf "out/$name-run"
  "$arvena" run "$session" --drawing "$rooms" --save "out/$name-spaces.arv" --folder "out/$name-run"
  cp "out/$name-run/excel/spaces.xlsx" "out/$name-spaces.xlsx"
  "$arvena" info "out/$name-spaces.arv"
  "$arvena" render "out/$name-spaces.arv" --out "out/$name-spaces.png"
  echo "demo: every room of $1 a space: out/$name-spaces.arv, out/$name-spaces.png," \
    "workbook out/$name-spaces.xlsx"
  exit 0
fi

# The rooms of the sample become spaces. The washroom's outline is taken as an existing polyline:
# it is added to the plan first (through DXF, in inches), as a user may have drawn it beforehand.
"$arvena" export --sample --out out/plan.dxf
awk '{ print }
     $0 == "ENTITIES" && !added {
       printf "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
       printf "10\n443\n20\n279\n10\n537\n20\n279\n10\n537\n20\n477\n10\n443\n20\n477\n"
       added = 1
     }' out/plan.dxf > out/plan-outline.dxf
"$arvena" import out/plan-outline.dxf --out out/plan.arv
# The run's host folders are kept in out/demo-run: its Excel folder receives the exported workbook.
rm -rf out/demo-run
"$arvena" run examples/demo.session --drawing out/plan.arv --save out/sample.arv --folder out/demo-run
cp out/demo-run/excel/spaces.xlsx out/spaces.xlsx
echo "demo: exported the spaces to out/spaces.xlsx"
"$arvena" info out/sample.arv
"$arvena" render out/sample.arv --out out/sample.png
echo "demo: rendered out/sample.png"
