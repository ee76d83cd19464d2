# The browser front end's dialogs: answers preset by a test script in order, an error once they
# are used up, the token required; without presets the desktop's own dialog when a display is
# reachable, and an error when none is. `native_dialogs` tells the page which holds: only without
# presets and without a display does the page draw the dialogs itself.
. "$(dirname "$0")/lib.sh"

# post SERVE-OUT PATH BODY [TOKEN]: prints "STATUS BODY" of a POST to the server.
post() {
  node -e '
    const [out, path, body, token] = process.argv.slice(1);
    const m = /serving (http:\/\/127\.0\.0\.1:\d+)\/#token=([0-9a-f]+)/.exec(require("fs").readFileSync(out, "utf8"));
    fetch(m[1] + path, {method: "POST", body, headers: {Authorization: "Bearer " + (token ?? m[2])}})
      .then(async (r) => console.log(r.status, await r.text()));' "$@"
}

PLOVEX_TEST_DIALOGS='{"save": ["/tmp/a.plovex", null], "ask": [true]}' start preset "$plovex" --serve --port 0
wait_for "$work/preset.out" "serving http://127.0.0.1:"
out=$work/preset.out
[ "$(post "$out" /ipc/native_dialogs '{}')" = '200 true' ] || fail "presets are native"
[ "$(post "$out" /dialog/save '{"defaultPath": "Part1.plovex"}')" = '200 "/tmp/a.plovex"' ] || fail "first save"
[ "$(post "$out" /dialog/ask '{"message": "Sure?"}')" = '200 true' ] || fail "ask"
[ "$(post "$out" /dialog/save '{}')" = '200 null' ] || fail "second save"
[ "$(post "$out" /dialog/save '{}')" = '422 no preset answer left for the save dialog' ] || fail "used up"
[ "$(post "$out" /dialog/open '{}' wrong)" = '401 missing or wrong token' ] || fail "token"
[ "$(post "$out" /dialog/print '{}')" = '404 dialog print not found' ] || fail "unknown dialog"
[ "$(post "$out" /dialog/ask '{}')" = '422 invalid options for the ask dialog: missing field `message`' ] || fail "bad options"
kill "$pid"

# No presets, no display: the dialog cannot be shown.
DISPLAY= start headless "$plovex" --serve --port 0
wait_for "$work/headless.out" "serving http://127.0.0.1:"
[ "$(post "$work/headless.out" /dialog/open '{}')" = '422 no desktop to show the dialog on' ] || fail "headless"
[ "$(post "$work/headless.out" /ipc/native_dialogs '{}')" = '200 false' ] || fail "headless: the page draws"
kill "$pid"

# No presets, a display: the desktop's dialog answers.
start desktop "$plovex" --serve --port 0
wait_for "$work/desktop.out" "serving http://127.0.0.1:"
[ "$(post "$work/desktop.out" /ipc/native_dialogs '{}')" = '200 true' ] || fail "a display is native"
post "$work/desktop.out" /dialog/ask '{"message": "Keep?", "title": "From the browser"}' >"$work/answer.txt" &
wait_titled "From the browser"
keys "$win" Return
end=$((SECONDS + hang_limit))
until [ -s "$work/answer.txt" ] || [ $SECONDS -ge $end ]; do sleep 0.1; done
[ "$(cat "$work/answer.txt")" = '200 true' ] || fail "desktop answer: $(cat "$work/answer.txt")"
