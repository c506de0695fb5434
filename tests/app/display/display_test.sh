#!/usr/bin/env bash
# The program on a real X display: Xvfb, a temporary start directory and profile. First a start
# with a drawing of 200,000 lines named on the command line, splash picture and all, ended
# through the menu with status 0. Then the program started with "-Automation" and a plan drawn in
# a colour nothing else uses. The window must
# show up under its title, be at least 800 x 600 and show the plan. Then a line is drawn with
# the mouse: Erzeugen > "&Strecke" by keys, two clicks in the view, the right button; the
# screenshot shows the line and no rubber band. Ändern > "&Verschieben" > "per &Cursor" by keys,
# a click on the line, a click 100 pixels below: the screenshot shows it there and nothing at the
# old place; "&Löschen" on it, the right button: no line pixel; Strg+Z: back; Strg+S saves it as
# "Geaendert.VLM", which, loaded without a window, holds the plan's elements and the line at the
# place it was moved to. A multiline: Erzeugen > "&Mehrfachlinie" by keys,
# three clicks, the right button; the screenshot shows its member lines and fills in the shipped
# definition's colours. A symbol: Erzeugen > "S&ymbol", the first entry of the chooser, Return, a
# click. Strg+S saves it all under a new name, and the saved drawing, loaded without a window,
# holds the plan's elements, the line, the multiline's pieces and axis in one group, and the
# symbol. The line editor: Ein&stellungen > "&Obektdefinition" > "&Strecken" by keys opens
# "Linienobjekte", Return closes it. A dimension: the "Strecke bemaßen" button, found in a
# screenshot by its picture, and three clicks; the screenshot shows it, and equals a full redraw
# (no marker left). Alt+I, S opens "Information Streckenobjekte". Strg+S saves it as
# "Bemassung.VLM", which, loaded without a window, holds six more elements in one group, only its
# text with association 5. &Filter > "Elementtypen" by keys, "Strecken" unticked, Return: the
# screenshot lacks the plan's colour; the same again: it is back. Alt+D, B ("&Datei",
# "&Beenden") ends the program with status 0, and the tables are written into the start
# directory.
#
#   display_test.sh <velmar> <velmar_display_check> <shipped start directory> <fixture folder>
#                   <velmar_display_stroke> <velmar_display_elements> <velmar_display_colours>
#                   <velmar_display_button>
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
stroke=$5
elements=$6
colours=$7
button=$8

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
printf '[Global]\nDirectory=%s/\n[Tip]\nStartUp=1\n' "$start" >"$work/config/VELMAR/VELMAR.ini"
# A drawing of 200,000 lines in rows of 1,000: its opening outlasts the splash picture's time.
awk 'BEGIN {
    printf "parvolinder velstrandomarkeiten (c)\nkelvo a 4 0 \nnd 4 Plan\ndd 1.1.2026 1.1.2026\n"
    printf "sd 1 0 0\nad 0 0\n   45 100 0.00 0.00 100.00 100.00 10.00 10.00 0 0 0\n"
    printf "gd 1.0 1.0\n   0.0 0.0\n   0.0 0.0\n   10000.0 10000.0\n   0\n"
    for (i = 0; i < 200000; i++) {
        x = (i % 1000) * 10; y = int(i / 1000) * 10
        printf "ep 2 1 0 0 1 0\n   0\n   0\nap 1 5 100\ngp %d %d\n   %d %d\n", x, y, x + 7, y + 5
    }
    printf "ee\n"
}' >"$start/Bilder/Gross.VLM"

cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
velmar=$1 check=$2 start=$3 work=$4 colour=$5 supp=$6 stroke=$7 colours=$8 button=$9
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The desktop's message bus library keeps a buffer to the end of the process.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
export XDG_CONFIG_HOME="$work/config"
# As the start command does: the engine's configuration names its folders from here.
cd "$start"
# A start with the large drawing named on the command line, splash picture and all: the window
# shows while the opening outlasts the splash, and the program ends through its menu.
"$velmar" "$start/Bilder/Gross.VLM" >"$work/large.log" 2>&1 &
pid=$!
if ! window=$(timeout 90 xdotool search --sync --onlyvisible --name '^Gross.VLM - Quendal-CAD$' | head -n 1) ||
    [ -z "$window" ]; then
    echo "no window titled 'Gross.VLM - Quendal-CAD'"
    kill "$pid" 2>/dev/null || true
    cat "$work/large.log"
    exit 1
fi
sleep 3
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 1
xdotool key b
status=0
timeout 60 tail --pid="$pid" -f /dev/null || status=$?
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the start with the large drawing ended with status $status"
    cat "$work/large.log"
    exit 1
