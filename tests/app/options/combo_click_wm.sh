#!/usr/bin/env bash
# combo_click_wm.sh <build-dir>: on a real display with a window manager
# (Xvfb and openbox), the Options window runs modally over a copy of the
# real multisat set; xdotool opens "Settings type" with a click and clicks
# its first item, "Enigma 1", as a user would. Passes when the box reports
# that item chosen. (A list that the dialog's modality shuts out of the
# mouse passes offscreen tests, which send events straight to it.)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$(mktemp -d)
cp -r "$here/../../testdata/real/enigma2-v4-multisat/." "$set_dir/"
config=$(mktemp)
report=$(mktemp)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
trap 'kill "${pids[@]}" $xvfb 2>/dev/null || true; rm -rf "$set_dir" "$config" "$report"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
CHANFORGE_CONFIG=$config DISPLAY=$display QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
    "$build/tests/app/options/show_options" "$set_dir" profiles-report >"$report" 2>/dev/null &
pids+=($!)
sleep 4
export DISPLAY=$display
window=$(xdotool search --name "Chanforge - Options" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# "Settings type" on the Profiles page (measured from the window's place as
# xdotool gives it under openbox), and its first item below it.
box_x=$((X + 300)) box_y=$((Y + 88))
xdotool mousemove "$box_x" "$box_y" click 1
sleep 0.7
xdotool mousemove "$((box_x - 20))" "$((box_y + 22))"
sleep 0.3
xdotool click 1
sleep 0.7
if grep -q "^Settings type 0$" "$report"; then
    echo "the click chose Enigma 1"
else
    echo "the click on Enigma 1 was not taken:"
    cat "$report"
    exit 1
fi
