# When app_ready never comes, the watchdog shows the main window and closes the splash after its
# delay (shortened to 30 s here; the program waits 90 s). The log has the boot's steps but no
# "app ready". Before the watchdog's time only the splash shows, the boot over or not.
. "$(dirname "$0")/lib.sh"

now_ms() { local t=$EPOCHREALTIME; echo $((10#${t/./} / 1000)); }

delay_ms=30000
launched=$(now_ms)
start driver "$driver" --watchdog-ms "$delay_ms" --drop-app-ready
wait_for "$work/driver.err" "windows created"
# The watchdog starts as "windows created" is logged, by the program's clock from its start, which
# comes after the launch: it fires no sooner than this by the test's clock, however late the test
# gets to look.
created_ms=$(sed -n 's/^\[startup \([0-9.]*\)s\] windows created$/\1/p' "$work/driver.err" | awk '{printf "%d", $1 * 1000}')
fires_from=$((launched + created_ms + delay_ms))

# A quiet machine's boot reaches "Ready" well before the watchdog's time: the boot is over, yet the
# main window waits. On a busy one the boot may still run then; the splash is seen while it does.
until grep -qF "] Ready" "$work/driver.err" || [ "$(now_ms)" -ge $((fires_from - 4000)) ]; do sleep 0.05; done
sleep 0.5
splash=$(window_state "$splash_size")
main=$(window_state "$main_size")
if [ "$(now_ms)" -lt "$fires_from" ]; then
  [ "$splash" = IsViewable ] || fail "splash gone before the watchdog"
  [ "$main" != IsViewable ] || fail "main window shown before the watchdog"
fi

wait_state "$main_size" IsViewable
wait_state "$splash_size" gone
[ "$(now_ms)" -ge "$fires_from" ] || fail "the watchdog fired early"
# the boot goes on to its end behind the watchdog
wait_for "$work/driver.err" "] Ready"
! grep -qF "app ready" "$work/driver.err" || fail "app ready was logged"
for step in "windows created" "Interface loaded" "Starting the OpenCASCADE kernel…" "Preparing the viewport…" "Ready"; do
  grep -qF "] $step" "$work/driver.err" || fail "no \"$step\" in the log"
done
kill -0 "$pid" || fail "the program ended"
