#!/usr/bin/env bash
# Installs what is needed, builds, installs the desktop entry and icons for this
# user, and starts the program (arguments pass on, e.g. --tray).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/install-desktop.sh
exec build/corvala-tessaro "$@"
