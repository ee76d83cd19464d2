# Printing a drawing sheet from the desktop window: the user opens a new drawing from the File
# menu, types a title, picks the paper and presses Print on the ribbon; the program's print dialog
# (told by the driver to print to a PDF file instead of asking) prints one page of the sheet's size,
# 1:1: pdfinfo reads the page size and pdftotext finds the title block and where its texts stand.
. "$(dirname "$0")/lib.sh"

command -v pdfinfo >/dev/null || fail "poppler's pdfinfo is missing (scripts/install-deps)"

# print_script PAPER ORIENTATION TITLE: the page script of one print, as a user clicks it.
print_script() {
  cat <<EOF
const tick = (ms = 80) => new Promise((r) => setTimeout(r, ms));
const until = async (test, what) => {
  for (let i = 0; i < 200; i++) { if (test()) return; await tick(50); }
  throw new Error('no ' + what);
};
const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent === text);
const choose = (label, value) => {
  const select = [...document.querySelectorAll('.drawing-field')].find((f) => f.querySelector('span').textContent === label).querySelector('select');
  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, value);
  select.dispatchEvent(new Event('change', {bubbles: true}));
};
document.querySelector('.file-btn').click();
await tick();
[...document.querySelectorAll('.file-menu .menu-item')].find((b) => b.querySelector('.menu-text').firstChild.textContent === 'New Drawing').click();
await until(() => document.querySelector('[data-testid="drawing-sheet"] svg'), 'sheet');
const field = document.querySelector('[data-testid="title-title"]');
field.focus();
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '$3');
field.dispatchEvent(new Event('input', {bubbles: true}));
choose('Paper', '$1');
choose('Orientation', '$2');
await tick();
byText('.rb-btn .rb-label', 'Print').closest('button').click();
await until(() => document.getElementById('print-host'), 'print host');
await until(() => !document.getElementById('print-host'), 'end of printing');
const status = document.querySelector('.statusbar .message')?.textContent ?? '';
return document.querySelector('[data-testid="drawing-sheet"] svg').getAttribute('width') + ' ' + status;
EOF
}

# check NAME PAPER ORIENTATION WIDTH_MM HEIGHT_MM: prints one sheet and reads the PDF back.
check() {
  local name=$1 paper=$2 orientation=$3 w=$4 h=$5 pdf="$work/$1.pdf" title="Bracket $1"
  start "$name" "$driver" --print-to "$pdf" --eval "$(print_script "$paper" "$orientation" "$title")"
  wait_exit "$pid"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  case "$(result_of "$name")" in
  "\"${w}mm"*Print\ failed*) fail "$name: $(result_of "$name")" ;;
  "\"${w}mm"*) ;;
  *) fail "$name: the page answered $(result_of "$name")" ;;
  esac
  [ -s "$pdf" ] || fail "$name: nothing printed"
  local info size
  info=$(pdfinfo "$pdf")
  echo "$info"
  grep -qE '^Pages: +1$' <<<"$info" || fail "$name: not one page"
  size=$(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' <<<"$info")
  awk -v s="$size" -v w="$w" -v h="$h" 'BEGIN {
    split(s, p, " "); k = 72 / 25.4
    exit !(p[1] - w * k < 1 && w * k - p[1] < 1 && p[2] - h * k < 1 && h * k - p[2] < 1)
  }' || fail "$name: page of $size pts, not $w x $h mm"
  local text
  text=$(pdftotext -layout "$pdf" -)
  grep -qF "$title" <<<"$text" || fail "$name: no title \"$title\" in: $text"
  grep -qF "1 · $paper" <<<"$text" || fail "$name: no \"1 · $paper\" in: $text"
  # 1:1: the title stands 3 mm right of the title block, whose left edge is 190 mm left of the
  # sheet's right edge (pdftotext's word box starts at the text's anchor)
  local x
  x=$(pdftotext -bbox "$pdf" - | sed -n "s/.*xMin=\"\([0-9.]*\)\".*>Bracket<.*/\1/p" | head -1)
  awk -v x="$x" -v w="$w" 'BEGIN { k = 72 / 25.4; want = (w - 187) * k; exit !(x - want < 1.5 && want - x < 1.5) }' ||
    fail "$name: the title starts at $x pt, not at $(((w - 187)))mm"
}

check a4-landscape A4 l 297 210
check a3-landscape A3 l 420 297

# Without a file from the driver the program's own print dialog opens; Escape cancels it: nothing is
# printed, no message shows, and the page takes its print elements away.
shots=${PLOVEX_SHOTS:-$work}
start dialog "$driver" --eval "$(print_script A4 l 'Bracket dialog')"
wait_titled "Print"
import -window "$win" "$shots/desktop-print-dialog.png" || true
keys "$win" Escape
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "dialog: exit status $status"
[ "$(result_of dialog)" = '"297mm "' ] || fail "after Cancel the page answered $(result_of dialog)"