fi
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
if ! seen=$("$check" "$work/shot.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"); then
    echo "$seen"
    cp "$work/shot.png" "${TMPDIR:-/tmp}/velmar-display-failed.png" || true
    finish
    exit 1
fi
echo "$seen"
# The plan's square, (0, 0) to (100, 100), spans this box: it maps world points to the screen.
printf '%s\n' "$seen" | awk '$1 == "box:" {print $2, $3, $4, $5}' >"$work/box.txt"
# Xvfb runs no window manager: focus the window, then type as a keyboard would.
xdotool windowfocus --sync "$window"
# A line with the mouse: its band follows the cursor between the clicks, through a point off
# the line's direction; after the second click the cursor moves on and the right button ends.
xdotool key alt+e
sleep 0.5
xdotool key s
sleep 0.5
x1=$((X + 300)) y1=$((Y + 300)) x2=$((X + 600)) y2=$((Y + 450))
bx=$((x1 + 100)) by=$((y1 - 60)) ex=$((x2 + 80)) ey=$((y2 - 100))
xdotool mousemove "$x1" "$y1"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$bx" "$by"
sleep 0.3
xdotool mousemove "$x2" "$y2"
sleep 0.3
xdotool click 1
sleep 0.5
xdotool mousemove "$ex" "$ey"
sleep 0.3
xdotool click 3
sleep 0.5
import -window root "$work/line.png"
if ! "$stroke" "$work/line.png" "$x1" "$y1" "$x2" "$y2" "$bx" "$by" "$ex" "$ey" "$colour"; then
    cp "$work/line.png" "${TMPDIR:-/tmp}/velmar-display-line-failed.png" || true
    finish
    exit 1
fi
# Shows the screenshot's segments to the stroke check; on failure keeps the picture and ends.
look() {
    local name=$1
    shift
    import -window root "$work/$name.png"
    if ! "$stroke" "$work/$name.png" "$colour" "$@"; then
        cp "$work/$name.png" "${TMPDIR:-/tmp}/velmar-display-$name-failed.png" || true
        finish
        exit 1
    fi
}
# Strg+S: the save dialog opens on the pictures folder and takes the name; once it has gone, the
# keyboard goes to the window again.
save_as() {
    xdotool key ctrl+s
    sleep 1
    xdotool type --delay 50 "$1"
    xdotool key Return
    for _ in $(seq 100); do
        [ -f "$start/Bilder/$1" ] && break
        sleep 0.1
    done
    if [ ! -f "$start/Bilder/$1" ]; then
        echo "Strg+S saved no Bilder/$1"
        finish
        exit 1
    fi
    sleep 0.5
    xdotool windowfocus --sync "$window"
}
# The line moved with the cursor: Alt+E opens "&Erzeugen", the right arrow the next menu,
# "&Ändern", on its first item "&Löschen"; v is shared by "&Verschieben" and "&Vordergrund": it
# opens the first one's submenu, where c is "per &Cursor". A click on the line, three quarters
# along (away from the plan's lines), picks it; its first end follows the mouse, and a click 100
# pixels below where that end was drops it.
xdotool key alt+e
sleep 0.5
xdotool key Right
sleep 0.5
xdotool key v
sleep 0.5
xdotool key c
sleep 0.5
qx=$(((x1 + 3 * x2) / 4)) qy=$(((y1 + 3 * y2) / 4))
xdotool mousemove "$qx" "$qy"
sleep 0.3
xdotool click 1
sleep 0.5
d1=$((y1 + 100)) d2=$((y2 + 100))
xdotool mousemove "$x1" $((y1 + 50))
sleep 0.3
xdotool mousemove "$x1" "$d1"
sleep 0.3
xdotool click 1
sleep 0.5
look moved line "$x1" "$d1" "$x2" "$d2" gone "$x1" "$y1" "$x2" "$y2"
# "&Löschen", the highlighted item, by Return; a click on the line, the right button ends.
xdotool key alt+e
sleep 0.5
xdotool key Right
sleep 0.5
xdotool key Return
sleep 0.5
xdotool mousemove "$qx" $((qy + 100))
sleep 0.3
xdotool click 1
sleep 0.5
xdotool click 3
sleep 0.5
look deleted gone "$x1" "$d1" "$x2" "$d2" gone "$x1" "$y1" "$x2" "$y2"
# Strg+Z brings it back.
xdotool key ctrl+z
sleep 0.5
look undone line "$x1" "$d1" "$x2" "$d2" gone "$x1" "$y1" "$x2" "$y2"
save_as Geaendert.VLM
echo "$x1 $d1 $x2 $d2" >"$work/moved.txt"
# A multiline below the line: a horizontal and then a vertical segment, the right button ends
# it. The definition the object bar starts with, as the program makes it without a definition
# file, fills between its members in the palette's black, red, green and blue (1 to 4).
xdotool key alt+e
sleep 0.5
xdotool key m
sleep 0.5
m1x=$((X + 120)) m2x=$((X + 420)) my=$((Y + 540)) m3y=$((Y + 380))
for point in "$m1x $my" "$m2x $my" "$m2x $m3y"; do
    # shellcheck disable=SC2086
    xdotool mousemove $point
    sleep 0.3
    xdotool click 1
    sleep 0.5
