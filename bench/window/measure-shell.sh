#!/bin/bash
# Measures the program beside a bare Qt Widgets window, as a user meets them
# (fresh Xvfb, private D-Bus session, fresh home), with eight paired shops of
# 200 conversations each on loopback HTTPS and a conversation of 1,000
# messages open:
#   1. bare window (reference) and the program with its window shown:
#      start to first window and PSS (conversation open);
#   2. bare window and the program hidden to the tray (Ctrl+W after opening
#      the conversation), poll period 30 s: CPU and wake-ups over 60 s;
#   3. the floor of one poll over a kept-alive TLS connection (tessaro-bench);
#   4. one more hidden run: the program's wake-ups second by second over
#      70 s, which should all fall on the poll ticks.
# Prints the table with the ratios. Needs root (the shops' certificate is
# trusted through a private mount of /etc/ssl/certs), the shared window
# measurement kit (MEASURE_KIT, default ../shared/bench/window from the
# checkout), a built tree (build/corvala-tessaro, build/benchshops,
# build/tessaro-bench), gnome-keyring, xdotool and openssl.
#
#   bash bench/window/measure-shell.sh            # RUNS=5 by default
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
kit=${MEASURE_KIT:-$repo/../shared/bench/window}
[ -x "$kit/measure.sh" ] || kit=/work/shared/bench/window
RUNS=${RUNS:-5}
[ "$(id -u)" = 0 ] || { echo "measure-shell.sh: run as root" >&2; exit 1; }
for f in "$repo/build/corvala-tessaro" "$repo/build/benchshops"; do
  [ -x "$f" ] || { echo "measure-shell.sh: build first ($f missing)" >&2; exit 1; }
done

# The buses this script starts itself start no service by name, as the tests'
# do: what the program meets is what the script starts (the keyring), never a
# notification server or other service the machine happens to have installed.
bus_config=$repo/tests/support/session-bus.conf

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-window.XXXXXX")
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
raw=$work/raw.tsv

