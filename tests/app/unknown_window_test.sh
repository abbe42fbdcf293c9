#!/bin/sh
# The window tests' program refuses a test name it does not know: it fails,
# says so and lists the names it knows, so that a mistyped name in CTest
# fails instead of passing without running anything.
program="$1"
out=$("$program" no_such_test 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 2 ]; then
  echo "exit status $status, expected 2"
  exit 1
fi
printf '%s\n' "$out" | grep -qx 'There is no window test named "no_such_test".' || exit 1
for known in undo_test zoom_limits_test editor_comma_locale_test run_samples_test; do
  printf '%s\n' "$out" | grep -qx "  $known" || { echo "$known is not listed"; exit 1; }
done
