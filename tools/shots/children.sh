#!/usr/bin/env bash
# The pictures of children sharing a device, on a phone (540x1170, a 1080x2340 frame at half
# size) and a tablet (768x1024), from the desktop player's script mode over
# tools/shots/children.settings (three children: Ava, Ben and one without a name): "Who is
# playing?" after the title, the menu with the playing child's picture, the corner showing
# her figures, the children's list, the pictures to choose from, the letters for a name and
# the question before a removal. From the repository root, after `make build-release`:
#   tools/shots/children.sh [PLAYER]
set -euo pipefail
player=${1:-build/release/platform/desktop/vantorik}
# A folder of a fixed name: the children's list shows the settings file's path, and the
# pictures should not change from one run to the next.
work=${TMPDIR:-/tmp}/vantorik-children-shots
rm -rf "$work" && mkdir -p "$work" docs/images
trap 'rm -rf "$work"' EXIT

for device in phone:540x1170 tablet:768x1024; do
    name=${device%%:*}
    frame=${device#*:}
    cp tools/shots/children.settings "$work/settings"
    cat >"$work/script" <<SCRIPT
wait 5
shot docs/images/children-who-is-playing-$name.png
tap 549 620
wait 1.6
shot docs/images/children-menu-$name.png
open GrownUpsCorner
wait 1.2
shot docs/images/children-corner-$name.png
tap 672 965
wait 1.2
shot docs/images/children-list-$name.png
tap 384 576
wait 0.4
shot docs/images/children-pictures-$name.png
tap 308 720
wait 0.4
tap 204 680
tap 114 410
wait 0.1
shot docs/images/children-name-$name.png
tap 214 200
wait 1.2
tap 660 762
wait 0.4
shot docs/images/children-remove-$name.png
SCRIPT
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        "$player" --script "$work/script" --frame "$frame" --seed 1 --settings "$work/settings" \
        >/dev/null
done
