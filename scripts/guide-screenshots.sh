#!/usr/bin/env bash
# guide-screenshots.sh [BUILD_DIR]
# Makes the pictures of the user guide again from the program itself: builds the screenshot
# test and runs it with the guide's folder as its target, which writes
# userdocs/<locale>/images/*.png for every locale. Run it after a screen has changed and commit
# the pictures with the change.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tst_guidescreens kelvora_userdocs
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_MEDIA_BACKEND=ffmpeg \
    KELVORA_GUIDE_IMAGES="$here/userdocs" "$build/tests/tst_guidescreens"
# The copy beside the program and the tests takes the new pictures.
cmake --build "$build" --target kelvora_userdocs
ls -l "$here"/userdocs/*/images/*.png