done
xdotool mousemove $((m2x + 120)) $((m3y - 60))
sleep 0.3
xdotool click 3
sleep 0.5
import -window root "$work/multiline.png"
if ! "$colours" "$work/multiline.png" $((m1x + 20)) $((my - 60)) $((m2x - m1x - 60)) 120 200 \
    000000 ff0000 00ff00 0000ff; then
    cp "$work/multiline.png" "${TMPDIR:-/tmp}/velmar-display-multiline-failed.png" || true
    finish
    exit 1
fi
# A symbol: the chooser opens on the general category; the first entry, Return, and the symbol
# follows the mouse until a click drops it.
xdotool key alt+e
sleep 0.5
xdotool key y
if ! chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^Symbolauswahl$' | head -n 1) ||
    [ -z "$chooser" ]; then
    echo "no window titled 'Symbolauswahl'"
    import -window root "${TMPDIR:-/tmp}/velmar-display-chooser-failed.png" || true
    finish
    exit 1
fi
sleep 1
xdotool windowfocus --sync "$chooser"
xdotool key Tab
sleep 0.3
xdotool key Home space
sleep 1
xdotool key Return
sleep 1
xdotool windowfocus --sync "$window"
xdotool mousemove $((X + 700)) $((Y + 560))
sleep 0.3
xdotool mousemove $((X + 720)) $((Y + 580))
sleep 0.3
xdotool click 1
sleep 0.5
import -window root "$work/symbol.png"
# Strg+S saves it all as "Strecke.VLM".
save_as Strecke.VLM
# Waits until no window of the title is shown any more.
gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "the window '$1' is still shown"
    import -window root "${TMPDIR:-/tmp}/velmar-display-dialog-failed.png" || true
    finish
    exit 1
}
# Waits for a dialog of the title and closes it by Return.
dialog() {
    local shown
    if ! shown=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
        [ -z "$shown" ]; then
        echo "no window titled '$1'"
        import -window root "${TMPDIR:-/tmp}/velmar-display-dialog-failed.png" || true
        finish
        exit 1
    fi
    sleep 1
    xdotool windowfocus --sync "$shown"
    xdotool key Return
    gone "$1"
    xdotool windowfocus --sync "$window"
}
# The line editor: Alt+S opens "Ein&stellungen", o "&Obektdefinition", s "&Strecken".
xdotool key alt+s
sleep 0.5
xdotool key o
sleep 0.5
xdotool key s
dialog '^Linienobjekte$'
# Clicks the tool-bar button of the command, found in a screenshot by its picture.
press_button() {
    local found
    import -window root "$work/bar.png"
    if ! found=$("$button" "$work/bar.png" "$1"); then
        cp "$work/bar.png" "${TMPDIR:-/tmp}/velmar-display-bar-failed.png" || true
        finish
        exit 1
    fi
    # shellcheck disable=SC2086
    xdotool mousemove $found
    sleep 0.3
    xdotool click 1
    sleep 0.5
}
# A dimension right of the plan's square: "Strecke bemaßen" (32910), its two points and the
# position above them; the right button ends the command.
p1x=$((X + 770)) p2x=$((X + 900)) py=$((Y + 300)) qy=$((Y + 220))
import -window root "$work/undimensioned.png"
press_button 32910
for point in "$p1x $py" "$p2x $py" "$(((p1x + p2x) / 2)) $qy"; do
    # shellcheck disable=SC2086
    xdotool mousemove $point
    sleep 0.3
    xdotool click 1
    sleep 0.5
