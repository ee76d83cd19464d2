# When app_ready never comes, the watchdog shows the main window and closes the splash after its
# delay (shortened to 30 s here; the program waits 90 s). The log has the boot's steps but no
# "app ready". The delay leaves a boot on a busy machine time to reach "Ready" well before it.
. "$(dirname "$0")/lib.sh"

delay=30
start driver "$driver" --watchdog-ms $((delay * 1000)) --drop-app-ready
wait_for "$work/driver.err" "windows created"
t0=$SECONDS
wait_for "$work/driver.err" "] Ready"
# the boot is over, but nothing happens before the watchdog's time
[ $((SECONDS - t0)) -lt $((delay - 2)) ] || fail "the boot took too long to test the watchdog"
sleep 0.5
[ "$(window_state "$splash_size")" = IsViewable ] || fail "splash gone before the watchdog"
[ "$(window_state "$main_size")" != IsViewable ] || fail "main window shown before the watchdog"

wait_state "$main_size" IsViewable
wait_state "$splash_size" gone
[ $((SECONDS - t0)) -ge $((delay - 1)) ] || fail "the watchdog fired early"
! grep -qF "app ready" "$work/driver.err" || fail "app ready was logged"
for step in "windows created" "Interface loaded" "Starting the OpenCASCADE kernel…" "Preparing the viewport…" "Ready"; do
  grep -qF "] $step" "$work/driver.err" || fail "no \"$step\" in the log"
done
kill -0 "$pid" || fail "the program ended"
