#!/usr/bin/env bash
# Configures and builds Korvex into build/ (extra arguments go to CMake's configure step).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build "$@"
cmake --build build --parallel "$(nproc)"
