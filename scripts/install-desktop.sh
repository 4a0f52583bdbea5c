#!/usr/bin/env bash
# Installs the program's desktop entry and icons for this user, so that the
# desktop's menus, notifications and dock know the program built in build/.
# Usage: install-desktop.sh [PROGRAM]  (default: build/corvala-tessaro here)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-"$PWD/build/corvala-tessaro"}
case $program in /*) ;; *) program="$PWD/$program" ;; esac
data_home=${XDG_DATA_HOME:-"$HOME/.local/share"}
apps="$data_home/applications"
icons="$data_home/icons/hicolor"
id=eu.corvala.tessaro

# One Exec argument by the Desktop Entry rules: inside double quotes, " ` $ \
# take a backslash and % is doubled; then, as a string value, every backslash
# is doubled again.
exec_argument() {
    printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')"
}

mkdir -p "$apps" "$icons"
cp -R data/icons/hicolor/. "$icons/"

entry="$apps/$id.desktop"
temporary=$(mktemp "$apps/.$id.XXXXXX")
trap 'rm -f "$temporary"' EXIT
exec_line="Exec=$(exec_argument "$program")"
while IFS= read -r line || [ -n "$line" ]; do
    case $line in
        Exec=*) printf '%s\n' "$exec_line" ;;
        *) printf '%s\n' "$line" ;;
    esac
done < "data/$id.desktop" > "$temporary"
chmod 644 "$temporary"
mv -f "$temporary" "$entry"
trap - EXIT
# No cache is written: desktops watch these folders, and an icon cache in the
# user's folder would hide icons that other programs add there later.
