#!/usr/bin/env bash
# wm_dialog_shots.sh <build-dir> [out-dir]: under Xvfb with a window manager
# (openbox), over a copy of the real multisat set: the save dialog of
# "Export User Bouquet" (export-cbu.png) and the open dialog of "Import From
# ini" (import-ini.png), each in a folder holding bouquet files, .ini files
# in either letter case and other files; the folder dialog in save mode
# after a path was typed (seldir-typed.png); the developer form after an
# export against a port on 127.0.0.1 where nothing listens (debug-error.png);
# the list editor as it opens (xml-open.png), made as small as it goes
# (xml-small.png) and editing on either tab (xml-sat.png, xml-ter.png); the
# Options window on its Profiles page (options-profiles.png). Also prints
# what the window manager allows the Options, list-editor and developer
# windows, and the list editor's size as it opens. SCREEN (default
# 1280x800) sets the size of the virtual screen.
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
prog="$build/tests/app/show_editor_dialogs"
options_prog="$build/tests/app/options/show_options"
set_dir=$(mktemp -d)
cp -r "$here/../testdata/real/enigma2-v4-multisat/." "$set_dir/"
files=$(mktemp -d)
for f in Sport.CBU News.CBU astra.ini HOTBIRD.INI Mixed.Ini readme.txt lamedb; do echo x >"$files/$f"; done
mkdir "$files/typed-target"
for f in lamedb bouquets.tv userbouquet.favourites.tv; do echo x >"$files/typed-target/$f"; done
config=$(mktemp)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${SCREEN:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$set_dir" "$files" "$config"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
shot() { # <file> <args...> (the program is $prog, or $options_prog for options-*)
    local file=$1
    shift
    local run=$prog
    case $file in options-*) run=$options_prog ;; esac
    (cd "$files" && CHANFORGE_CONFIG=$config DISPLAY=$display QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$run" "$set_dir" "$@") &
    local pid=$!
    sleep 5
    DISPLAY=$display import -window root "$out/$file.png"
    if [ "$1" = debug-error ]; then
        for name in "Form_Debug"; do
            w=$(DISPLAY=$display xdotool search --name "^$name\$" | head -1 || true)
            [ -n "$w" ] && echo "$name: $(DISPLAY=$display xprop -id "$w" _NET_WM_ALLOWED_ACTIONS)"
        done
    fi
    case $1 in import-ini | xml-open | xml-small)
        for name in "Chanforge - Satellite.xml"; do
            w=$(DISPLAY=$display xdotool search --name "^$name\$" | head -1 || true)
            [ -n "$w" ] && echo "$name ($1): $(DISPLAY=$display xprop -id "$w" _NET_WM_ALLOWED_ACTIONS)" &&
                echo "  $(DISPLAY=$display xdotool getwindowgeometry "$w" | tail -1)"
        done
        ;;
    esac
    if [ "$1" = profiles ]; then
        w=$(DISPLAY=$display xdotool search --name "^Chanforge - Options\$" | head -1 || true)
        [ -n "$w" ] && echo "Chanforge - Options: $(DISPLAY=$display xprop -id "$w" _NET_WM_ALLOWED_ACTIONS)"
    fi
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
}
shot export-cbu export-cbu
shot import-ini import-ini
shot seldir-typed seldir-typed "$files/typed-target"
shot debug-error debug-error "$port"
shot xml-open xml-open
shot xml-small xml-small
shot xml-sat xml-sat
shot xml-ter xml-ter
shot options-profiles profiles
echo "screenshots in $out"
