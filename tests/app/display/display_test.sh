#!/usr/bin/env bash
# The program on a real X display: Xvfb, a temporary start directory and profile, the program
# started with "-Automation" and a plan drawn in a colour nothing else uses. The window must
# show up under its title, be at least 800 x 600 and show the plan; Alt+D, B ("&Datei",
# "&Beenden") ends it with status 0, and the tables are written into the start directory.
#
#   display_test.sh <velmar> <velmar_display_check> <shipped start directory> <fixture folder>
set -euo pipefail

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "Xvfb not installed: install xvfb and xauth (scripts/debian-packages.txt)"
    exit 77
fi
for tool in xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool not installed: install the packages of scripts/debian-packages.txt"
        exit 1
    fi
done

velmar=$1
check=$2
shipped=$3
fixtures=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start="$work/start"
mkdir -p "$start" "$work/config/VELMAR"
cp -R "$shipped"/. "$start"/
cp "$fixtures/Plan.VLM" "$start/Bilder/Plan.VLM"
# Palette entry 100 gets the colour only the plan uses.
colour=12c94d
sed -i 's/^100 xxx .*$/100 xxx  18 201  77\r/' "$start/INIT/colors.txt"
grep -q '^100 xxx  18 201  77' "$start/INIT/colors.txt"
printf '[Global]\nDirectory=%s/\n' "$start" >"$work/config/VELMAR/VELMAR.ini"

cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
velmar=$1 check=$2 start=$3 work=$4 colour=$5 supp=$6
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The desktop's message bus library keeps a buffer to the end of the process.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
export XDG_CONFIG_HOME="$work/config"
# As the start command does: the engine's configuration names its folders from here.
cd "$start"
"$velmar" -Automation "$start/Bilder/Plan.VLM" >"$work/velmar.log" 2>&1 &
pid=$!
finish() {
    kill "$pid" 2>/dev/null || true
    cat "$work/velmar.log"
}
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Plan.VLM - Quendal-CAD$' | head -n 1) ||
    [ -z "$window" ]; then
    echo "no window titled 'Plan.VLM - Quendal-CAD'"
    finish
    exit 1
fi
# The first picture comes with the first paints after the window shows.
sleep 2
import -window root "$work/shot.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
if ! "$check" "$work/shot.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"; then
    cp "$work/shot.png" "${TMPDIR:-/tmp}/velmar-display-failed.png" || true
    finish
    exit 1
fi
# Xvfb runs no window manager: focus the window, then type as a keyboard would.
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 1
xdotool key b
# The program must end by itself within a minute (an ended child stays a zombie until waited).
for _ in $(seq 600); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
    [ -z "$state" ] || [ "${state#Z}" != "$state" ] && break
    sleep 0.1
done
if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then
    echo "the program did not end after Alt+D, B"
    finish
    exit 1
fi
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status"
    cat "$work/velmar.log"
    exit 1
fi
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$velmar" "$check" "$start" "$work" "$colour" \
    "$(cd "$(dirname "$0")" && pwd)/display_lsan.supp"
if [ ! -f "$start/LAYER.REM" ]; then
    echo "no LAYER.REM in the start directory"
    exit 1
fi
