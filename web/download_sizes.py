#!/usr/bin/env python3
"""Prints what a player downloads: each file of the site the page loads, as
stored and gzipped (level 6, what web servers commonly send), and the total.

    download_sizes.py FILE...
"""
import gzip
import os
import sys


def megabytes(count):
    return f"{count / 1e6:.2f} MB"


def main(paths):
    total = total_gzipped = 0
    for path in paths:
        with open(path, "rb") as file:
            data = file.read()
        gzipped = len(gzip.compress(data, compresslevel=6, mtime=0))
        total += len(data)
        total_gzipped += gzipped
        print(f"web: {os.path.basename(path)}: {megabytes(len(data))} "
              f"({megabytes(gzipped)} gzipped)")
    print(f"web: download: {megabytes(total)} ({megabytes(total_gzipped)} gzipped)")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
