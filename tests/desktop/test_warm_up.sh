# The boot's kernel warm-up reaches the service with a kernel document the service reads: the
# page's console shows no warm-up failure, or only the one of a build without the rebuild engine,
# never a document error.
. "$(dirname "$0")/lib.sh"

start warm "$driver" --console --eval "return 1"
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -F "kernel warm-up failed" "$work/warm.err" | grep -vF "the rebuild engine is not part of this build yet"; then
  fail "the warm-up failed"
fi
