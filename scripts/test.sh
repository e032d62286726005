#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless, then runs the tests again in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer and the tests of the code that hands
# work between threads in a build with ThreadSanitizer, failing on any report, then runs each fuzz
# target for 60 s.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software

bash "$here/scripts/install-deps.sh"
echo "== free disk before the builds: $(df -h --output=avail "$here" | tail -1 | tr -d ' ')"

echo "== build and test"
bash "$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== sanitizer build and test"
bash "$here/scripts/build.sh" "$here/build-asan" -DKELVORA_SANITIZE=ON
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:suppressions=$here/tests/sanitizer/asan.supp"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/tests/sanitizer/ubsan.supp"
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" -LE webengine

echo "== ThreadSanitizer build and test of the threaded code"
JOBS=$jobs bash "$here/scripts/tsan.sh" "$here/build-tsan"

echo "== fuzz targets, 60 s each on their seeds"
bash "$here/scripts/fuzz.sh" 60
