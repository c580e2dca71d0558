#!/usr/bin/env bash
# The Windows program as a user meets it, under Wine in the X server with_xvfb.sh gives: the zip
# unpacked into a folder of its own, or an installed brindale.exe, started, typed into with
# xdotool, closed through the window manager. The sheet is kept in the user's local application
# data, and TEMP, where earlier versions kept it, is a folder of its own; both have names that
# are not ASCII, as a Windows user's often are.
#   usage: with_xvfb.sh wine_e2e.sh brindale-<version>-windows-x86_64.zip|brindale.exe [screenshot.png]
# WINEPREFIX names a prefix that wineboot has made.
set -euo pipefail
program=$(realpath "$1")
screenshot=${2:-}
# A Linux platform name would leave Qt for Windows without a platform.
unset QT_QPA_PLATFORM
export WINEDEBUG=-all

work=$(mktemp -d /tmp/brindale-wine-e2e.XXXXXX)
temp_windows='C:\brindale-e2e\José Zoë'
temp_unix="$WINEPREFIX/drive_c/brindale-e2e/José Zoë"
# The known folder is read from the user's shell folders; a name no ANSI code page holds.
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
local_windows='C:\brindale-e2e\José Zoë Ζωή\Local'
local_unix="$WINEPREFIX/drive_c/brindale-e2e/José Zoë Ζωή/Local"
state="$local_unix/Brindale/tempfeed.tmp"
former="$temp_unix/tempfeed.tmp"
registry_value() { wine reg query "$1" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
old_temp=$(registry_value 'HKCU\Environment' TEMP)
old_tmp=$(registry_value 'HKCU\Environment' TMP)
old_local=$(registry_value "$shell_folders" 'Local AppData')
# Wine writes the folder it finds into the older "Shell Folders" key too.
old_found=$(registry_value "${shell_folders/User /}" 'Local AppData')
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  wine reg add 'HKCU\Environment' /v TEMP /d "$old_temp" /f >/dev/null
  wine reg add 'HKCU\Environment' /v TMP /d "$old_tmp" /f >/dev/null
  wine reg add "$shell_folders" /v 'Local AppData' /t REG_EXPAND_SZ /d "$old_local" /f >/dev/null
  wine reg add "${shell_folders/User /}" /v 'Local AppData' /d "$old_found" /f >/dev/null
  rm -rf "$work" "$WINEPREFIX/drive_c/brindale-e2e"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Wine takes TEMP from the user's registry, not from the Linux environment. TMP, a former
# place too, is the same folder, so that no sheet the prefix holds from elsewhere is taken.
mkdir -p "$temp_unix" "$local_unix"
wine reg add 'HKCU\Environment' /v TEMP /d "$temp_windows" /f >/dev/null
wine reg add 'HKCU\Environment' /v TMP /d "$temp_windows" /f >/dev/null
wine reg add "$shell_folders" /v 'Local AppData' /t REG_EXPAND_SZ /d "$local_windows" /f >/dev/null
wineserver -w

if [[ $program == *.zip ]]; then
  unzip -q "$program" -d "$work/Program Fïles"
  exe=$(find "$work" -name brindale.exe)
else
  exe=$program
fi

window=
origin_x=0
origin_y=0
start() {
  # A pointer resting where a field will appear would give that field the focus.
  xdotool mousemove 0 0
  wine "$exe" >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Brindale$' | head -n1) ||
    fail "the window \"Brindale\" did not appear"
  xdotool windowactivate --sync "$window"
  wait_for "the window takes the focus" '[[ $(xdotool getactivewindow) == "$window" ]]'
  # Where the client area lies on the screen.
  local info
  info=$(xwininfo -id "$window")
  origin_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  origin_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
}

# Waits up to 20 s for a condition, checking every tenth of a second.
wait_for() {
  local what=$1 condition=$2
  for _ in $(seq 200); do
    eval "$condition" && return 0
    sleep 0.1
  done
  fail "$what"
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
  done
}

type_text() { xdotool type --delay 40 "$1"; }

close() {
  wmctrl -i -c "$window"
  wait_for "the program ends when its window is closed" '! kill -0 "$pid" 2>/dev/null'
  wait "$pid" || fail "the program ended with status $?"
  pid=
}

# The state file's records: 51 little-endian doubles.
value() { od -A n -t f8 -j $(($1 * 8)) -N 8 "${2:-$state}" | tr -d ' '; }

# expect_value NAME RECORD EXPECTED [FILE]: FILE is the sheet in its own folder unless given.
expect_value() {
  local name=$1 record=$2 expected=$3 file=${4:-$state} actual
  actual=$(value "$record" "$file")
  awk -v a="$actual" -v e="$expected" 'BEGIN { exit !(a + 0 == e + 0) }' ||
    fail "$name is $actual in $file, not $expected"
}

# The gaps between the words of a caption drawn at x, y (width w, height 13) of the window, as
# "narrowest widest": runs of three or more columns without a dark pixel.
word_gaps() {
  local x=$1 y=$2 w=$3
  convert "$work/shot.png" -crop "${w}x13+$((origin_x + x))+$((origin_y + y))" +repage -colorspace gray \
    -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),[0-9]*: (\([0-9]*\).*/\1 \2/p' |
    awk '$2 < 128 { ink[$1] = 1; if (first == "" || $1 < first) first = $1; if ($1 > last) last = $1 }
         END { narrowest = 0; widest = 0; run = 0
               for (x = first; x <= last + 1; ++x) {
                 if (!(x in ink)) { ++run; continue }
                 if (run >= 3) { if (!narrowest || run < narrowest) narrowest = run; if (run > widest) widest = run }
                 run = 0 }
               print narrowest, widest }'
}

# The colours of the screenshot in a rectangle of the window (x, y, width, height), one a line
# as "column row #RRGGBB".
pixels() {
  convert "$work/shot.png" -crop "${3}x${4}+$((origin_x + $1))+$((origin_y + $2))" +repage -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): .*\(#[0-9A-F]\{6\}\).*/\1 \2 \3/p'
}

# The colours on the edge of a field: its own alone, if the desktop's style drew no border.
edge_colours() {
  pixels "$@" | awk -v w="$3" -v h="$4" '$1 == 0 || $1 == w - 1 || $2 == 0 || $2 == h - 1 { print $3 }' |
    sort -u | paste -sd' '
}

# The error boxes titled "brindale": xdotool matches names without regard to case, so the
# sheet itself is among the hits.
boxes() { xdotool search --onlyvisible --name '^brindale$' | grep -vx "$window" || true; }

echo "first run: typing into Intake, a1 and a2"
start
type_text 3 # the focus starts in Intake with its text selected: typing replaces it
keys Tab Tab
type_text 40
keys Tab
type_text 1000
keys Tab
import -window root "$work/shot.png"
[[ -n $screenshot ]] && cp "$work/shot.png" "$screenshot"
# A glyph that is not drawn while its room is kept ("Daily DM  ntake at:") leaves one gap
# between words wider than the others by the glyph's width.
read -r narrowest widest < <(word_gaps 32 136 150)
((narrowest > 0)) || fail "no caption \"Daily DM Intake at:\" where the sheet puts it"
((widest - narrowest <= 1)) || fail "a letter of \"Daily DM Intake at:\" is missing (word gaps $narrowest to $widest pixels)"
# The desktop's style keeps the fields' colours and draws them without a border: Intake is an
# input (silver), a3 a result (white); and the Print button's caption stays aqua.
[[ $(edge_colours 200 136 36 13) == "#C0C0C0" ]] || fail "Intake's edge is $(edge_colours 200 136 36 13), not silver alone"
[[ $(edge_colours 208 232 52 13) == "#FFFFFF" ]] || fail "a3's edge is $(edge_colours 208 232 52 13), not white alone"
(($(pixels 696 24 49 25 | grep -c ' #00FFFF$') > 0)) || fail "the Print button's caption is not aqua"
close
[[ -f $state ]] || fail "no state file in $local_windows\\Brindale"
[[ ! -e $former ]] || fail "a sheet was written to TEMP"
expect_value Intake 0 3
expect_value a1 2 40
expect_value a2 5 1000
expect_value a4 8 136.2 # 40 head x 1000 lbs x 3 % x 227 days / 2000
cp "$state" "$work/first"

# The file's name and format are those of the versions that kept it in TEMP, so the sheet just
# saved, moved there, is one that such a version left; the program's own folder goes too.
echo "second run: a sheet left in TEMP by an earlier version comes back and is kept in the new place"
mv "$state" "$former"
rm -r "$local_unix/Brindale"
start
close
cmp -s "$state" "$work/first" || fail "the sheet in TEMP did not come back and was not kept in the new place"
cmp -s "$former" "$work/first" || fail "the sheet in TEMP was not left as it was"

echo "third run: a lone E brings the error box and the program goes on"
start
keys Tab Tab
type_text E
wait_for "an error box titled \"brindale\" appears" '[[ -n $(boxes) ]]'
xdotool windowactivate --sync "$(boxes | head -n1)"
keys Return
wait_for "OK closes the error box" '[[ -z $(boxes) ]]'
xdotool windowactivate --sync "$window"
keys BackSpace
type_text 5
keys Tab
close
expect_value a1 2 5
expect_value a1 2 40 "$former" # TEMP is left alone

echo "fourth run: the sheet comes back from the new place, not from TEMP"
start
close
expect_value a1 2 5

echo "PASS"
