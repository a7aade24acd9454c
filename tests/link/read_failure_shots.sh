#!/usr/bin/env bash
# read_failure_shots.sh <build-dir> [out-dir]: under Xvfb with a window
# manager (openbox), the network window after Read against the test FTP
# server on 127.0.0.1 holding the real multisat set: one bouquet file cut
# short while the server says "226" (read-cut-short.png), and a server that
# refuses every listing (read-listing-refused.png); and against a port where
# nothing listens (read-no-receiver.png).
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
prog="$build/tests/link/show_read_failure"
root=$(mktemp -d)
space=$(mktemp -d)
mkdir -p "$root/etc/enigma2" "$root/etc/tuxbox"
cp -r "$here/../testdata/real/enigma2-v4-multisat/." "$root/etc/enigma2/"
mv "$root/etc/enigma2/satellites.xml" "$root/etc/tuxbox/"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
peer=
trap 'kill $wm $xvfb $peer 2>/dev/null || true; rm -rf "$root" "$space"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
shot() { # <file> <port>
    (DISPLAY=$display QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$prog" "$2" "$space") &
    local pid=$!
    sleep 5
    DISPLAY=$display import -window root "$out/$1.png"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
}
serve() { # <ftp_peer arguments...>: starts the server, sets $port
    exec 3< <(/usr/bin/python3 "$here/peers/ftp_peer.py" --root "$root" --user root --password secret "$@")
    peer=$!
    read -r _ port <&3
}
serve --cut-retr userbouquet.dbe05.tv:1000
shot read-cut-short "$port"
kill $peer 2>/dev/null || true
serve --fail NLST
shot read-listing-refused "$port"
kill $peer 2>/dev/null || true
nobody=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
shot read-no-receiver "$nobody"
echo "screenshots in $out"
