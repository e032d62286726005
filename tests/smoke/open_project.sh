#!/usr/bin/env bash
# open_project.sh KELVORA_BINARY
# Starts the real program with a project file on its command line and checks that it opened it:
# the window title shows the project's path and the frame count is the file's.
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/films/shot_files/cap/tmb" "$work/films/shot_files/ref/tmb"
project="$work/films/shot.orvx"
{
    echo '<KelvoraProject>'
    echo '    <Version major="3" minor="7" bugfx="3" devel="0" mod="Pellar"/>'
    for i in 0 1 2; do
        echo "    <Frame capFull=\"f$i.jpg\" capTumb=\"t$i.jpg\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>"
        echo x > "$work/films/shot_files/cap/f$i.jpg"
        echo x > "$work/films/shot_files/cap/tmb/t$i.jpg"
    done
    echo '</KelvoraProject>'
} > "$project"

log="$work/log"
XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
    KELVORA_SCREENSHOT="$work/shot.png" timeout 60 "$binary" "$project" >"$log" 2>&1
status=$?
line=$(grep 'Screenshot: title' "$log")
echo "$line"
if [ $status -ne 0 ]; then
    cat "$log"
    echo "open_project: the program exited with status $status"
    exit 1
fi
case "$line" in
    *"[ $project ]"*", 3 frames"*) exit 0 ;;
esac
cat "$log"
echo "open_project: the project was not opened"
exit 1
