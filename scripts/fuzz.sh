#!/usr/bin/env bash
# Runs fuzz targets one after the other, each for the given number of seconds with one worker,
# from a working corpus of its own (build/fuzz/corpus/TARGET), the checked-in inputs that once
# found a fault (fuzz/corpus/TARGET) and the seeds the repository has for it. An input that runs
# longer than ten seconds is a finding, as is a crash, a leak or a sanitizer report; findings are
# left in build/fuzz/artifacts/. Build the targets first (docs/benchmarks-and-fuzzing.md).
#
#   scripts/fuzz.sh SECONDS [TARGET...]      all targets when none is named
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
build=${ARVENA_FUZZ_BUILD:-build/fuzz}
if [ $# -eq 0 ]; then
  set -- $(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' | sort)
fi

seeds_for() {
  case "$1" in
    fuzz_drawing_file) echo examples ;;
    fuzz_message_file) echo support ;;
    fuzz_session_script) echo tests/sessions examples ;;
  esac
}

mkdir -p "$build/artifacts"
status=0
for target in "$@"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "fuzz/corpus/$target" ] && dirs+=("fuzz/corpus/$target")
  for s in $(seeds_for "$target"); do [ -e "$s" ] && dirs+=("$s"); done
  echo "== $target: ${seconds} s"
  nice "$build/fuzz/$target" "${dirs[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" ||
    status=1
done
exit $status
