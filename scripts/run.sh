#!/usr/bin/env bash
# Installs what is missing, builds and starts Kelvora (arguments go to the program).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/bin/kelvora" "$@"
