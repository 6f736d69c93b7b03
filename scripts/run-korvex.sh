#!/usr/bin/env bash
# Installs what is missing, builds Korvex and starts it on the emulated KVX2200M.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
cmake -S . -B build
cmake --build build --parallel "$(nproc)" --target korvex
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting Korvex inside a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a build/korvex --emulated-unit "$@"
fi
exec build/korvex --emulated-unit "$@"
