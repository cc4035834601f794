#!/bin/sh
# Runs a validator on a file and fails on any error or warning it reports.
# Usage: validate.sh TOOL [OPTIONS...] FILE; a TOOL that is not installed
# ("none") skips the test with exit status 77.
if [ ! -x "$1" ]; then
  echo "validator not installed; skipped"
  exit 77
fi
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" = 0 ] || exit 1
if printf '%s\n' "$out" | grep -Eiq '(^|[: ])(error|warning)s?:|^[EW]: '; then exit 1; fi
exit 0
