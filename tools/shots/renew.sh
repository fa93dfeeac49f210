#!/usr/bin/env bash
# Renews the desktop player's screenshots under docs/images/ from the scripts that make them:
# each shot script is run with the options its header names (a fresh settings file where it
# names one), then the corner's and the body games' pictures, all quantised with pngquant as
# the committed copies are. From the repository root, after `make build-release`:
#   tools/shots/renew.sh [PLAYER]
# The browser's pictures: VANTORIK_WEB_SHOTS=docs/images make web-test; the contact sheet:
# make contact-sheet; all 26 alphabet boards: tools/shots/alphabet-boards.sh.
set -euo pipefail
player=${1:-build/release/platform/desktop/vantorik}
work=$(mktemp -d /tmp/vantorik-shots-XXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

for script in platform/desktop/shots/*.script tools/shots/alphabet.script; do
    # The header's command: the lines from "--script" up to the first line without a "\".
    options=$(sed -n '/^#.*--script /,/^#[^\\]*$/p' "$script" | tr -d '#\\\n' |
        sed 's/.*--script [^ ]*//; s#--settings [^ ]*#--settings '"$work"'/settings#')
    rm -f "$work/settings"
    echo "$script:$options"
    # shellcheck disable=SC2086
    "$player" --script "$script" $options >/dev/null
done
tools/shots/corner.sh "$player"
python3 tests/e2e/body_games.py "$player" puzzle --shots docs/images
python3 tests/e2e/body_games.py "$player" missing --shots docs/images

if command -v pngquant >/dev/null; then
    for shot in $(sed -n 's/^shot //p' platform/desktop/shots/*.script tools/shots/alphabet.script) \
        docs/images/corner-*.png; do
        pngquant --quality=65-90 --speed 1 --force --output "$shot" -- "$shot"
    done
fi