done
xdotool click 3
sleep 0.5
# The dimension is shown; the window equals a full redraw ("Bild neu zeichnen", 32958): no marker
# stays. The pointer rests outside the compared area.
xdotool mousemove $((p2x + 60)) $((qy - 30))
sleep 0.3
import -window root "$work/dimension.png"
press_button 32958
xdotool mousemove $((p2x + 60)) $((qy - 30))
sleep 1
import -window root "$work/redrawn.png"
area="$((p2x - p1x + 40))x$((py - qy + 40))+$((p1x - 20))+$((qy - 20))"
differing() {
    # compare ends with status 1 when the pictures differ.
    { compare -metric AE -extract "$area" "$1" "$2" null: 2>&1 >/dev/null || true; } |
        awk '{print int($1)}'
}
drawn=$(differing "$work/undimensioned.png" "$work/dimension.png")
left_over=$(differing "$work/dimension.png" "$work/redrawn.png")
if [ "$drawn" -lt 20 ] || [ "$left_over" -ne 0 ]; then
    echo "the dimension changed $drawn pixels; $left_over pixels differ from a full redraw"
    cp "$work/undimensioned.png" "$work/dimension.png" "$work/redrawn.png" "${TMPDIR:-/tmp}/" || true
    finish
    exit 1
fi
# Alt+I opens "&Information", s "&Streckenobjekte".
xdotool key alt+i
sleep 0.5
xdotool key s
dialog '^Information Streckenobjekte$'
save_as Bemassung.VLM

# ---- The element-kind filter by keys: Alt+F opens "&Filter" on "Folien", Down moves to
# "Elementtypen", Return opens "Darzustellende Elemente" with "Strecken", its first box, in the
# focus; space unticks it and Return closes with OK. The plan's lines are gone from the
# screenshot; the same keys again tick the box and bring them back.
kinds() {
    xdotool key alt+f
    sleep 0.5
    xdotool key Down
    sleep 0.3
    xdotool key Return
    local shown
    if ! shown=$(timeout 30 xdotool search --sync --onlyvisible --name '^Darzustellende Elemente$' |
        head -n 1) || [ -z "$shown" ]; then
        echo "no window titled 'Darzustellende Elemente'"
        import -window root "${TMPDIR:-/tmp}/velmar-display-kinds-failed.png" || true
        finish
        exit 1
    fi
    sleep 1
    xdotool windowfocus --sync "$shown"
    xdotool key space
    sleep 0.3
    xdotool key Return
    gone '^Darzustellende Elemente$'
    xdotool windowfocus --sync "$window"
    sleep 1
    import -window root "$work/$1.png"
}
kinds unlined
if "$check" "$work/unlined.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"; then
    echo "the plan's lines are still shown without \"Strecken\""
    cp "$work/unlined.png" "${TMPDIR:-/tmp}/velmar-display-unlined-failed.png" || true
    finish
    exit 1
fi
kinds relined
if ! "$check" "$work/relined.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"; then
    echo "the plan's lines did not come back with \"Strecken\""
    cp "$work/relined.png" "${TMPDIR:-/tmp}/velmar-display-relined-failed.png" || true
    finish
    exit 1
fi
# ---- end of the element-kind filter

# ---- Element properties: a double click on the left side of the plan's square opens
# "Parameter: Strecke"; Escape closes it, and the plan keeps its colour ("Abbrechen" changes
# nothing, so the end below asks no save question either).
read -r left top right bottom <"$work/box.txt"
xdotool mousemove $((left + 1)) $(((top + bottom) / 2))
sleep 0.3
xdotool click --repeat 2 --delay 80 1
if ! shown=$(timeout 30 xdotool search --sync --onlyvisible --name '^Parameter: Strecke$' |
    head -n 1) || [ -z "$shown" ]; then
    echo "no window titled 'Parameter: Strecke' after the double click"
    import -window root "${TMPDIR:-/tmp}/velmar-display-properties-failed.png" || true
    finish
    exit 1
fi
sleep 1
xdotool windowfocus --sync "$shown"
xdotool key Escape
gone '^Parameter: Strecke$'
xdotool windowfocus --sync "$window"
sleep 0.5
import -window root "$work/properties.png"
if ! seen=$("$check" "$work/properties.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"); then
    echo "$seen"
    cp "$work/properties.png" "${TMPDIR:-/tmp}/velmar-display-properties-failed.png" || true
    finish
    exit 1
fi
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
    import -window root "${TMPDIR:-/tmp}/velmar-display-end-failed.png" || true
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

# ---- The 3-D view: the program again on the plan, whose walls carry heights. Alt+A, 3 opens
# "3D-Ansicht" with the walls (the plan's colour) on its canvas; Return takes the picture into
# the main window, where the walls stand in a place of their own; Alt+D, B ends the program
# without a question.
"$velmar" -Automation "$start/Bilder/Plan.VLM" >"$work/velmar.log" 2>&1 &
pid=$!
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Plan.VLM - Quendal-CAD$' | head -n 1) ||
    [ -z "$window" ]; then
    echo "no window titled 'Plan.VLM - Quendal-CAD' for the 3-D view"
    finish
    exit 1
