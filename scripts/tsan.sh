#!/usr/bin/env bash
# tsan.sh [BUILD_DIR]: builds the camera tests with ThreadSanitizer and runs them, failing on any
# report. Debian's Qt is not instrumented, so hand-overs inside Qt's own libraries can be
# reported; tests/sanitizer/tsan.supp names those libraries and nothing of ours.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build-tsan}
tests=(tst_edssim tst_canonvaluetables tst_qcameraliveviewthread tst_cameracommands tst_capturedownload
       tst_qcanoncamwindow tst_qcanoncamcapturewnd tst_canoncamerasession)
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# Qt's own event dispatcher instead of GLib's, so that event-loop wake-ups stay inside Qt.
export QT_NO_GLIB=1
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_TSAN=ON
cmake --build "$dir" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${tests[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/sanitizer/tsan.supp"
regex=$(IFS='|'; echo "^(${tests[*]})\$")
ctest --test-dir "$dir" --output-on-failure -j 4 -R "$regex"
