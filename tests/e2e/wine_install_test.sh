#!/usr/bin/env bash
# The Windows installer as a user and an administrator meet it, under Wine in the X server
# with_xvfb.sh gives: an earlier version installed silently, this one over it, the program run
# from where it was installed (wine_e2e.sh), a later version installed silently while the
# program runs, an install that stops because the program will not close, and a silent
# uninstall while the program runs. The user's sheet must outlive all of it, in the folder the
# program keeps it in and in the former one, and a running program must close with it saved.
#   usage: with_xvfb.sh wine_install_test.sh <setup.exe> <earlier-setup.exe> <zip> <version>
#            <later-setup.exe> <later-folder> <later-version>
# The earlier installer holds a file this version has not (former-only.txt); the zip is the
# portable form of this version, which the installed folder must hold file for file; the later
# installer was made from <later-folder>, whose program differs from this version's.
# WINEPREFIX names a prefix that wineboot has made.
set -euo pipefail
setup=$(realpath "$1")
earlier_setup=$(realpath "$2")
zip=$(realpath "$3")
version=$4
later_setup=$(realpath "$5")
later_folder=$(realpath "$6")
later_version=$7
here=$(dirname "$(realpath "$0")")
unset QT_QPA_PLATFORM
export WINEDEBUG=-all
# Wine would otherwise copy the Start-menu entry into this machine's own menu.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

unix_path() { winepath -u "$1" 2>/dev/null; }