fi
sleep 2
xdotool windowfocus --sync "$window"
xdotool key alt+a
sleep 0.5
xdotool key 3
if ! shown=$(timeout 30 xdotool search --sync --onlyvisible --name '^3D-Ansicht$' | head -n 1) ||
    [ -z "$shown" ]; then
    echo "no window titled '3D-Ansicht'"
    import -window root "${TMPDIR:-/tmp}/velmar-display-dialog-failed.png" || true
    finish
    exit 1
fi
sleep 2
eval "$(xdotool getwindowgeometry --shell "$shown")"
import -window root "$work/3d.png"
walls=$(convert "$work/3d.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage txt:- |
    grep -ci '#12C94D' || true)
if [ "$walls" -lt 50 ]; then
    echo "the 3-D dialog shows $walls pixels of the walls' colour"
    cp "$work/3d.png" "${TMPDIR:-/tmp}/velmar-display-3d-failed.png" || true
    finish
    exit 1
fi
xdotool windowfocus --sync "$shown"
xdotool key Return
sleep 2
import -window root "$work/3d-view.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
if ! seen=$("$check" "$work/3d-view.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"); then
    echo "the main window shows no walls after the 3-D dialog's OK: $seen"
    cp "$work/3d-view.png" "${TMPDIR:-/tmp}/velmar-display-3d-failed.png" || true
    finish
    exit 1
fi
pictured=$(printf '%s\n' "$seen" | awk '$1 == "box:" {print $2, $3, $4, $5}')
if [ "$pictured" = "$(cat "$work/box.txt")" ]; then
    echo "the main window still shows the plan, not its 3-D picture ($pictured)"
    cp "$work/3d-view.png" "${TMPDIR:-/tmp}/velmar-display-3d-failed.png" || true
    finish
    exit 1
fi
# Without a window manager the closed dialog hands the focus back to no one.
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 1
xdotool key b
for _ in $(seq 600); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
    [ -z "$state" ] || [ "${state#Z}" != "$state" ] && break
    sleep 0.1
done
if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then
    echo "the program did not end after Alt+D, B from the 3-D picture"
    import -window root "${TMPDIR:-/tmp}/velmar-display-end-failed.png" || true
    finish
    exit 1
fi
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status after the 3-D picture"
    cat "$work/velmar.log"
    exit 1
fi
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$velmar" "$check" "$start" "$work" "$colour" \
    "$(cd "$(dirname "$0")" && pwd)/display_lsan.supp" "$stroke" "$colours" "$button"
if [ ! -f "$start/LAYER.REM" ]; then
    echo "no LAYER.REM in the start directory"
    exit 1
