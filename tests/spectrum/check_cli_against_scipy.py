#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares `korvex-cli spectrum` with scipy.signal.welch on a recording-like WAV file.

A manual check (it needs numpy, scipy and soundfile, which the tests do not): writes 20 s of
20 µV RMS white noise and a 0.3 V tone at 31250 sps as a 64-bit float WAV file, runs the
tool for several windows, segment lengths and overlaps, and prints the largest difference
of the densities in dB over the lines from the first to Nyquist.

    tests/spectrum/check_cli_against_scipy.py build/korvex-cli
"""
import subprocess
import sys
import tempfile

import numpy as np
import scipy.signal
import soundfile

from make_welch_fixture import window

RATE = 31250
CASES = [("hann", 16384, 75), ("flattop", 4096, 67), ("bh7", 1024, 50), ("rect", 256, 0),
         ("hamming", 2048, 50), ("blackman", 8192, 75)]


def main():
    tool = sys.argv[1]
    rng = np.random.default_rng(1)
    t = np.arange(RATE * 20) / RATE
    x = rng.normal(0.0, 20e-6, t.size) + 0.3 * np.sin(2 * np.pi * 1000.3 * t)
    with tempfile.NamedTemporaryFile(suffix=".wav") as wav:
        soundfile.write(wav.name, x, RATE, subtype="DOUBLE")
        for key, n, percent in CASES:
            overlap = (2 * n + 1) // 3 if percent == 67 else n * percent // 100
            _, reference = scipy.signal.welch(x, RATE, window=window(key, n), nperseg=n,
                                              noverlap=overlap, detrend="constant",
                                              scaling="density")
            out = subprocess.run([tool, "spectrum", wav.name, "--segment", str(n), "--overlap",
                                  str(percent), "--window", key, "--units", "v_rthz"],
                                 capture_output=True, text=True, check=True).stdout
            rows = [line for line in out.splitlines() if not line.startswith("#")][1:]
            density = np.array([float(row.split(",")[1]) for row in rows])
            worst = np.max(np.abs(10 * np.log10(density[1:] ** 2 / reference[1:])))
            print(f"{key:8s} segment {n:6d} overlap {percent:2d} %: largest difference "
                  f"{worst:.1e} dB over {len(density) - 1} lines")


if __name__ == "__main__":
    main()
