# Helpers of the desktop tests: start the program with a private data folder, wait for its log
# lines, look at its windows from X, and stop what a test started.
set -euo pipefail

root=$PLOVEX_ROOT
work=$PLOVEX_TEST_WORK
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export NO_AT_BRIDGE=1 GTK_A11Y=none

build=${PLOVEX_BUILD_DIR:-$root/build}
plovex=$build/plovex
driver=$build/bin/plovex_desktop_driver
x_close=$build/bin/plovex_x_close_window

# How long a wait may take before the test fails: an outer limit that only catches a hang. Every
# wait below is for something to happen (a log line, a window, a process's end); on a busy machine
# it happens later, never not at all.
hang_limit=${PLOVEX_DESKTOP_HANG_LIMIT:-180}

started=()
stop_all() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

fail() {
  echo "FAILED: $*"
  for f in "$work"/*.err "$work"/*.out; do
    [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# start NAME PROGRAM ARGS...: runs it in the background, standard output in $work/NAME.out and
# standard error in $work/NAME.err; its process id in $pid.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  started+=("$pid")
}

# wait_for FILE TEXT: until a line of FILE contains TEXT.
wait_for() {
  local file=$1 text=$2 limit=$hang_limit
  local end=$((SECONDS + limit))
  until grep -qF -- "$text" "$file" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "no \"$text\" in $file after ${limit}s"
    sleep 0.05
  done
}

# wait_exit PID: until the process ended; its exit status in $status.
wait_exit() {
  local p=$1 limit=$hang_limit
  local end=$((SECONDS + limit))
  while kill -0 "$p" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "process $p still runs after ${limit}s"
    sleep 0.05
  done
  status=0
  wait "$p" || status=$?
}

# The program's top-level windows titled "Plovex", one per line: "ID WIDTHxHEIGHT STATE", STATE
# being IsViewable (mapped), IsUnMapped or IsUnviewable.
plovex_windows() {
  local id
  for id in $(xwininfo -root -children | awk '/ "Plovex": \(/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null |
      awk -v id="$id" '/Width:/ {w=$2} /Height:/ {h=$2} /Map State:/ {s=$3} END {if (w) print id, w "x" h, s}'
  done
}

# window_state SIZE: the state of the window of that size, or "gone".
window_state() {
  local line
  line=$(plovex_windows | awk -v size="$1" '$2 == size {print $3; exit}')
  echo "${line:-gone}"
}

# window_id SIZE
window_id() { plovex_windows | awk -v size="$1" '$2 == size {print $1; exit}'; }

# wait_state SIZE STATE
wait_state() {
  local size=$1 want=$2 limit=$hang_limit
  local end=$((SECONDS + limit))
  until [ "$(window_state "$size")" = "$want" ]; do
    [ $SECONDS -lt $end ] || fail "window $size is $(window_state "$size"), not $want"
    sleep 0.05
  done
}

main_size=1500x940
splash_size=800x452

# The script result a driver printed: the JSON after "result: ".
result_of() { sed -n 's/^result: //p' "$work/$1.out"; }

# Top-level window of that exact title (first match), for dialogs.
titled() { xwininfo -root -children | awk -v t="\"$1\":" '$2 == t || index($0, " " t " ") {print $1; exit}'; }

# wait_titled TITLE: until a mapped window has that title; its id in $win.
wait_titled() {
  local title=$1 limit=$hang_limit
  local end=$((SECONDS + limit))
  win=
  while :; do
    win=$(titled "$title")
    if [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | grep -q "IsViewable"; then
      sleep 0.3 # mapped is not yet ready for keys: let the dialog settle
      return 0
    fi
    [ $SECONDS -lt $end ] || fail "no window \"$title\" after ${limit}s"
    sleep 0.05
  done
}

# wait_untitled TITLE: until no mapped window has that title.
wait_untitled() {
  local title=$1 limit=$hang_limit
  local end=$((SECONDS + limit))
  while w=$(titled "$title") && [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q "IsViewable"; do
    [ $SECONDS -lt $end ] || fail "window \"$title\" still there after ${limit}s"
    sleep 0.05
  done
}

# keys WINDOW KEY...: focus the window, then press the keys.
keys() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w"
  xdotool key --delay 30 "$@"
}

# type_into WINDOW TEXT: focus the window, then type the text, and give the file chooser's
# completion of a typed path time to settle before the next key.
type_into() {
  xdotool windowfocus --sync "$1"
  xdotool type --delay 5 "$2"
  sleep 0.5
}
