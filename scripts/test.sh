#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless, inside a
# private D-Bus session with its own fresh, unlocked keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec dbus-run-session -- bash scripts/test-session.sh "$@"
