#!/usr/bin/env bash
# Installs what is needed, builds the release binaries and runs the demo on the built-in sample
# drawing, or on the drawing or DXF plan named as the argument: a summary of the drawing and a PNG
# rendering of it.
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
  picture=out/sample.png
fi
"$build/workbench/arvena" info "${source[@]}"
"$build/workbench/arvena" render "${source[@]}" --out "$picture"
echo "demo: rendered $picture"
