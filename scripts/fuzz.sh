#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a short while.
#   fuzz.sh [seconds-per-target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-20}
bash "$root/scripts/deps.sh"
# The sanitizer tree of test.sh --sanitize: after that run only the fuzzers
# themselves are left to link.
dir="$root/build-asan"
bash "$root/scripts/configure-sanitize.sh" "$dir"
cmake --build "$dir" --parallel "$(nproc)" --target fuzzers
mapfile -t targets < <(find "$dir/fuzz" -type f -executable -name 'fuzz_*' | sort)
failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$dir/corpus-$name"; mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
  if "$t" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" >"$dir/$name.log" 2>&1; then
    echo "fuzz $name: ok"
  else
    echo "fuzz $name: FAILED"; tail -40 "$dir/$name.log"; failed=1
  fi
done
echo "${#targets[@]} fuzz targets run"
exit $failed
