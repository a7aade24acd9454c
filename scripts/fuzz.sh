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
# Each fuzzer runs on one core for the whole of its time: as many run at once
# as there are cores, so every target gets its seconds and the run is shorter.
run_one() {
  local t=$1 name corpus seeds args
  name=$(basename "$t")
  corpus="$dir/corpus-$name"; mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
  if "$t" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" >"$dir/$name.log" 2>&1; then
    echo ok >"$dir/$name.status"
  else
    echo FAILED >"$dir/$name.status"
  fi
}
slots=$(nproc)
for t in "${targets[@]}"; do
  rm -f "$dir/$(basename "$t").status"
  run_one "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
done
wait
failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  if [ "$(cat "$dir/$name.status" 2>/dev/null)" = ok ]; then
    echo "fuzz $name: ok"
  else
    echo "fuzz $name: FAILED"; tail -40 "$dir/$name.log"; failed=1
  fi
done
echo "${#targets[@]} fuzz targets run"
exit $failed
