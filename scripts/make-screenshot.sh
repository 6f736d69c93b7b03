#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshot of the AppStream metainfo: a measurement of the emulated unit's default
# signal (a 1 kHz tone with its harmonics) shown in Korvex's window on a virtual X server.
# Usage: scripts/make-screenshot.sh BUILD_DIR  (writes packaging/screenshots/main-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/korvex-cli" measure --emulated-unit --fast --count 16384 --out "$work/tone.DTA" >/dev/null
# A copy outside the build folder keeps its settings in the temporary config folder.
cp "$build/korvex" "$work/korvex"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" xvfb-run -a -s "-screen 0 1024x768x24" \
    bash -c '
        "$1/korvex" --emulated-unit "$1/tone.DTA" &
        for _ in $(seq 60); do
            xwininfo -root -tree | grep -q "Korvex : tone.DTA" && break
            sleep 1
        done
        sleep 2
        id=$(xwininfo -root -tree | awk "/Korvex : tone.DTA/ {print \$1; exit}")
        import -window "$id" "$1/shot.png"
        kill %1
    ' screenshot "$work"
mkdir -p packaging/screenshots
convert "$work/shot.png" -strip packaging/screenshots/main-window.png
echo "packaging/screenshots/main-window.png: $(identify -format '%wx%h' packaging/screenshots/main-window.png)"
