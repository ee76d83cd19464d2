# Settings in the page's local storage outlive the program: written, then read again after
# update_restart has replaced the program by a fresh start of itself, and after a new start.
. "$(dirname "$0")/lib.sh"

value="{\"units\":\"in\",\"probe\":\"$RANDOM-$RANDOM\"}"
write="localStorage.setItem('plovex.options', $(printf '%s' "$value" | sed 's/"/\\"/g; s/^/"/; s/$/"/'));
       await fetch('plovex://app/ipc/update_restart', {method: 'POST', body: '{}'});"
read="return localStorage.getItem('plovex.options');"

# After the restart the page stays a while, so that the program's children can be looked at.
linger="await new Promise((r) => setTimeout(r, 5000)); $read"
start first "$driver" --eval "$write" --eval-after-restart "$linger"
until [ "$(grep -c 'windows created' "$work/first.err")" -ge 2 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it restarted"
  sleep 0.05
done
# The web view's helper processes of the program before the restart end with it; they must not
# stay behind as zombies of the restarted program.
zombies() { ps --ppid "$pid" -o stat=,pid= | awk '$1 ~ /^Z/ {print $2}' | sort; }
sleep 1
before=$(zombies)
sleep 2
lasting=$(comm -12 <(echo "$before") <(zombies) | grep . || true)
[ -z "$lasting" ] || fail "zombie children after the restart: $lasting"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c 'windows created' "$work/first.err")" -eq 2 ] || fail "the program did not restart"
expected=$(printf '%s' "$value" | sed 's/\\/\\\\/g; s/"/\\"/g; s/^/"/; s/$/"/')
[ "$(result_of first)" = "$expected" ] || fail "after the restart: $(result_of first), wanted $expected"

start second "$driver" --eval "$read"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(result_of second)" = "$expected" ] || fail "after a new start: $(result_of second), wanted $expected"
[ -d "$XDG_DATA_HOME/com.vimrek.plovex" ] || fail "no data folder under XDG_DATA_HOME"
