#!/usr/bin/env python3
"""Runs two builds' benchmarks in turn and prints their figures side by side.

    taskset -c 2-14 bench/side_by_side.py BEFORE AFTER [--filter REGEX] [--rounds N]

BEFORE and AFTER are two benchmark programs (build/bench/benchmarks of two
builds). They run one after the other, N rounds each (default 3), so that both
see the same load on the machine; each figure is the median of its rounds.
Pin the cores with taskset around this script: the programs inherit them.
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(program, pattern):
    out = subprocess.run([program, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for bench in json.loads(out)["benchmarks"]:
        values = {"time_ms": bench["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[
            bench.get("time_unit", "ns")]}
        for key, value in bench.items():
            if isinstance(value, (int, float)) and key not in (
                    "real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                    "threads", "family_index", "per_family_instance_index"):
                values[key] = value
        figures[bench["name"]] = values
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    rounds = {"before": [], "after": []}
    for _ in range(args.rounds):
        rounds["before"].append(run(args.before, args.filter))
        rounds["after"].append(run(args.after, args.filter))

    def median(side, name, key):
        values = [r[name][key] for r in rounds[side] if name in r and key in r[name]]
        return statistics.median(values) if values else None

    print(f"{'benchmark':36} {'figure':22} {'before':>10} {'after':>10} {'after/before':>12}")
    for name in rounds["after"][0]:
        for key in rounds["after"][0][name]:
            before, after = median("before", name, key), median("after", name, key)
            ratio = f"{after / before:12.2f}" if before else f"{'':>12}"
            shown = f"{before:10.3f}" if before is not None else f"{'-':>10}"
            print(f"{name:36} {key:22} {shown} {after:10.3f} {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
