#!/usr/bin/env bash
# generated_files_test.sh SOURCE_DIR: what the game writes when it runs is never part of
# the sources. `--screenshots` writes into screenshots/ by default: nothing there is
# committed and the folder is ignored. Skipped outside a git checkout.
set -euo pipefail
cd "$1"
git rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 0; }
tracked=$(git ls-files -- screenshots | head -5)
[ -z "$tracked" ] || { echo "generated screenshots are committed: $tracked" >&2; exit 1; }
git check-ignore -q screenshots/home.png ||
  { echo "screenshots/ (the default --screenshots folder) is not ignored" >&2; exit 1; }
echo "no generated screenshots in the sources"