# --- the shops: keys in a template keyring, the HTTPS shops, the two files ---
tpl=$work/tpl
mkdir -p "$tpl"/{home,data,config,cache,runtime} "$work/certs"
chmod 700 "$tpl/runtime"
(
  export HOME=$tpl/home XDG_DATA_HOME=$tpl/data XDG_CONFIG_HOME=$tpl/config XDG_CACHE_HOME=$tpl/cache \
         XDG_RUNTIME_DIR=$tpl/runtime
  dbus-run-session --config-file="$bus_config" -- bash -c '
    eval "$(echo "" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
      sleep 0.02
    done
    "$0" keys "$1"; rc=$?
    [ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
    exit $rc' "$repo/build/benchshops" "$work/keys.tsv"
) 2>/dev/null
"$repo/build/benchshops" serve "$work/keys.tsv" "$work/roots.txt" "$work/shop.pem" &
server=$!
for _ in $(seq 100); do [ -s "$work/roots.txt" ] && break; sleep 0.1; done
XDG_DATA_HOME=$tpl/data "$repo/build/benchshops" files "$work/keys.tsv" "$work/roots.txt"
cp -a /etc/ssl/certs/. "$work/certs/"
cp "$work/shop.pem" "$work/certs/tessaro-bench-shop.pem"
openssl rehash "$work/certs" 2>/dev/null

# --- what each measured run starts: both programs through the same steps ------
# The template's files into the fresh home, an unlocked keyring started outside
# the measured process tree, the shops' certificate trusted, then the program.
# ACT: "open" clicks the first conversation; "hide" then closes the window to
# the tray. The actor runs outside the measured tree too.
cat > "$work/start.sh" <<WRAP
#!/bin/bash
act=\$1; shift
cp -a "$tpl/data/." "\$XDG_DATA_HOME/"
(echo "" | env -u MEASURE_TAG gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 &)
for _ in \$(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
  sleep 0.02
done
if [ "\$act" != none ]; then
  (env -u MEASURE_TAG setsid bash -c '
    sleep 3; xdotool mousemove 210 250 click 1
    if [ "\$0" = hide ]; then sleep 3; xdotool key ctrl+w; fi' "\$act" >/dev/null 2>&1 &)
fi
exec unshare -m --propagation private -- bash -c 'mount --bind "$work/certs" /etc/ssl/certs && exec "\$@"' _ "\$@"
WRAP
chmod +x "$work/start.sh"

bash "$kit/bare-qt/build.sh" >/dev/null
bare=${TMPDIR:-/tmp}/bare-qt-build/bare-qt
measure() { # LABEL IDLE COMMAND
  LABEL=$1 IDLE=$2 RUNS=$RUNS RAW=$raw NETNS=0 RUN_AS= bash "$kit/measure.sh" "$3" >/dev/null
}
measure "bare window, shown" 30 "$work/start.sh none $bare"
measure "program, shown, conversation open" 30 "$work/start.sh open $repo/build/corvala-tessaro"
measure "bare window, idle 60 s" 60 "$work/start.sh none $bare"
measure "program, hidden in the tray, idle 60 s" 60 "$work/start.sh hide $repo/build/corvala-tessaro"

floor_us=n/a
if [ -x "$repo/build/tessaro-bench" ]; then
  floor_us=$("$repo/build/tessaro-bench" --benchmark_filter='^BM_PollOverKeptAliveTls' --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_PollOverKeptAliveTls/ { t = $3; u = $5; gsub(/"/, "", u); print (u == "ns" ? t / 1000 : u == "ms" ? t * 1000 : t) }')
fi

# Wake-ups second by second while hidden (voluntary context switches of all
# threads; a negative step is a pool thread that ended).
profile=$(
  d=$work/profile; mkdir -p "$d"/{home,data,config,cache,runtime}; chmod 700 "$d/runtime"
  HOME=$d/home XDG_DATA_HOME=$d/data XDG_CONFIG_HOME=$d/config XDG_CACHE_HOME=$d/cache XDG_RUNTIME_DIR=$d/runtime \
  xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session --config-file="$bus_config" -- bash -c '
    "$0" hide "$1" >/dev/null 2>&1 & p=$!
    sum() { cat /proc/$p/task/*/status 2>/dev/null | awk "/^voluntary_ctxt_switches/ { s += \$2 } END { print s }"; }
    sleep 8; prev=$(sum); line=
    for _ in $(seq 70); do sleep 1; now=$(sum); line="$line $((now - prev))"; prev=$now; done
    echo $line; kill -TERM $p; wait $p' "$work/start.sh" "$repo/build/corvala-tessaro" 2>/dev/null || true)

echo
bash "$kit/summarize.sh" --header "$raw"
echo
awk -F'\t' -v floor="$floor_us" '
  $1 == "label" { next }
  { n[$1]++; s[$1, n[$1]] = $3; p[$1, n[$1]] = $4; c[$1, n[$1]] = $9; w[$1, n[$1]] = $12 }
  function med(arr, l,   k, i, j, t, v) { k = n[l]; for (i = 1; i <= k; i++) v[i] = arr[l, i] + 0
    for (i = 2; i <= k; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2 }
  END {
    b = "bare window, shown"; a = "program, shown, conversation open"
    bi = "bare window, idle 60 s"; h = "program, hidden in the tray, idle 60 s"
    printf "| figure (medians) | bare window | program | ratio | aim |\n| --- | --- | --- | --- | --- |\n"
    printf "| start to first window, ms | %.0f | %.0f | %.2f | <= 2 |\n", med(s, b), med(s, a), med(s, a) / med(s, b)
    printf "| PSS, MB | %.1f | %.1f | %.2f | <= 2 |\n", med(p, b) / 1024, med(p, a) / 1024, med(p, a) / med(p, b)
    printf "| hidden: CPU ms / 60 s | %.0f | %.0f | | |\n", med(c, bi), med(c, h)
    printf "| hidden: wake-ups / 60 s | %.0f | %.0f | | 2 polls of 8 shops |\n", med(w, bi), med(w, h)
    if (floor != "n/a" && floor > 0)
      printf "| CPU per shop poll (hidden CPU / 16), ms | | %.2f | %.2f x floor %.2f ms | <= 3 |\n",
        med(c, h) / 16, med(c, h) / 16 / (floor / 1000), floor / 1000
  }' "$raw"
echo
echo "Wake-ups per second while hidden (poll period 30 s): $profile"
