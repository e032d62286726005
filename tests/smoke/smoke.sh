#!/usr/bin/env bash
# smoke.sh KELVORA_BINARY ARTIFACT_DIR
# Runs the program headless with an empty settings folder until it has saved a screenshot of
# its main window, then checks its output for QML warnings and the picture for its size.
set -u
binary=$1
artifacts=$2
mkdir -p "$artifacts"
shot="$artifacts/mainwindow.png"
log="$artifacts/smoke.log"
rm -f "$shot"

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
    KELVORA_SCREENSHOT="$shot" timeout 60 "$binary" >"$log" 2>&1
status=$?
cat "$log"

fail=0
if [ $status -ne 0 ]; then
    echo "smoke: the program exited with status $status"
    fail=1
fi
# Any QML message names a QML file or comes from the QML engine. The one Qt WebEngine line about
# QWebEngineCertificateError is Qt's own and not ours.
qml=$(grep -E 'qrc:/|\.qml|QML|qml:|ReferenceError|TypeError|Binding loop' "$log" \
      | grep -v 'QWebEngineCertificateError is neither a QObject' || true)
if [ -n "$qml" ]; then
    echo "smoke: QML warnings or errors:"
    echo "$qml"
    fail=1
fi
if [ ! -s "$shot" ]; then
    echo "smoke: no screenshot at $shot"
    fail=1
else
    # Width and height are the big-endian words at bytes 16..23 of a PNG.
    read -r width height < <(od -An -tu1 -j16 -N8 "$shot" \
        | awk '{print ($1*16777216+$2*65536+$3*256+$4), ($5*16777216+$6*65536+$7*256+$8)}')
    echo "smoke: screenshot $shot is ${width}x${height}"
    if [ "$width" -lt 1024 ] || [ "$height" -lt 738 ]; then
        echo "smoke: main window smaller than 1024x738"
        fail=1
    fi
fi
exit $fail
