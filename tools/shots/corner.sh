#!/usr/bin/env bash
# The docs' pictures of the grown-ups' gate and corner on a phone (540x1170, a 1080x2340
# frame at half size) and a tablet (768x1024), from the desktop player's script mode: the
# menu's panel open on its button, the gate, and the corner over the progress of
# tools/shots/corner.settings (an afternoon's play). From the repository root, after
# `make build-release`:
#   tools/shots/corner.sh [PLAYER]
set -euo pipefail
player=${1:-build/release/platform/desktop/vantorik}
# A folder of a fixed name: the corner shows the settings file's path, and the pictures should
# not change from one run to the next.
work=${TMPDIR:-/tmp}/vantorik-corner-shots
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

for device in phone:540x1170 tablet:768x1024; do
    name=${device%%:*}
    frame=${device#*:}
    cp tools/shots/corner.settings "$work/settings"
    cat >"$work/script" <<SCRIPT
wait 5
tap 70 960
wait 0.6
shot docs/images/corner-panel-$name.png
open GrownUpsGate
wait 1.2
shot docs/images/corner-gate-$name.png
open GrownUpsCorner
wait 1.2
shot docs/images/corner-$name.png
tap 590 548
wait 0.4
shot docs/images/corner-reset-$name.png
SCRIPT
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        "$player" --script "$work/script" --frame "$frame" --seed 1 --settings "$work/settings" \
        >/dev/null
done
