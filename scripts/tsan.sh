#!/usr/bin/env bash
# tsan.sh [BUILD_DIR]: builds the tests of the code that hands work between threads (the camera,
# the webcam, the batch and import jobs, the frames model's staticness search) with
# ThreadSanitizer and runs them, failing on any report. Debian's Qt is not instrumented: the
# build tools are built without the sanitizer, tests/sanitizer/tsanqtmarks.cpp marks the
# hand-overs inside Qt's thread pool and futures (tst_tsanqtmarks checks the marks), and
# tests/sanitizer/tsan.supp names Qt's libraries and nothing of ours (docs/design-choices.md).
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build-tsan}
tests=(tst_tsanqtmarks tst_edssim tst_canonvaluetables tst_qcameraliveviewthread tst_cameracommands tst_capturedownload
       tst_qcanoncamwindow tst_qcanoncamcapturewnd tst_canoncamerasession tst_qopencvwidget tst_orvanrobot
       tst_orvanrobot_import tst_framesmodel_actions tst_framesmodel_operations tst_rampreview)
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# Qt's own event dispatcher instead of GLib's, so that event-loop wake-ups stay inside Qt.
export QT_NO_GLIB=1
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_TSAN=ON
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "${tests[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/sanitizer/tsan.supp"
regex=$(IFS='|'; echo "^(${tests[*]})\$")
ctest --test-dir "$dir" --output-on-failure -j 4 -R "$regex"
