#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes data/welch_reference.txt: scipy.signal.welch densities of a fixed test signal.

Run once (with Debian's /usr/bin/python3, which has numpy and scipy) when the cases change;
the tests read the file and need no scipy. The signal is made from a 64-bit linear
congruential generator and two sines, exactly as WelchTestSignal() in WelchReferenceTest.cpp
makes it, so both sides see the same samples.
"""
import math
import pathlib

import numpy as np
import scipy
import scipy.signal

SAMPLE_RATE = 31250.0
SAMPLES = 6000

# (window key, segment length, overlap samples). Overlap 67 % is two thirds, rounded.
CASES = [
    ("rect", 256, 128),
    ("hann", 256, 0),
    ("hann", 256, 128),
    ("hann", 256, 171),
    ("hann", 512, 384),
    ("hamming", 512, 256),
    ("blackman", 1024, 683),
    ("bh7", 256, 192),
    ("flattop", 1024, 512),
]

# The minimum-sidelobe 7-term Blackman-Harris coefficients (scipy has no name for it).
BH7 = [0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
       0.01081174209837, 0.00077658482522, 0.00001388721735]


def window(key, n):
    # Periodic (DFT-even) windows, scipy's own definitions where it has them.
    if key == "rect":
        return scipy.signal.get_window("boxcar", n)
    if key == "bh7":
        return scipy.signal.windows.general_cosine(n, BH7, sym=False)
    return scipy.signal.get_window(key, n)


def test_signal():
    state = 12345
    values = []
    for i in range(SAMPLES):
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        uniform = (state >> 11) * (1.0 / 9007199254740992.0) - 0.5
        values.append(0.001 + 0.5 * math.sin(2.0 * math.pi * 0.01234567 * i)
                      + 0.2 * math.cos(2.0 * math.pi * 0.21 * i) + 0.1 * uniform)
    return np.array(values)


def main():
    x = test_signal()
    out = [f"# scipy {scipy.__version__} signal.welch, fs={SAMPLE_RATE:g}, {SAMPLES} samples, "
           "detrend='constant', scaling='density', one-sided"]
    for key, n, overlap in CASES:
        _, psd = scipy.signal.welch(x, SAMPLE_RATE, window=window(key, n), nperseg=n,
                                    noverlap=overlap, detrend="constant", scaling="density")
        out.append(f"case {key} {n} {overlap} {len(psd)}")
        out.extend(f"{value:.17g}" for value in psd)
    path = pathlib.Path(__file__).parent / "data" / "welch_reference.txt"
    path.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
