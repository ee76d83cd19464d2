# The program starts as a user sees it: the splash at once, the log lines in order, then the main
# window mapped and the splash gone, both seen from X. Closing the main window ends the program.
. "$(dirname "$0")/lib.sh"

start plovex "$plovex"
wait_for "$work/plovex.err" "windows created"
wait_state "$splash_size" IsViewable
# Until the workbench says it is ready, the main window stays hidden behind the splash.
if ! grep -qF "app ready" "$work/plovex.err"; then
  state=$(window_state "$main_size")
  grep -qF "app ready" "$work/plovex.err" || [ "$state" != IsViewable ] || fail "main window shown before app ready"
fi
wait_for "$work/plovex.err" "app ready"

expected=("windows created" "Interface loaded" "Starting the OpenCASCADE kernel…" "Preparing the viewport…" "Ready" "app ready")
mapfile -t steps < <(sed -n 's/^\[startup [0-9]*\.[0-9][0-9]s\] //p' "$work/plovex.err")
[ "${steps[*]}" = "${expected[*]}" ] || fail "startup steps: ${steps[*]}"
# every start-up line has exactly two decimals, and the seconds never go back
awk '/^\[startup / { if ($0 !~ /^\[startup [0-9]+\.[0-9][0-9]s\] /) bad = 1; sub(/^\[startup /, ""); t = $0 + 0; if (t < last) bad = 1; last = t } END { exit bad }' \
  "$work/plovex.err" || fail "bad start-up line"

wait_state "$main_size" IsViewable
wait_state "$splash_size" gone

# Nothing is unsaved, so closing the main window ends the program at once.
"$x_close" "$(window_id "$main_size")"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
