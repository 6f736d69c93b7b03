#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Feeds Korvex's file readers mutated data and settings files under the sanitizers.

Builds korvex-cli with AddressSanitizer and UndefinedBehaviorSanitizer (KORVEX_SANITIZE=ON)
in build-sanitize/, makes a valid data file and a valid settings file, and runs
`korvex-cli analyse --json --metrics` on mutated data files and `korvex-cli check-settings` on mutated
settings files. A run counts as a finding when a sanitizer reports, the tool ends by a signal,
exits with anything but 0 (accepted) or 1 (refused), or takes longer than the time limit.
Findings are kept in the output folder with the tool's standard error beside them.

Not part of the test suite: it takes minutes. Usage:
    scripts/fuzz-readers.py [--mutants 3000] [--seed 1] [--out fuzz-findings] [--no-build]
                            [--without-metrics]
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-sanitize")
CLI = os.path.join(BUILD, "korvex-cli")
TIME_LIMIT_S = 60

# Values that have broken number handling elsewhere: the ends of the integer and float
# ranges, values just past them, and texts that only look like numbers.
SPECIAL_VALUES = [
    b"-2147483648", b"2147483647", b"2147483648", b"-2147483649", b"4294967296",
    b"9223372036854775807", b"-9223372036854775808", b"99999999999999999999",
    b"0", b"-0", b"1e39", b"-1e39", b"3.4028236e38", b"1e-46", b"nan", b"inf", b"-inf",
    b"0x10", b"1.", b".5", b"+1", b"", b" ", b"1,5", b"\x82\xa0", b"\xff",
]


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DKORVEX_SANITIZE=ON",
                    "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--parallel", "2", "--target", "korvex-cli"],
                   check=True)


def sanitizer_environment():
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:exitcode=86"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:exitcode=87"
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def run_cli(arguments, env):
    try:
        done = subprocess.run([CLI] + arguments, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=env, timeout=TIME_LIMIT_S)
    except subprocess.TimeoutExpired:
        return None, b"timed out"
    return done.returncode, done.stderr


def make_seeds(folder, env):
    data = os.path.join(folder, "seed.DTA")
    code, err = run_cli(["measure", "--emulated-unit", "--fast", "--count", "1024",
                         "--out", data], env)
    if code != 0:
        sys.exit("could not make the seed data file:\n" + err.decode(errors="replace"))
    with open(data, "rb") as f:
        data_bytes = f.read()
    # The data file begins with a complete settings head: its first 31 lines.
    lines = data_bytes.split(b"\r\n")
    settings_bytes = b"\r\n".join([b"Korvexini"] + lines[1:31]) + b"\r\n"
    return data_bytes, settings_bytes


def mutate(data, rng):
    """One to four random edits of the kinds that reach the readers' checks."""
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(9)
        at = rng.randrange(max(1, len(data)))
        if kind == 0 and data:  # flip a bit
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:  # insert random bytes
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        elif kind == 2:  # delete a run
            del data[at:at + rng.randint(1, 64)]
        elif kind == 3:  # truncate
            del data[at:]
        elif kind == 4:  # replace a value after a colon or comma
            lines = bytes(data).split(b"\n")
            i = rng.randrange(len(lines))
            line = lines[i]
            sep = max(line.find(b":"), line.find(b","))
            if sep >= 0:
                lines[i] = line[:sep + 1] + rng.choice(SPECIAL_VALUES) + (
                    b"\r" if line.endswith(b"\r") else b"")
            data = bytearray(b"\n".join(lines))
        elif kind == 5:  # replace the code of a sample line
            lines = bytes(data).split(b"\n")
            i = rng.randrange(len(lines))
            comma = lines[i].find(b",")
            if comma >= 0:
                lines[i] = rng.choice(SPECIAL_VALUES) + lines[i][comma:]
            data = bytearray(b"\n".join(lines))
        elif kind == 6:  # repeat or drop a line
            lines = bytes(data).split(b"\n")
            i = rng.randrange(len(lines))
            if rng.random() < 0.5:
                lines.insert(i, lines[i])
            else:
                del lines[i]
            data = bytearray(b"\n".join(lines))
        elif kind == 7:  # an overlong line
            data[at:at] = b"x" * rng.choice([254, 255, 256, 70000])
        else:  # line ends: bare LF, bare CR, CR inside a line
            data[at:at] = rng.choice([b"\r", b"\n", b"\r\r\n", b"\x00"])
    return bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mutants", type=int, default=3000, help="mutants per file kind")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default="fuzz-findings")
    parser.add_argument("--no-build", action="store_true", help="use build-sanitize as it is")
    parser.add_argument("--without-metrics", action="store_true",
                        help="analyse data files without the signal metrics")
    args = parser.parse_args()

    if not args.no_build:
        build()
    env = sanitizer_environment()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    findings = 0
    outcomes = {}
    with tempfile.TemporaryDirectory() as folder:
        data_seed, settings_seed = make_seeds(folder, env)
        analyse = ["analyse", "--json"] + ([] if args.without_metrics else ["--metrics"])
        kinds = [("DTA", data_seed, analyse),
                 ("prf", settings_seed, ["check-settings"])]
        for suffix, seed, command in kinds:
            for n in range(args.mutants):
                mutant = mutate(seed, rng)
                path = os.path.join(folder, "mutant." + suffix)
                with open(path, "wb") as f:
                    f.write(mutant)
                code, err = run_cli(command[:1] + [path] + command[1:], env)
                outcomes[(suffix, code)] = outcomes.get((suffix, code), 0) + 1
                if code in (0, 1) and b"runtime error" not in err and b"Sanitizer" not in err:
                    continue
                findings += 1
                kept = os.path.join(args.out, "finding-%s-%05d.%s" % (suffix, n, suffix))
                shutil.copyfile(path, kept)
                with open(kept + ".stderr", "wb") as f:
                    f.write(err)
                print("finding: %s (exit %s)" % (kept, code), flush=True)
    for (suffix, code), count in sorted(outcomes.items(), key=str):
        print("%s: exit %s x %d" % (suffix, code, count))
    print("%d mutants of each kind, %d findings" % (args.mutants, findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
