#!/usr/bin/env bash
# The pictures of children sharing a device, on a phone and a tablet
# (tools/shots/on_devices.sh), from the desktop player's script mode over
# tools/shots/children.settings (three children: Ava, Ben and one without a name): "Who is
# playing?" after the title, the menu with the playing child's picture, the corner showing
# her figures, the children's list, the pictures to choose from, the letters for a name and
# the question before a removal. From the repository root, after `make build-release`:
#   tools/shots/children.sh [PLAYER]
set -euo pipefail
player=${1:-build/release/platform/desktop/vantorik}
# shellcheck source=tools/shots/on_devices.sh
source "$(dirname "$0")/on_devices.sh"

shots_script() {
    cat <<SCRIPT
wait 5
shot docs/images/children-who-is-playing-$1.png
tap 549 620
wait 1.6
shot docs/images/children-menu-$1.png
open GrownUpsCorner
wait 1.2
shot docs/images/children-corner-$1.png
tap 672 965
wait 1.2
shot docs/images/children-list-$1.png
tap 384 576
wait 0.4
shot docs/images/children-pictures-$1.png
tap 308 720
wait 0.4
tap 204 680
tap 114 410
wait 0.1
shot docs/images/children-name-$1.png
tap 214 200
wait 1.2
tap 660 762
wait 0.4
shot docs/images/children-remove-$1.png
SCRIPT
}
shots_on_devices children tools/shots/children.settings "$player"
