#!/usr/bin/env bash
# first-start.sh PREFIX PLUGIN_DIR
# Starts the installed program under PREFIX (a `cmake --install` prefix, or the usr/ of an
# unpacked package) as a new user would: an empty home, nothing registered or stored, on a
# display of its own (Xvfb) with no Qt platform named. The probe plugin in PLUGIN_DIR
# (probe/FirstStartProbe.cpp) types "sos" into the main window and reports what it saw. The
# main window must appear with no message, give the Morse code of "sos", and the settings and
# the component registry must hold the default list and the Ini library afterwards.
set -u
prefix=$1 plugins=$2
program_dir=$(realpath "$prefix/lib/tappograph")

faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

work=$(mktemp -d)
xvfb_pid='' program_pid=''
stop() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap stop EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAULT: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
display=:$(head -n1 "$work/display")

mkdir -p "$work/home"
mkdir -m 700 "$work/runtime"
env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XAUTHORITY \
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$display" \
  QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS="tappographprobe:$work/report" \
  "$prefix/bin/tappograph" >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 600); do
  [ -f "$work/report" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -f "$work/report" ]; then
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "FAULT: no main window within a minute"
  else
    wait "$program_pid"
    echo "FAULT: the program ended by itself with status $?"
  fi
  cat "$work/program.log"
  exit 1
fi

report() { sed -n "s/^$1=//p" "$work/report"; }
cat "$work/report"
if grep -q '^fault=' "$work/report"; then
  fault "$(report fault)"
else
  [ "$(report window)" = "Tappograph - [Untitled]*" ] || fault "the main window's title is '$(report window)'"
  [ "$(report icon)" = set ] || fault "the main window has no icon"
  [ "$(report typed-into)" = txtTop ] || fault "the keys went to '$(report typed-into)', not the upper pane"
  [ "$(report upper)" = "SOS" ] || fault "the upper pane holds '$(report upper)'"
  [ "$(report lower)" = ". . .   - - -   . . .   " ] || fault "sos became '$(report lower)'"
fi

config=$work/home/.config/Tappograph
cat "$config/components.ini" 2>/dev/null | tr -d '\r' | grep -qxF "InprocServer32=$program_dir/libIni.so" ||
  fault "the Ini library of the program folder is not registered: $(cat "$config/components.ini" 2>&1)"
grep -qixF "d1file=$program_dir/International.dic" "$config/Tappograph.conf" 2>/dev/null &&
  grep -qixF "dcount=3" "$config/Tappograph.conf" ||
  fault "the default dictionary list is not stored: $(cat "$config/Tappograph.conf" 2>&1)"

if [ "$faults" -ne 0 ]; then
  echo "--- the program's output:"
  cat "$work/program.log"
  echo "$faults fault(s) at the first start of the program under $prefix"
  exit 1
fi
echo "The program under $prefix starts the first time without set-up"
