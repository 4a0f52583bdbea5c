#!/usr/bin/env bash
# Runs inside dbus-run-session with the suite's bus configuration
# (tests/support/session-bus.conf, as scripts/test.sh starts it): starts
# gnome-keyring on that bus, runs ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

# A bus that starts services by name (the machine's own session configuration,
# as a plain dbus-run-session has) would start what the machine has installed
# in place of what a test starts itself: then the suite gets a bus of its own.
activatable() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListActivatableNames 2>/dev/null | grep -c 'string "' || true
}
if [ "$(activatable)" != 1 ] && [ -z "${TESSARO_SUITE_BUS:-}" ]; then
  TESSARO_SUITE_BUS=1 exec dbus-run-session --config-file="$PWD/tests/support/session-bus.conf" -- bash "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'kill "${GNOME_KEYRING_PID:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
# A home of the suite's own, and no folders of the machine's or the desktop's
# to look things up in (Qt's logging rules, themes, services).
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" \
       XDG_DATA_DIRS="$scratch/share" XDG_CONFIG_DIRS="$scratch/etc"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" \
         "$XDG_DATA_DIRS" "$XDG_CONFIG_DIRS"
# What a desktop session sets that would reach the tests: its displays, its
# keyring, Qt's scaling, theme and logging choices, a pending activation.
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
      GNOME_KEYRING_CONTROL QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
      QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_QPA_PLATFORMTHEME \
      QT_STYLE_OVERRIDE QT_LOGGING_RULES XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
chmod 700 "$XDG_RUNTIME_DIR"

# An empty line (not empty input) as the password creates and unlocks the login keyring.
eval "$(echo "" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
export GNOME_KEYRING_PID
gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1 || true
# The bus starts nothing by name, so the keyring must be there before a test asks.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.05
done

# Tests that need the keyring fail (rather than skip) when it is missing here.
export TESSARO_REQUIRE_KEYRING=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${TESSARO_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" "$@"