# The user's folders as Windows names them, from one start of Wine's command prompt.
{ read -r local_app_data; read -r app_data; read -r temp; } < <(
  wine cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%& echo %TEMP%' </dev/null 2>/dev/null | tr -d '\r')
[[ -n $local_app_data && -n $app_data && -n $temp ]] || fail "Wine names no user folders"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brindale'
install_windows="$local_app_data\\Programs\\Brindale"
install_unix=$(unix_path "$install_windows")
shortcut=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Brindale.lnk")

# The uninstall entry as it stands, read once (each start of Wine's reg takes a while), and a
# value of it, or nothing.
registered=
read_entry() { registered=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' || true); }
entry() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$registered"; }
# How many entries of the list of installed apps are named Brindale.
entries() {
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /v DisplayName 2>/dev/null |
    tr -d '\r' | grep -c '^ *DisplayName *REG_SZ *Brindale$' || true
}

# The target and the icon of a shell link, read as Windows stores them: the local base path of
# its link information and the icon location among its strings.
read_u16() { od -A n -t u2 -j "$2" -N 2 "$1" | tr -d ' '; }
read_u32() { od -A n -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
link_target_and_icon() {
  local link=$1 flags at info_at base_at target icon="" count bit
  flags=$(read_u32 "$link" 20)
  at=76
  ((flags & 1)) && at=$((at + 2 + $(read_u16 "$link" "$at")))
  ((flags & 2)) || fail "the shortcut has no link information"
  info_at=$at
  base_at=$((info_at + $(read_u32 "$link" $((info_at + 16)))))
  target=$(tail -c +$((base_at + 1)) "$link" | tr '\0' '\n' | head -n1)
  at=$((info_at + $(read_u32 "$link" "$info_at")))
  # Name, relative path, working folder, arguments, icon location: each there if its flag is.
  for bit in 4 8 16 32 64; do
    ((flags & bit)) || continue
    count=$(read_u16 "$link" "$at")
    if ((bit == 64)); then
      icon=$(tail -c +$((at + 3)) "$link" | head -c $((count * 2)) | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')
    fi
    at=$((at + 2 + count * 2))
  done
  printf '%s\n%s\n' "$target" "$icon"
}

same_path() { [[ ${1,,} == "${2,,}" ]]; }

work=$(mktemp -d /tmp/brindale-wine-install.XXXXXX)
# The sheet where the program keeps it and where it kept it before; any sheet already there is
# put back at the end.
sheets=("$(unix_path "$local_app_data\\Brindale\\tempfeed.tmp")" "$(unix_path "$temp\\tempfeed.tmp")")
cleanup() {
  local i
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  for i in "${!sheets[@]}"; do
    rm -rf "${sheets[$i]}"
    [[ -f $work/kept$i ]] && mv "$work/kept$i" "${sheets[$i]}"
  done
  rm -rf "$work"
}
trap cleanup EXIT

silently() {
  wine "$@" /S </dev/null >/dev/null 2>&1 || fail "$(basename "$1") /S ended with status $?"
  # The uninstaller hands over to a copy of itself and returns at once: wait for every process,
  # a program it failed to close among them, which must not hang the test.
  timeout 120 wineserver -w || fail "a Wine process still runs two minutes after $(basename "$1") /S"
}

# The installed program, started as the user starts it, with its window up and active.
pid=
window=
start_program() {
  xdotool mousemove 0 0 # a pointer resting where a field will appear would give it the focus
  wine "$install_unix/brindale.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Brindale$' | head -n1) ||
    fail "the installed program's window did not appear"
  xdotool windowactivate --sync "$window"
  for _ in $(seq 200); do
    [[ $(xdotool getactivewindow) == "$window" ]] && return 0
    sleep 0.1
  done
  fail "the installed program's window does not take the focus"
}
running() { [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; }
# Types a figure into a1 (the focus starts in Intake: two fields on), and leaves the field.
type_a1() {
  xdotool key --clearmodifiers Tab Tab
  xdotool type --delay 40 "$1"
  xdotool key --clearmodifiers Tab
}
# Record 3 of the sheet, a1 (51 little-endian doubles).
saved_a1() { od -A n -t f8 -j 16 -N 8 "${sheets[0]}" | tr -d ' '; }
# Every installed file with its checksum, and the uninstall entry: what an install may change.
installed_state() {
  (cd "$install_unix" && find . -type f -exec md5sum {} + | sort)
  read_entry
  echo "$registered"
  if [[ -f $shortcut ]]; then echo "shortcut"; fi
}

echo "a copy left by an earlier run is removed"
if [[ -f $install_unix/uninstall.exe ]]; then
  silently "$install_unix/uninstall.exe"
fi
wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
rm -rf "$install_unix" "$shortcut"

echo "an earlier version installs silently"
silently "$earlier_setup"
read_entry
[[ $(entry DisplayVersion) != "$version" && -n $(entry DisplayVersion) ]] ||
  fail "the earlier installer registered version \"$(entry DisplayVersion)\""
[[ -f $install_unix/former-only.txt ]] || fail "the earlier version's own file is not in $install_windows"

# Stand-ins for the sheet, put in place around the installs and the uninstall; the end-to-end
# run in between keeps a sheet of its own and must not meet them.
# Both sheets, or those whose indices are given.
put_sheets() {
  local i indices=("$@")
  ((${#indices[@]})) || indices=("${!sheets[@]}")
  for i in "${indices[@]}"; do
    mkdir -p "$(dirname "${sheets[$i]}")"
    head -c 408 /dev/urandom >"${sheets[$i]}"
    cp "${sheets[$i]}" "$work/sheet$i"
  done
}
take_sheets() {
  local what=$1 i
  shift
  local indices=("$@")
  ((${#indices[@]})) || indices=("${!sheets[@]}")
  for i in "${indices[@]}"; do
    cmp -s "${sheets[$i]}" "$work/sheet$i" || fail "$what changed or removed the sheet ${sheets[$i]}"
    rm "${sheets[$i]}"
  done
}
for i in "${!sheets[@]}"; do
  [[ -f ${sheets[$i]} ]] && mv "${sheets[$i]}" "$work/kept$i"
done
put_sheets

echo "this version installs silently over it"
silently "$setup"
read_entry
take_sheets "installing over the earlier version"
(($(entries) == 1)) || fail "the list of installed apps holds $(entries) entries named Brindale, not one"
[[ ! -e $install_unix/former-only.txt ]] || fail "the earlier version's own file outlived the new install"
unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort >"$work/zipped"
(cd "$install_unix" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/zipped" "$work/installed" >&2 || fail "the installed files are not those of the zip"

echo "the Start-menu entry and the uninstall entry point at the installed program"
exe_windows="$install_windows\\brindale.exe"
[[ -f $shortcut ]] || fail "no Start-menu entry \"Brindale\""
{ read -r target; read -r icon; } < <(link_target_and_icon "$shortcut")
same_path "$target" "$exe_windows" || fail "the Start-menu entry starts \"$target\", not \"$exe_windows\""
same_path "${icon%,*}" "$exe_windows" || fail "the Start-menu entry's icon is \"$icon\""
[[ $(entry DisplayName) == Brindale ]] || fail "the uninstall entry is named \"$(entry DisplayName)\""
[[ $(entry DisplayVersion) == "$version" ]] || fail "the uninstall entry has version \"$(entry DisplayVersion)\""
[[ -n $(entry Publisher) ]] || fail "the uninstall entry names no publisher"
same_path "$(entry DisplayIcon)" "$exe_windows,0" || fail "the uninstall entry's icon is \"$(entry DisplayIcon)\""
same_path "$(entry InstallLocation)" "$install_windows" || fail "the uninstall entry's folder is \"$(entry InstallLocation)\""
same_path "$(entry UninstallString)" "\"$install_windows\\uninstall.exe\"" ||
  fail "the uninstall entry runs \"$(entry UninstallString)\""
size_kib=$(($(entry EstimatedSize)))
on_disk_kib=$(du -sk "$install_unix" | cut -f1)
((size_kib * 10 > on_disk_kib * 9 && size_kib * 10 < on_disk_kib * 11)) ||
  fail "the uninstall entry gives $size_kib KiB; the folder holds $on_disk_kib KiB"

echo "the installed program passes the end-to-end test"
bash "$here/wine_e2e.sh" "$install_unix/brindale.exe"

# The program runs while a later version is installed over it: the installer closes it as the
# desktop would, so it saves its sheet, and only then replaces its files.
echo "a later version installs silently while the program runs: the program closes, keeps its sheet, and is replaced"
start_program
type_a1 40
silently "$later_setup"
! running || fail "the program still runs after the later version was installed"
pid=
[[ $(saved_a1) == 40 ]] || fail "the sheet holds a1 = $(saved_a1), not the 40 typed before the install"
(cd "$later_folder" && find . -type f | sed 's|^\./||' | sort) >"$work/later"
(cd "$install_unix" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/later" "$work/installed" >&2 || fail "the installed files are not those of the later version"
while read -r file; do
  cmp -s "$later_folder/$file" "$install_unix/$file" || fail "$file was not replaced by the later version's"
done <"$work/later"
read_entry
[[ $(entry DisplayVersion) == "$later_version" ]] || fail "the uninstall entry has version \"$(entry DisplayVersion)\""

# Saving fails while a folder holds the sheet's name, and the program asks its user what to do
# rather than close: the install must stop, change nothing, and say so with its exit status.
echo "a copy that will not close stops a silent install, and nothing is changed"
rm -f "${sheets[0]}"
mkdir "${sheets[0]}"
start_program
installed_state >"$work/before"
status=0
wine "$setup" /S </dev/null >/dev/null 2>&1 || status=$?
((status != 0)) || fail "the silent install over a program that will not close ended with status 0"
running || fail "the program that would not close has ended"
installed_state >"$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "the install that stopped changed the installation"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
timeout 60 wineserver -w || true
rmdir "${sheets[0]}"
echo "  the installer ended with status $status"

echo "a silent uninstall while the program runs closes it with its sheet kept, removes the program, and keeps the sheet in TEMP"
start_program
type_a1 7
put_sheets 1
silently "$install_unix/uninstall.exe"
! running || fail "the program still runs after the uninstall"
pid=
[[ $(saved_a1) == 7 ]] || fail "the sheet holds a1 = $(saved_a1), not the 7 typed before the uninstall"
[[ ! -e $install_unix ]] || fail "left in $install_windows: $(cd "$install_unix" && find . | tr '\n' ' ')"
[[ ! -e $shortcut ]] || fail "the Start-menu entry outlived the uninstall"
read_entry
[[ -z $(entry DisplayName) ]] || fail "the uninstall entry outlived the uninstall"
take_sheets "uninstalling" 1
rm -f "${sheets[0]}"

echo "PASS"
