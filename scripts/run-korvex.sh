#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds korvex and korvex-cli and starts Korvex on the emulated
# KVX2200M.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
cmake -S . -B build
cmake --build build --parallel "$(nproc)" --target korvex korvex-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting Korvex inside a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a build/korvex --emulated-unit "$@"
fi
exec build/korvex --emulated-unit "$@"
