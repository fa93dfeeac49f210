#!/usr/bin/env bash
# The docs' pictures of the grown-ups' gate and corner on a phone and a tablet
# (tools/shots/on_devices.sh), from the desktop player's script mode: the menu's panel open on
# its button, the gate, the corner over the progress of tools/shots/corner.settings (an
# afternoon's play), its reset question, the voices' page with the part names set to be said
# with the keys too, and the corner after it. From the repository root, after `make build-release`:
#   tools/shots/corner.sh [PLAYER]
set -euo pipefail
player=${1:-build/release/platform/desktop/vantorik}
# shellcheck source=tools/shots/on_devices.sh
source "$(dirname "$0")/on_devices.sh"

shots_script() {
    cat <<SCRIPT
wait 5
tap 70 960
wait 0.6
shot docs/images/corner-panel-$1.png
open GrownUpsGate
wait 1.2
shot docs/images/corner-gate-$1.png
open GrownUpsCorner
wait 1.2
shot docs/images/corner-$1.png
tap 590 548
wait 0.4
shot docs/images/corner-reset-$1.png
tap 554 400
wait 0.4
tap 640 288
wait 0.4
tap 640 700
wait 0.4
shot docs/images/corner-voice-page-$1.png
tap 384 600
wait 0.4
shot docs/images/corner-names-$1.png
SCRIPT
}
shots_on_devices corner tools/shots/corner.settings "$player"
