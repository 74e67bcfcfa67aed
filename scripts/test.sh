#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Sources follow the checked-in .clang-format; an unformatted file fails the run.
git ls-files '*.cpp' '*.h' '*.hpp' | xargs clang-format --dry-run --Werror
build=${ARVENA_TEST_BUILD:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARVENA_SANITIZE=ON -DARVENA_TESTS=ON
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The core for the Windows host: cross-built, its export checked, its tests run under wine64.
ARVENA_SKIP_SETUP=1 bash scripts/windows.sh
