#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes hour.flac: an hour at 31250 sps as a Korvex recording (24-bit FLAC with the
recording comment, runs of 262144 samples) of 0.1 V, a ramp of 10 uV per hour and 20 uV RMS
of Gaussian noise, for timing `korvex-cli noise` on 1.125e8 samples:

    /usr/bin/python3 bench/noise/make_hour_recording.py
    /usr/bin/time -v build-bench/korvex-cli noise hour.flac --json --allan --band 0.1:10 --trend 1
"""
import numpy as np
import soundfile as sf

RATE = 31250.0
VOLTS_PER_CODE = 5.0 / 2**24
COMMENT = ("Korvex recording 1\nsample_rate_hz=31250\nrate_index=16\nfilter=sinc5\nchannel=0\n"
           f"volts_per_code={VOLTS_PER_CODE!r}\nfull_scale_v=2.5\n"
           "start=2026-12-13T06:25:00+00:00\nrun_samples=262144\nprogram=make_hour_recording\n")


def main():
    n = int(RATE * 3600)
    random = np.random.default_rng(3)
    with sf.SoundFile('hour.flac', 'w', samplerate=31250, channels=1, subtype='PCM_24',
                      format='FLAC') as f:
        f.comment = COMMENT
        chunk = 1 << 20
        for start in range(0, n, chunk):
            m = min(chunk, n - start)
            t = (start + np.arange(m)) / RATE
            volts = 0.1 + 10e-6 * t / 3600.0 + random.normal(0.0, 20e-6, m)
            codes = np.rint(volts / VOLTS_PER_CODE).astype(np.int32)
            f.write((codes << 8).astype(np.int32))


if __name__ == '__main__':
    main()
