#!/usr/bin/env bash
# Installs the reference tools of the render and import benchmarks when missing (ffmpeg, the
# libjpeg-turbo command-line tools), then runs both benchmarks from a build folder.
# Usage: bench/run-benchmarks.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}

missing=()
for p in ffmpeg libjpeg-turbo-progs; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

export QT_QPA_PLATFORM=offscreen
# Both run even when the first misses its target; the script fails with the first failure's code.
status=0
"$build/bench/bench_render" || status=$?
"$build/bench/bench_import" || { rc=$?; [ "$status" -ne 0 ] || status=$rc; }
exit "$status"
