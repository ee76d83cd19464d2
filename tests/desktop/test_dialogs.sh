# The native dialogs, driven by keyboard as a user would: a save dialog adds the filter's
# extension to a name typed without one and asks before replacing the file that name really
# means; an open dialog answers the chosen file; a question answers by its buttons.
. "$(dirname "$0")/lib.sh"

dir=$work/files
mkdir -p "$dir"
dialog() { # KIND OPTIONS-JSON: a script that opens the dialog and answers [status, answer]
  printf "const r = await fetch('plovex://app/dialog/%s', {method: 'POST', body: JSON.stringify(%s)}); return [r.status, await r.json()];" "$1" "$2"
}
save_options='{title: "Save Part", defaultPath: "Part1.plovex", filters: [{name: "Plovex Part", extensions: ["plovex"]}]}'

# A new name without extension gets ".plovex".
start save1 "$driver" --eval "$(dialog save "$save_options")"
wait_titled "Save Part"
keys "$win" ctrl+a
type_into "$win" "$dir/bracket"
keys "$win" Return
wait_exit "$pid"
[ "$(result_of save1)" = "[200,\"$dir/bracket.plovex\"]" ] || fail "save: $(result_of save1)"

# The same name again: bracket.plovex exists now, so the dialog asks. "Cancel" keeps the save
# dialog open; another name is taken as typed; then the existing file is replaced on request.
touch "$dir/bracket.plovex"
start save2 "$driver" --eval "$(dialog save "$save_options")"
wait_titled "Save Part"
chooser=$win
keys "$chooser" ctrl+a
type_into "$chooser" "$dir/bracket"
keys "$chooser" Return
wait_titled "Replace File"
keys "$win" Escape
wait_untitled "Replace File"
[ -z "$(result_of save2)" ] || fail "answered after Cancel: $(result_of save2)"
wait_titled "Save Part"
keys "$chooser" Return
wait_titled "Replace File"
keys "$win" alt+r
wait_exit "$pid"
[ "$(result_of save2)" = "[200,\"$dir/bracket.plovex\"]" ] || fail "replace: $(result_of save2)"

# Cancelling a save dialog answers null.
start save3 "$driver" --eval "$(dialog save "$save_options")"
wait_titled "Save Part"
keys "$win" Escape
wait_exit "$pid"
[ "$(result_of save3)" = "[200,null]" ] || fail "cancel: $(result_of save3)"

# Open: the typed path of an existing file is the answer.
start open "$driver" --eval "$(dialog open '{title: "Open", filters: [{name: "Plovex Part", extensions: ["plovex"]}]}')"
wait_titled "Open"
keys "$win" ctrl+l
type_into "$win" "$dir/bracket.plovex"
keys "$win" Return
wait_exit "$pid"
[ "$(result_of open)" = "[200,\"$dir/bracket.plovex\"]" ] || fail "open: $(result_of open)"

# A question: the first button answers true, Escape false.
ask_options='{message: "Replace the part?", title: "Question", kind: "warning", okLabel: "Replace", cancelLabel: "Keep"}'
for answer in true false; do
  start "ask-$answer" "$driver" --eval "$(dialog ask "$ask_options")"
  wait_titled "Question"
  if [ "$answer" = true ]; then keys "$win" Return; else keys "$win" Escape; fi
  wait_exit "$pid"
  [ "$(result_of "ask-$answer")" = "[200,$answer]" ] || fail "ask: $(result_of "ask-$answer")"
done

# Options the dialogs cannot read are refused before anything is shown.
start bad "$driver" --eval "const r = await fetch('plovex://app/dialog/ask', {method: 'POST', body: '{\"title\": \"x\"}'}); return [r.status, await r.text()];"
wait_exit "$pid"
[ "$(result_of bad)" = '[422,"invalid options for the ask dialog: missing field `message`"]' ] || fail "bad options: $(result_of bad)"
