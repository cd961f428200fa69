#!/usr/bin/env python3
"""Each screen of the round against its fill floor, for one or more builds side by side.

    bench/screens_vs_floor.py [--rounds N] BENCHMARKS [BENCHMARKS...]

runs the screens' frame benchmarks of every `benchmarks` executable given, one
build after the other, `--rounds` times (so that a change in the machine's load
falls on all of them alike), and prints per build and screen the median over
the rounds of: frame ms, floor ms, their ratio, the CPU-time ratio and the
overdraw. Pin it and choose the rasteriser's threads from outside, for example
`taskset -c 4-7 env LP_NUM_THREADS=4 bench/screens_vs_floor.py build/bench/benchmarks`.
"""
import argparse
import statistics
import sys

import side_by_side

# The benchmark of each screen, in the order a child meets them.
SCREENS = [
    ("home", "BM_HomeScreenFrame"),
    ("flavor pick, at rest", "BM_FlavorPickAtRest"),
    ("flavor pick, scrolling", "BM_FlavorPickScrolling"),
    ("mixing, stirring", "BM_MixStirring"),
    ("pouring, a cup growing", "BM_PourCupGrowing"),
    ("baking, the oven", "BM_BakeOvenAnimation"),
    ("baking, dropping", "BM_BakeCupcakesDropping"),
    ("cooling tray", "BM_CookDoneAtRest"),
    ("decoration, painting", "BM_DecorationPaintingFrame"),
    ("share, eating", "BM_ShareScreenFrame"),
]
COLUMNS = ["ms_per_frame", "floor_ms", "vs_floor", "cpu_vs_floor", "overdraw"]


def run_screens(executable):
    """One run of every screen's benchmark: {benchmark name: counters}."""
    return side_by_side.run(executable, "^(" + "|".join(name for _, name in SCREENS) + ")$")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("builds", nargs="+", help="benchmarks executables")
    args = parser.parse_args()
    results = {build: [] for build in args.builds}
    for round_ in range(args.rounds):
        for build in args.builds:
            print(f"round {round_ + 1}/{args.rounds}: {build}", file=sys.stderr)
            results[build].append(run_screens(build))
    header = f"{'screen':24} {'frame ms':>9} {'floor ms':>9} {'ratio':>6} {'cpu ratio':>9} {'overdraw':>8}"
    for build in args.builds:
        print(f"\n{build} (median of {args.rounds})\n{header}")
        for screen, name in SCREENS:
            runs = [r[name] for r in results[build] if name in r]
            if not runs:
                continue
            values = [statistics.median(r.get(c, float("nan")) for r in runs) for c in COLUMNS]
            print(f"{screen:24} {values[0]:9.2f} {values[1]:9.2f} {values[2]:6.3f} "
                  f"{values[3]:9.3f} {values[4]:8.2f}")


if __name__ == "__main__":
    main()
