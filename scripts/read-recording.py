#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a Korvex recording (FLAC or WAV) with soundfile alone, as the README describes.

Usage: read-recording.py RECORDING [CODES_OUT]

Prints the metadata and the first volts; with CODES_OUT, also writes every converter code as
little-endian int32 (the codes Korvex took from the unit, 0 .. 16777215).
"""
import sys

import numpy as np
import soundfile as sf


def read_recording(path):
    with sf.SoundFile(path) as f:
        lines = f.comment.splitlines()
        if not lines or lines[0] != "Korvex recording 1":
            raise SystemExit(f"{path}: not a Korvex recording")
        meta = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
        # Read in blocks of one FLAC frame (4096 samples) until the file ends: a FLAC file
        # whose writer was killed or ran out of disk announces an unknown length and may end in
        # a cut frame, which is reported and left out. 24-bit samples arrive left-aligned in
        # int32: the top 24 bits are the code's offset from mid-scale.
        blocks = []
        while True:
            try:
                block = f.read(4096, dtype="int32")
            except sf.LibsndfileError as error:
                print(f"{path}: ends in a damaged frame ({error}); read up to there",
                      file=sys.stderr)
                break
            if len(block) == 0:
                break
            blocks.append(block)
        offsets = np.concatenate(blocks) >> 8 if blocks else np.zeros(0, dtype="int32")
    codes = offsets + 8388608
    volts = offsets * float(meta["volts_per_code"])
    return meta, codes, volts


def main():
    meta, codes, volts = read_recording(sys.argv[1])
    rate = float(meta["sample_rate_hz"])
    run = int(meta["run_samples"])
    print(f"samples={len(codes)} sample_rate_hz={rate!r} runs={-(-len(codes) // run)}")
    print("volts=" + " ".join(f"{v:.9f}" for v in volts[:4]))
    if len(sys.argv) > 2:
        codes.astype("<i4").tofile(sys.argv[2])


if __name__ == "__main__":
    main()
