#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the metrics' accuracy table of the README on the emulated unit.

Runs korvex-cli on the bench tone and a DC input at every count and prints the figures, then
the scatter of the spectral and the sine-fit SINAD and ENOB of a tone in noise over seeds.

    scripts/metrics-accuracy.py build/korvex-cli
"""
import json
import statistics
import subprocess
import sys

TONE = "sine:1000:1.0,sine:2000:0.001,sine:3000:0.000316,noise:0.00002"
DC = "dc:0.1,noise:0.00002"
# A tone whose SINAD is its noise (analytic 90.97 dB, ENOB 16.141 bit): the scatter of the
# SINAD estimates over noise seeds.
NOISY_TONE = "sine:1000:1.0,noise:0.00002"
COUNTS = [4096, 8192, 16384, 32768, 65536, 131072, 262144]
SEEDS = range(1, 21)


def metrics(cli, signal, count):
    out = subprocess.run(
        [cli, "measure", f"--emulated-unit={signal}", "--fast", "--count", str(count),
         "--metrics", "--json"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)["metrics"]


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/korvex-cli"
    print("| N | SNR dB | THD dB | SINAD dB | SINAD fit dB | ENOB bit | ENOB fit bit "
          "| nV/√Hz | eff. resolution bit | 6.6σ noise-free bit |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for count in COUNTS:
        t = metrics(cli, TONE, count)
        d = metrics(cli, DC, count)
        print(f"| {count} | {t['snr_db']:.2f} | {t['thd_db']:.2f} | {t['sinad_db']:.2f} "
              f"| {t['sinad_fit_db']:.2f} | {t['enob_bits']:.3f} | {t['enob_fit_bits']:.3f} "
              f"| {t['noise_density_v_per_rthz'] * 1e9:.2f} "
              f"| {d['effective_resolution_bits']:.3f} "
              f"| {d['noise_free_resolution_6sigma_bits']:.3f} |")
    print()
    print("| N | seeds | SINAD mean ± sd dB | SINAD fit mean ± sd dB "
          "| ENOB mean ± sd bit | ENOB fit mean ± sd bit |")
    print("|---|---|---|---|---|---|")
    for count in [1024, 4096]:
        rows = [metrics(cli, f"{NOISY_TONE},seed:{seed}", count) for seed in SEEDS]

        def spread(name, digits):
            values = [r[name] for r in rows]
            return (f"{statistics.mean(values):.{digits}f} ± "
                    f"{statistics.stdev(values):.{digits}f}")

        print(f"| {count} | {len(rows)} | {spread('sinad_db', 3)} | {spread('sinad_fit_db', 3)} "
              f"| {spread('enob_bits', 4)} | {spread('enob_fit_bits', 4)} |")


if __name__ == "__main__":
    main()
