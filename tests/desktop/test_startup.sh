# The program starts as a user sees it: the splash at once, the log lines in order, then the main
# window mapped and the splash gone, both seen from X. Closing the main window ends the program.
. "$(dirname "$0")/lib.sh"

start plovex "$plovex"
wait_for "$work/plovex.err" "windows created"
wait_state "$splash_size" IsViewable
# The splash: centred on the 1920x1080 screen, on top, without frame, not resizable.
splash=$(window_id "$splash_size")
xwininfo -id "$splash" | grep -q "Absolute upper-left X:  560" || fail "splash not centred: $(xwininfo -id "$splash")"
xwininfo -id "$splash" | grep -q "Absolute upper-left Y:  314" || fail "splash not centred: $(xwininfo -id "$splash")"
props=$(xprop -id "$splash" _NET_WM_STATE WM_NORMAL_HINTS _MOTIF_WM_HINTS)
for want in "_NET_WM_STATE_ABOVE" "minimum size: 800 by 452" "maximum size: 800 by 452" "_MOTIF_WM_HINTS) = 0x2, 0x0,"; do
  grep -qF -- "$want" <<<"$props" || fail "splash lacks $want: $props"
done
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
# The main window: framed, resizable down to 1000 x 640, not on top.
props=$(xprop -id "$(window_id "$main_size")" _NET_WM_STATE WM_NORMAL_HINTS _MOTIF_WM_HINTS)
grep -qF "minimum size: 1000 by 640" <<<"$props" || fail "main window minimum size: $props"
! grep -qF -e "maximum size" -e "_NET_WM_STATE_ABOVE" -e "_MOTIF_WM_HINTS) = 0x2, 0x0," <<<"$props" ||
  fail "main window flags: $props"

# Nothing is unsaved, so closing the main window ends the program at once.
"$x_close" "$(window_id "$main_size")"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
