# shellcheck shell=bash
# Sourced by the shot scripts that picture the grown-ups' screens: runs the desktop player's
# script mode once on a phone (540x1170, a 1080x2340 frame at half size) and once on a tablet
# (768x1024), each over a fresh copy of a settings file.
#
#   shots_on_devices NAME SETTINGS PLAYER
#
# The caller defines `shots_script DEVICE`, which prints the script for that device ("phone"
# or "tablet"). The settings are copied into a folder of a fixed name,
# ${TMPDIR:-/tmp}/vantorik-NAME-shots: the corner and the children's list show the settings
# file's path, and the pictures should not change from one run to the next.
shots_on_devices() {
    local name=$1 settings=$2 player=$3
    local work=${TMPDIR:-/tmp}/vantorik-$name-shots device
    rm -rf "$work" && mkdir -p "$work" docs/images
    # shellcheck disable=SC2064 # the folder is named now, the function's own is gone by exit
    trap "rm -rf '$work'" EXIT
    for device in phone:540x1170 tablet:768x1024; do
        cp "$settings" "$work/settings"
        shots_script "${device%%:*}" >"$work/script"
        SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
            "$player" --script "$work/script" --frame "${device#*:}" --seed 1 \
            --settings "$work/settings" >/dev/null
    done
}
