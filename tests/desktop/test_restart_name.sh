# A program restarted by update_restart keeps its name in ps: the restart runs the program's own
# image again, which would otherwise name the process after /proc/self/exe.
. "$(dirname "$0")/lib.sh"

restart="await fetch('plovex://app/ipc/update_restart', {method: 'POST', body: '{}'});"
linger="await new Promise((r) => setTimeout(r, 3000)); return 'after';"
start named "$driver" --eval "$restart" --eval-after-restart "$linger"
until [ -n "$(ps -o comm= -p "$pid")" ]; do sleep 0.05; done
name=$(ps -o comm= -p "$pid")
until [ "$(grep -c 'windows created' "$work/named.err")" -ge 2 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it restarted"
  sleep 0.05
done
sleep 0.5
[ "$(ps -o comm= -p "$pid")" = "$name" ] || fail "named $(ps -o comm= -p "$pid") after the restart, $name before"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
