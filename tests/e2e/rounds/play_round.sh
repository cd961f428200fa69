#!/bin/sh
# Plays one autoplay round headless, as `cupcake-kitchen --autoplay` does, for
# the tests that look at what a round leaves:
#
#   play_round.sh GAME ASSETS FOLDER WINDOW [--record]
#
# FOLDER/shots/ holds its screenshots, FOLDER/data/ its saves, FOLDER/output.txt
# what it printed (--trace: a line a scene change), FOLDER/status its exit
# status; with --record, FOLDER/sound.raw what it played (SDL's disk driver: raw
# 16-bit stereo at 44.1 kHz, written in real time). Exits with the game's status.
set -u
game=$1 assets=$2 folder=$3 window=$4 record=${5:-}
rm -rf "$folder"
mkdir -p "$folder"
if [ "$record" = --record ]; then
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$folder/sound.raw"
    export SDL_AUDIODRIVER SDL_DISKAUDIOFILE
fi
"$game" --headless --autoplay --flavor 1 --trace --window "$window" --assets "$assets" \
    --data-dir "$folder/data" --screenshots "$folder/shots" > "$folder/output.txt" 2>&1
status=$?
echo "$status" > "$folder/status"
[ "$status" -eq 0 ] || cat "$folder/output.txt"
exit "$status"
