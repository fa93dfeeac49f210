#!/usr/bin/env bash
# The contact sheet of the 26 alphabet boards: one screenshot per board from the desktop
# player's script mode, each board opened from a settings file that holds its level, then
# tiled with ImageMagick's montage. From the repository root, after `make build-release`:
#   tools/shots/alphabet-boards.sh [FRAME] [OUT]    (defaults 1080x2340 docs/images/alphabet-boards.png)
# KEEP=DIR keeps the full-size shots in DIR.
set -euo pipefail
frame=${1:-1080x2340}
out=${2:-docs/images/alphabet-boards.png}
player=build/release/platform/desktop/vantorik
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for level in $(seq 1 26); do
    # Launched before, hint seen: the board opens at the stored level without the hand.
    cat >"$work/settings" <<SETTINGS
vantorik-settings 1
bool PG_FirstTimeLaunch true
bool PG_FirstTimeLaunch2 true
int PA8_Open_Level $level
bool PA15Indication true
end
SETTINGS
    printf 'open PlayArea8_ABCD\nwait 1.2\nshot %s\n' "$work/board-$(printf %02d "$level").png" \
        >"$work/script"
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        "$player" --script "$work/script" --frame "$frame" --seed 1 --settings "$work/settings" \
        >/dev/null 2>&1
done

# 256 colours keep the sheet small (about 0.8 MB) and the boards readable.
montage "$work"/board-*.png -resize 20% -tile 7x4 -geometry +6+6 -background '#3a3a3a' png:- |
    convert - -colors 256 "PNG8:$out"
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work"/board-*.png "$KEEP"/; fi
echo "wrote $out"
