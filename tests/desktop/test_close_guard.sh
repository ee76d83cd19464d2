# Closing the main window asks the workbench first. A page that refuses keeps the window; a page
# whose question to the user is on screen holds the close until it is answered; a page that never
# answers cannot keep the user from closing: the second close request closes.
. "$(dirname "$0")/lib.sh"

close_main() { "$x_close" "$(window_id "$main_size")"; }
still_open() {
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"
  [ "$(window_state "$main_size")" = IsViewable ] || fail "the main window went: $1"
}

# Refused once, allowed the second time.
start refuse "$driver" --keep-open --eval "let n = 0; window.plovexMayClose = async () => ++n > 1; return 1;"
wait_for "$work/refuse.out" "result: 1"
close_main
still_open "after a refusal"
close_main
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"

# The page asks the user; further close requests wait for the answer.
question="window.plovexMayClose = async () => {
  const r = await fetch('plovex://app/dialog/ask', {method: 'POST', body: JSON.stringify({
    message: 'Part1 has unsaved changes.', title: 'Unsaved', kind: 'warning',
    okLabel: 'Close without saving', cancelLabel: 'Cancel'})});
  return await r.json();
}; return 1;"
start ask "$driver" --keep-open --eval "$question"
wait_for "$work/ask.out" "result: 1"
close_main
wait_titled "Unsaved"
close_main
still_open "while the question is open"
keys "$win" Escape
wait_untitled "Unsaved"
still_open "after Cancel"
close_main
wait_titled "Unsaved"
keys "$win" Return
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"

# A page that never answers, with a promise nothing else holds: the garbage made after the request
# has the page's collector run while the answer is pending.
stuck="window.plovexMayClose = () => {
  setTimeout(() => { for (let i = 0; i < 100; i++) new Array(1e6).fill(i); }, 100);
  return new Promise(() => {});
}; return 1;"
start stuck "$driver" --keep-open --eval "$stuck"
wait_for "$work/stuck.out" "result: 1"
close_main
still_open "after the first request to a stuck page"
close_main
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
