# The command bridge and the scheme, from inside the real workbench page: JSON, raw bytes and
# error answers of commands, the status of unknown or wrongly called commands, content types,
# the content-security policy, events dispatched into the page, and a splash page that may not call.
. "$(dirname "$0")/lib.sh"

printf 'plate "A"\n' >"$work/note.txt"
LC_ALL=C awk 'BEGIN { for (i = 0; i < 256; i++) printf "%c", i }' >"$work/bytes.bin"

script=$(cat <<JS
const call = (name, args, method = 'POST') =>
  fetch('plovex://app/ipc/' + name, method === 'POST' ? {method, body: JSON.stringify(args)} : {method});
const out = {};
// listening from the start: the event is sent 300 ms in, perhaps before the calls below are done
const event = new Promise((resolve) =>
  window.addEventListener('update-progress', (e) => resolve(e.detail), {once: true}));
let r = await call('load_text', {path: '$work/note.txt'});
out.text = [r.status, r.headers.get('Content-Type'), await r.json()];
r = await call('load_bytes', {path: '$work/bytes.bin'});
const bytes = new Uint8Array(await r.arrayBuffer());
out.bytes = [r.status, r.headers.get('Content-Type'), bytes.length, bytes.every((b, i) => b === i)];
r = await call('load_text', {path: '$work/missing.txt'});
out.missing = [r.status, r.headers.get('Content-Type'), await r.text()];
r = await call('save_text', {path: '$work/saved.txt', text: 'ok'});
out.saved = [r.status, await r.text()];
r = await call('Load_text', {});
out.unknown = [r.status];
r = await call('load_text', {}, 'GET');
out.get = [r.status];
r = await call('load_text', {text: 1});
out.noPath = [r.status, await r.text()];
r = await fetch('plovex://app/splash.jpg');
out.jpg = [r.status, r.headers.get('Content-Type')];
r = await fetch('plovex://app/index.html');
out.html = [r.status, r.headers.get('Content-Type'), (r.headers.get('Content-Security-Policy') || '').includes("script-src 'self'")];
r = await fetch('plovex://app/no-such-file.js');
out.absent = [r.status];
try { out.evalRuns = new Function('return 1')() === 1; } catch (e) { out.evalRuns = false; }
out.secure = window.isSecureContext;
out.event = await event;
return out;
JS
)

start main "$driver" --eval "$script" --emit-after-ms 300 update-progress '[512,null]'
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
got=$(result_of main)
echo "$got"
check() {
  printf '%s' "$got" | grep -qF -- "$1" || fail "answer lacks $1: $got"
}
check '"text":[200,"application/json","plate \"A\"\n"]'
check '"bytes":[200,"application/octet-stream",256,true]'
check "\"missing\":[422,\"text/plain; charset=utf-8\",\"$work/missing.txt: No such file or directory (os error 2)\"]"
check '"saved":[200,"null"]'
check '"unknown":[404]'
check '"get":[405]'
check '"noPath":[422,"invalid argument `path` for command `load_text`'
check '"jpg":[200,"image/jpeg"]'
check '"html":[200,"text/html; charset=utf-8",true]'
check '"absent":[404]'
check '"evalRuns":false'
check '"secure":true'
check '"event":[512,null]'
[ "$(cat "$work/saved.txt")" = ok ] || fail "save_text wrote nothing"

# The splash page may not call the service.
start splash "$driver" --drop-app-ready --after splash_status --in splash \
  --eval "const r = await fetch('plovex://app/ipc/load_text', {method: 'POST', body: JSON.stringify({path: '$work/note.txt'})}); return [r.status, await r.text()];"
wait_exit "$pid"
[ "$(result_of splash)" = '[403,"this page may not call the service"]' ] || fail "splash call: $(result_of splash)"
