#!/usr/bin/env bash
# marks_streams_shots.sh <build-dir> [out-dir]: under Xvfb with openbox, the
# main window on a copy of the real multisat set whose first TV bouquet also
# holds streams, markers and two services lamedb lacks between its services
# (streams.png), numbered as the receiver numbers them, and the
# service list after a click, a Ctrl+click and a plain click (marks.png).
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
set_dir=$(mktemp -d)
cp -r "$here/../../testdata/real/enigma2-v4-multisat/." "$set_dir/"
chmod -R u+w "$set_dir"
bouquet=$set_dir/userbouquet.favourites.tv
awk 'NR == 4 {
       print "#SERVICE 1:64:0:0:0:0:0:0:0:0:"; print "#DESCRIPTION --- Web ---"
       print "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//rtvelivestream.akamaized.net/la1_hd.m3u8:La 1 HD"
       print "#DESCRIPTION La 1 HD"
       print "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//rtvelivestream.akamaized.net/la2_main.m3u8:La 2"
       print "#DESCRIPTION La 2"
       print "#SERVICE 1:0:19:7FFF:3F9:1:C00000:0:0:0:"
       print "#SERVICE 1:0:1:6F:2:85:FFFF0000:0:0:0:"; print "#DESCRIPTION Old Channel"
       print "#SERVICE 1:64:0:0:0:0:0:0:0:0:"; print "#DESCRIPTION --- Satellite ---"
     }
     { print }
     END { print "#SERVICE 5001:0:1:0:0:0:0:0:0:0:http%3a//example.org/arte.m3u8:Arte"; print "#DESCRIPTION Arte" }' \
    "$bouquet" > "$bouquet.new" && mv "$bouquet.new" "$bouquet"
config=$(mktemp)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$set_dir" "$config"' EXIT
sleep 1
for item in :streams marks:marks; do
    what=${item%%:*}
    file=${item#*:}
    CHANFORGE_CONFIG=$config DISPLAY=$display QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
        "$build/tests/app/main/show_main" "$set_dir" "$what" &
    pid=$!
    sleep 4
    # The load's report names the entries lamedb lacks: Enter closes it.
    DISPLAY=$display xdotool key Return >/dev/null 2>&1 || true
    sleep 1
    DISPLAY=$display import -window root "$out/$file.png"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
done
echo "screenshots in $out"
