#!/usr/bin/env bash
# Installs the Debian packages that building and running need; with --tests,
# also those that only the tests need.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev-tools
  qcoro-qt6-dev qtkeychain-qt6-dev libssl-dev libgl-dev
  libbenchmark-dev
  clang-14 libclang-rt-14-dev
  gnome-keyring dbus dbus-x11 xvfb xauth fonts-inter fonts-noto-color-emoji
  libxcb1-dev libcanberra-dev sound-theme-freedesktop qt6-wayland xdotool desktop-file-utils libglib2.0-bin
)

# Only the tests need these. The notification servers are there so that the
# suite runs where a desktop has one installed: no test may start it.
test_packages=(
  dunst xfce4-notifyd
)
[ "${1:-}" = --tests ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