fi
# The saved drawing, loaded without a window: the plan's elements and the new line, which carry
# no group and no association; the multiline's pieces (association 6) and its axis (a polyline
# with associations 6 and 7) in one group; the symbol with its name.
plan_elements=$("$elements" "$start/INIT/CONFIG" "$start/Bilder/" Plan.VLM)
# Lists the saved drawing's elements into the file; its plain ones (no group, no definition; the
# plan's walls carry heights) must be the plan's and one.
list_plain() {
    "$elements" "$start/INIT/CONFIG" "$start/Bilder/" "$1" list >"$2"
    plain=$(awk '$2 == 0 && $3 == 0 && $5 == 0 && $6 == "-"' "$2" | wc -l)
    if [ "$plain" -ne $((plan_elements + 1)) ]; then
        echo "$1 holds $plain plain elements, the plan $plan_elements"
        cat "$2"
        exit 1
    fi
}
list_plain Strecke.VLM "$work/saved.txt"
axis=$(awk '$3 == 1 && $4 == 1 {print $1, $2}' "$work/saved.txt")
group=${axis#* }
if [ "$(printf '%s\n' "$axis" | grep -c .)" -ne 1 ] || [ "${axis%% *}" -ne 3 ] || [ "$group" -eq 0 ]; then
    echo "no single multiline axis in a group: '$axis'"
    cat "$work/saved.txt"
    exit 1
fi
lines=$(awk -v g="$group" '$1 == 2 && $2 == g && $3 == 1 && $4 == 0' "$work/saved.txt" | wc -l)
areas=$(awk -v g="$group" '$1 != 2 && $2 == g && $3 == 1 && $4 == 0' "$work/saved.txt" | wc -l)
strays=$(awk -v g="$group" '$3 == 1 && $2 != g' "$work/saved.txt" | wc -l)
if [ "$lines" -lt 2 ] || [ "$areas" -lt 1 ] || [ "$strays" -ne 0 ]; then
    echo "the multiline's pieces: $lines lines, $areas areas in group $group, $strays elsewhere"
    cat "$work/saved.txt"
    exit 1
fi
# The drawing saved after the move, deletion and undo: the plan's elements and the line, at the
# place it was moved to (its ends within 3 pixels, mapped through the box of the plan's square,
# whose lines are drawn a few pixels wide).
list_plain Geaendert.VLM "$work/changed.txt"
read -r left top right bottom <"$work/box.txt"
read -r mx1 my1 mx2 my2 <"$work/moved.txt"
# The plan's lines have only the coordinates 0 and 100.
placed=$(awk -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" \
    -v x1="$mx1" -v y1="$my1" -v x2="$mx2" -v y2="$my2" '
    function off(v) { return v != 0 && v != 100 }
    function near(a, b) { return a - b <= 3 && b - a <= 3 }
    $1 == 2 && NF == 10 && (off($7) || off($8) || off($9) || off($10)) {
        px1 = (l + r) / 2 + ($7 - 50) * (r - l) / 100; py1 = (t + b) / 2 - ($8 - 50) * (b - t) / 100
        px2 = (l + r) / 2 + ($9 - 50) * (r - l) / 100; py2 = (t + b) / 2 - ($10 - 50) * (b - t) / 100
        printf "line at %.1f,%.1f-%.1f,%.1f on the screen, moved to %d,%d-%d,%d\n", px1, py1, px2, py2, x1, y1, x2, y2 > "/dev/stderr"
        if (near(px1, x1) && near(py1, y1) && near(px2, x2) && near(py2, y2)) n++
    }
    END { print n + 0 }' "$work/changed.txt")
if [ "$placed" -ne 1 ]; then
    echo "Geaendert.VLM holds no line at the place it was moved to"
    cat "$work/changed.txt"
    exit 1
fi
symbols=$(awk '$6 == "BAUM"' "$work/saved.txt" | wc -l)
if [ "$symbols" -ne 1 ]; then
    echo "the saved drawing holds $symbols symbols named BAUM"
    cat "$work/saved.txt"
    exit 1
fi
# The drawing saved after the dimension: six elements more, in one group of their own, only its
# text (type 8) with association 5.
"$elements" "$start/INIT/CONFIG" "$start/Bilder/" Bemassung.VLM list >"$work/dimensioned.txt"
more=$(($(wc -l <"$work/dimensioned.txt") - $(wc -l <"$work/saved.txt")))
named=$(awk '$5 == 1 {print $1, $2}' "$work/dimensioned.txt")
group=${named#* }
if [ "$more" -ne 6 ] || [ "$(printf '%s\n' "$named" | grep -c .)" -ne 1 ] ||
    [ "${named%% *}" -ne 8 ] || [ "$group" -eq 0 ] ||
    [ "$(awk -v g="$group" '$2 == g' "$work/dimensioned.txt" | wc -l)" -ne 6 ]; then
    echo "Bemassung.VLM: $more elements more; association 5 on '$named'"
    cat "$work/dimensioned.txt"
    exit 1
fi

# The DXF import in the window: the fixture DXF's line of colour 3 becomes palette entry 100
# through the test's colour table, the only colour that entry shows then. Datei > Import > "&DXF"
# by keys (Alt+D, I, D), the path typed into the file dialog, Return: the window's title becomes
# "Ohne Namen" and the screenshot holds the colour. Alt+D, B then ends without a question,
# status 0.
awk '{ print ($1 == 3 ? "3 100" : $0) }' "$shipped/dxfcol.txt" >"$start/dxfcol.txt"
grep -q '^3 100$' "$start/dxfcol.txt"
cp "$fixtures/../dxf/plan_r12.dxf" "$start/Bilder/Import.DXF"
cat >"$work/dxf.sh" <<'DXF'
#!/usr/bin/env bash
set -euo pipefail
velmar=$1 check=$2 start=$3 work=$4 colour=$5 supp=$6
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
export XDG_CONFIG_HOME="$work/config"
cd "$start"
"$velmar" >"$work/dxf.log" 2>&1 &
pid=$!
finish() {
    kill "$pid" 2>/dev/null || true
    cat "$work/dxf.log"
}
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name ' - Quendal-CAD$' | head -n 1) ||
    [ -z "$window" ]; then
    echo "no program window for the DXF import"
    finish
    exit 1
fi
sleep 2
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 0.5
xdotool key i
sleep 0.5
xdotool key d
if ! dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Öffnen$' | head -n 1) ||
    [ -z "$dialog" ]; then
    echo "no file dialog after Alt+D, I, D"
    import -window root "${TMPDIR:-/tmp}/velmar-display-dxf-failed.png" || true
    finish
    exit 1
fi
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$start/Bilder/Import.DXF"
xdotool key Return
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Ohne Namen - Quendal-CAD$' >/dev/null; then
    echo "no window titled 'Ohne Namen - Quendal-CAD' after the import"
    import -window root "${TMPDIR:-/tmp}/velmar-display-dxf-failed.png" || true
    finish
    exit 1
fi
sleep 2
import -window root "$work/dxf.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
if ! seen=$("$check" "$work/dxf.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"); then
    echo "the imported drawing does not show palette entry 100: $seen"
    cp "$work/dxf.png" "${TMPDIR:-/tmp}/velmar-display-dxf-failed.png" || true
    finish
    exit 1
fi
echo "DXF import: $seen"
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 0.5
xdotool key b
status=0
timeout 60 tail --pid="$pid" -f /dev/null || status=$?
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status after the DXF import"
    cat "$work/dxf.log"
    exit 1
fi
DXF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/dxf.sh" "$velmar" "$check" "$start" "$work" \
    "$colour" "$(cd "$(dirname "$0")" && pwd)/display_lsan.supp"

# Printing: the program on the plan again; Strg+P opens "Plotten", Return takes its preset (the
# sheet fitted), Return in the print dialog prints into the file it offers where no printer is
# installed, "Bilder/Plan.pdf"; the page, rendered by pdftoppm, shows the plan's colour. The
# program then ends without a question, since the plot left the drawing unchanged.
if command -v pdftoppm >/dev/null 2>&1; then
    cat >"$work/print.sh" <<'PRINT'
#!/usr/bin/env bash
set -euo pipefail
velmar=$1 start=$2 work=$3 colour=$4 supp=$5
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
export XDG_CONFIG_HOME="$work/config"
cd "$start"
rm -f "$start/Bilder/Plan.pdf"
"$velmar" -Automation "$start/Bilder/Plan.VLM" >"$work/print.log" 2>&1 &
pid=$!
finish() {
    kill "$pid" 2>/dev/null || true
    cat "$work/print.log"
}
# Waits for a window of the title, focuses it and presses Return.
press_return() {
    local shown
    if ! shown=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
        [ -z "$shown" ]; then
        echo "no window titled '$1'"
        import -window root "${TMPDIR:-/tmp}/velmar-display-print-failed.png" || true
        finish
        exit 1
    fi
    sleep 1
    xdotool windowfocus --sync "$shown"
    xdotool key Return
}
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Plan.VLM - Quendal-CAD$' | head -n 1) ||
    [ -z "$window" ]; then
    echo "no window titled 'Plan.VLM - Quendal-CAD'"
    finish
    exit 1
fi
sleep 2
xdotool windowfocus --sync "$window"
xdotool key ctrl+p
press_return '^Plotten$'
press_return '^(Print|Drucken)'
for _ in $(seq 300); do
    [ -s "$start/Bilder/Plan.pdf" ] && break
    sleep 0.1
done
sleep 1
if [ ! -s "$start/Bilder/Plan.pdf" ]; then
    echo "no Bilder/Plan.pdf after Strg+P, Return, Return"
    import -window root "${TMPDIR:-/tmp}/velmar-display-print-failed.png" || true
    finish
    exit 1
fi
pdftoppm -r 100 -png -aa no -aaVector no -singlefile "$start/Bilder/Plan.pdf" "$work/plan"
# The plan's colour, each channel within 3 of it.
want_r=$((16#${colour:0:2})) want_g=$((16#${colour:2:2})) want_b=$((16#${colour:4:2}))
found=$(convert "$work/plan.png" -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk -v r="$want_r" -v g="$want_g" -v b="$want_b" '
    function near(a, b) { return a - b <= 3 && b - a <= 3 }
    near($2, r) && near($3, g) && near($4, b) { n += $1 }
    END { print n + 0 }')
if [ "$found" -lt 100 ]; then
    echo "the printed page shows $found pixels of the plan's colour"
    cp "$work/plan.png" "${TMPDIR:-/tmp}/velmar-display-print-page.png" || true
    finish
    exit 1
fi
echo "printed page: $found pixels of the plan's colour"
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 1
xdotool key b
for _ in $(seq 600); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
    [ -z "$state" ] || [ "${state#Z}" != "$state" ] && break
    sleep 0.1
done
if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then
    echo "the program did not end after printing and Alt+D, B (a save question?)"
    import -window root "${TMPDIR:-/tmp}/velmar-display-print-end-failed.png" || true
    finish
    exit 1
fi
wait "$pid" || true
PRINT
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/print.sh" "$velmar" "$start" "$work" \
        "$colour" "$(cd "$(dirname "$0")" && pwd)/display_lsan.supp"
else
    echo "pdftoppm not installed: the print step needs poppler-utils"
fi

# The CADdy import in the window: the fixture's lines of CADdy colour 16 become palette entry 17,
# given a colour nothing else shows. Datei > Import > "&CADdy" > "&PIC" by keys (Alt+D, I, C, P),
# the path typed into the file dialog, Return; Escape at the INF file's dialog, Return at the
# summary: the screenshot holds the colour. Strg+S saves it as "Figuren.VLM", which, loaded
# without a window, holds the fixture's two lines; Alt+D, B ends the program with status 0.
caddy_colour=8b3de1
sed -i 's/^ 17 xxx .*$/ 17 xxx 139  61 225\r/' "$start/INIT/colors.txt"
grep -q '^ 17 xxx 139  61 225' "$start/INIT/colors.txt"
cp "$fixtures/../formats/caddy/figuren.pic" "$start/Bilder/Figuren.PIC"
rm -f "$start/Bilder/Figuren.VLM"
cat >"$work/caddy.sh" <<'CADDY'
#!/usr/bin/env bash
set -euo pipefail
velmar=$1 check=$2 start=$3 work=$4 colour=$5 supp=$6
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
export XDG_CONFIG_HOME="$work/config"
cd "$start"
"$velmar" >"$work/caddy.log" 2>&1 &
pid=$!
finish() {
    import -window root "${TMPDIR:-/tmp}/velmar-display-caddy-failed.png" || true
    kill "$pid" 2>/dev/null || true
    cat "$work/caddy.log"
}
# The id of the visible window of the title, once it shows.
shown() {
    local id
    if ! id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
        [ -z "$id" ]; then
        echo "no window titled '$1' $2" >&2
        return 1
    fi
    printf '%s\n' "$id"
}
# Waits until the window has gone.
gone() {
    for _ in $(seq 300); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    echo "the window '$2' stayed" >&2
    return 1
}
window=$(shown ' - Quendal-CAD$' "for the CADdy import") || { finish; exit 1; }
sleep 2
xdotool windowfocus --sync "$window"
for key in alt+d i c p; do
    xdotool key "$key"
    sleep 0.5
done
dialog=$(shown '^Öffnen$' "after Alt+D, I, C, P") || { finish; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$start/Bilder/Figuren.PIC"
xdotool key Return
gone "$dialog" '^Öffnen$' || { finish; exit 1; }
# The INF file's dialog: Escape reads the drawing without one.
inf=$(shown '^Öffnen$' "for the INF file") || { finish; exit 1; }
xdotool windowfocus --sync "$inf"
sleep 0.5
xdotool key Escape
gone "$inf" '^Öffnen$' || { finish; exit 1; }
# The summary's box takes the keyboard: Return closes it.
sleep 1
xdotool key Return
sleep 2
import -window root "$work/caddy.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
if ! seen=$("$check" "$work/caddy.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$colour"); then
    echo "the imported drawing does not show palette entry 17: $seen"
    cp "$work/caddy.png" "${TMPDIR:-/tmp}/velmar-display-caddy-failed.png" || true
    kill "$pid" 2>/dev/null || true
    cat "$work/caddy.log"
    exit 1
fi
echo "CADdy import: $seen"
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
sleep 1
xdotool type --delay 50 "Figuren.VLM"
xdotool key Return
for _ in $(seq 100); do
    [ -f "$start/Bilder/Figuren.VLM" ] && break
    sleep 0.1
done
if [ ! -f "$start/Bilder/Figuren.VLM" ]; then
    echo "Strg+S saved no Bilder/Figuren.VLM"
    finish
    exit 1
fi
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key alt+d
sleep 0.5
xdotool key b
status=0
timeout 60 tail --pid="$pid" -f /dev/null || status=$?
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status after the CADdy import"
    cat "$work/caddy.log"
    exit 1
fi
CADDY
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/caddy.sh" "$velmar" "$check" "$start" "$work" \
    "$caddy_colour" "$(cd "$(dirname "$0")" && pwd)/display_lsan.supp"
"$elements" "$start/INIT/CONFIG" "$start/Bilder/" Figuren.VLM list >"$work/figuren.txt"
figures=$(awk '$1 == 2 && NF == 10 && $7 == 10 && $8 == 10 &&
    (($9 == 200 && $10 == 10) || ($9 == 10 && $10 == 150))' "$work/figuren.txt" | wc -l)
if [ "$figures" -ne 2 ]; then
    echo "Figuren.VLM holds $figures of the fixture's two lines"
    cat "$work/figuren.txt"
    exit 1
fi
