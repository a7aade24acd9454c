#!/usr/bin/env bash
# report_question_shots.sh <build-dir> [out-dir]: under Xvfb with a window
# manager (openbox), on copies of the real multisat set:
#  - long-report.png: the load report of a copy whose TV list names sixty
#    bouquet files that are not there (the box on a 1280 x 800 screen);
#  - format-question-e1.png, format-question-23.png: the question of a save
#    for an Enigma 1 and for an Enigma 2.3 receiver, over a copy with a white
#    list of two entries, five DVB-S2 transponders with their pilot On, one
#    with scan flags and two streams in its favourites bouquet.
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
prog="$build/tests/app/show_editor_dialogs"
real="$here/../testdata/real/enigma2-v4-multisat"

long=$(mktemp -d)
cp -r "$real/." "$long/"
chmod -R u+w "$long"
for i in $(seq 1 60); do
    printf '#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET "userbouquet.gone%02d.tv" ORDER BY bouquet\n' "$i" >>"$long/bouquets.tv"
done

loss=$(mktemp -d)
cp -r "$real/." "$loss/"
chmod -R u+w "$loss"
awk -F: 'BEGIN { OFS = ":"; n = 0 }
     /^\ts / && NF == 11 && $11 == "2" && n < 5 { $11 = "1"; n++ }
     /^\ts / && NF == 7 && $7 == "0" && !flagged { $7 = "1"; flagged = 1 }
     { print }' "$loss/lamedb" >"$loss/lamedb.new" && mv "$loss/lamedb.new" "$loss/lamedb"
first=$(awk '/^services$/ { getline; print; exit }' "$loss/lamedb")
IFS=: read -r sid ns tsid onid type _ <<<"$first"
printf '1:0:%X:%s:%s:%s:%s:0:0:0:\n1:7:1:0:0:0:0:0:0:0:FROM BOUQUET "userbouquet.favourites.tv" ORDER BY bouquet\n' \
    "$type" "$sid" "$tsid" "$onid" "$ns" >"$loss/whitelist"
cat >>"$loss/userbouquet.favourites.tv" <<'BQ'
#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//rtvelivestream.akamaized.net/la1_hd.m3u8:La 1 HD
#DESCRIPTION La 1 HD
#SERVICE 5001:0:1:0:0:0:0:0:0:0:http%3a//example.org/arte.m3u8:Arte
#DESCRIPTION Arte
BQ

config=$(mktemp)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$long" "$loss" "$config"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
shot() { # <file> <folder> [what]
    local file=$1
    shift
    CHANFORGE_CONFIG=$config DISPLAY=$display QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$prog" "$@" &
    local pid=$!
    sleep 5
    DISPLAY=$display import -window root "$out/$file.png"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
}
shot long-report "$long"
shot format-question-e1 "$loss" format-loss
shot format-question-23 "$loss" format-loss-23
echo "screenshots in $out"
