#!/usr/bin/env bash
# Installs what is needed, builds the release binaries and runs the demo on the built-in sample
# drawing: a summary of the drawing and a PNG rendering of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${ARVENA_RELEASE_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARVENA_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
mkdir -p out
export QT_QPA_PLATFORM=offscreen
"$build/workbench/arvena" info --sample
"$build/workbench/arvena" render --sample --out out/sample.png
echo "demo: rendered out/sample.png"
