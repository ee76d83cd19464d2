# The desktop window in both themes, as the X server shows it: the top bar is #111113 in the dark
# theme and #fbfbfc once Options sets Light; the option outlives a restart; and "Follow system"
# follows the desktop's GTK theme, light on a plain desktop and dark on a dark one, so the window
# itself forces no dark appearance on the page. Screenshots stay in $PLOVEX_SHOTS when it is set.
. "$(dirname "$0")/lib.sh"

command -v import >/dev/null || fail "ImageMagick's import is missing (scripts/install-deps)"
shots=${PLOVEX_SHOTS:-$work}
mkdir -p "$shots"

# Page scripts: the theme on the page and the top bar's colour there, and choosing a theme in the
# Options dialog the way a user does, through the File menu.
report="return document.documentElement.dataset.theme + ' ' + getComputedStyle(document.querySelector('.topbar')).backgroundColor;"
choose() {
  cat <<EOF
const tick = () => new Promise((r) => setTimeout(r, 80));
const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent === text);
document.querySelector('.file-btn').click();
await tick();
byText('.file-menu .menu-item .menu-text', 'Options…').closest('button').click();
await tick();
byText('[role=dialog] .seg[aria-label="Theme"] button', '$1').click();
await tick();
byText('[role=dialog] button', 'Close').click();
await tick();
$report
EOF
}

# shoot NAME EXPECTED_HEX: screenshots the main window and checks a pixel of the top bar, in the
# empty stretch after the document tabs. A window shown a moment ago may not have painted yet, so
# it looks again for a while before it gives up.
shoot() {
  local id file colour end=$((SECONDS + hang_limit))
  id=$(window_id "$main_size")
  [ -n "$id" ] || fail "no main window to screenshot"
  file="$shots/desktop-$1.png"
  while :; do
    import -window "$id" "$file"
    colour=$(convert "$file" -format "%[hex:p{750,6}]" info: | tr "A-F" "a-f")
    [ "${colour:0:6}" = "$2" ] && return 0
    [ $SECONDS -lt $end ] || fail "$1: the top bar is #$colour, not #$2"
    sleep 0.3
  done
}

# run NAME SCRIPT EXPECTED_RESULT EXPECTED_HEX [ENV...]: starts the program, runs the script once
# the workbench is ready, checks what it answers and the window's top bar, then closes the window.
run() {
  local name=$1 script=$2 answer=$3 hex=$4
  shift 4
  start "$name" env "$@" "$driver" --keep-open --eval "$script"
  wait_for "$work/$name.out" "result: "
  [ "$(result_of "$name")" = "\"$answer\"" ] || fail "$name answered $(result_of "$name"), wanted \"$answer\""
  shoot "$name" "$hex"
  "$x_close" "$(window_id "$main_size")"
  wait_exit "$pid"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
}

run dark "$report" "dark rgb(17, 17, 19)" 111113
run light "$(choose Light)" "light rgb(251, 251, 252)" fbfbfc
run light-again "$report" "light rgb(251, 251, 252)" fbfbfc
run system-light "$(choose 'Follow system')" "light rgb(251, 251, 252)" fbfbfc
run system-dark "$report" "dark rgb(17, 17, 19)" 111113 GTK_THEME=Adwaita:dark
