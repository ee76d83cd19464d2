# Closing the main window with an unsaved document asks first: Cancel keeps the window and the
# document, and "Close without saving" ends the program. The document is made unsaved the way a
# user does it, by switching its unit in Document Settings.
. "$(dirname "$0")/lib.sh"

close_main() { "$x_close" "$(window_id "$main_size")"; }

# The question is a window of the program that is neither the main window nor the splash.
question_id() {
  plovex_windows | awk -v m="$main_size" -v s="$splash_size" '$2 != m && $2 != s && $3 == "IsViewable" {print $1; exit}'
}
wait_question() {
  local end=$((SECONDS + hang_limit))
  until win=$(question_id) && [ -n "$win" ]; do
    [ $SECONDS -lt $end ] || fail "no close question after ${hang_limit}s"
    sleep 0.05
  done
  sleep 0.3 # mapped is not yet ready for keys: let the dialog settle
}
wait_no_question() {
  local end=$((SECONDS + hang_limit))
  while [ -n "$(question_id)" ]; do
    [ $SECONDS -lt $end ] || fail "the close question is still there after ${hang_limit}s"
    sleep 0.05
  done
}

make_unsaved="
const tick = () => new Promise((r) => setTimeout(r, 80));
document.querySelector('.statusbar .units').click();
await tick();
[...document.querySelectorAll('[role=dialog] .seg[aria-label=\"Units\"] button')]
  .find((b) => b.textContent === 'Inch (in)').click();
await tick();
[...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent === 'Close').click();
await tick();
return document.querySelectorAll('.doc-tab.active .doc-tab-dot').length;"

start unsaved "$driver" --keep-open --eval "$make_unsaved"
wait_for "$work/unsaved.out" "result: 1"

close_main
wait_question
keys "$win" Escape
wait_no_question
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after Cancel"
[ "$(window_state "$main_size")" = IsViewable ] || fail "the main window went after Cancel"

close_main
wait_question
keys "$win" Return
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
