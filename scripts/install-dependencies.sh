#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Korvex needs to build, test and run, when they are missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    libgtest-dev libbenchmark-dev libfftw3-dev libqcustomplot-dev libsndfile1-dev
    fonts-ipafont-gothic qt6-translations-l10n xvfb poppler-utils
    python3 python3-numpy python3-soundfile
    desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin dpkg-dev file
    help2man lintian bash-completion appstream man-db
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
