#!/bin/sh
# Renders each manual page as man(1) shows it and fails on any warning from
# the formatter, or on a page that renders to nothing.
# Usage: man_test.sh PAGE...; skipped (77) where man is not installed.
if ! command -v man >/dev/null; then
  echo "man not installed; skipped"
  exit 77
fi
failures=0
for page in "$@"; do
  if ! text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$page.warnings"); then
    echo "FAIL: man could not render $page" >&2
    failures=$((failures + 1))
  elif [ -s "$page.warnings" ]; then
    echo "FAIL: $page renders with warnings:" >&2
    cat "$page.warnings" >&2
    failures=$((failures + 1))
  elif [ -z "$text" ]; then
    echo "FAIL: $page renders to nothing" >&2
    failures=$((failures + 1))
  else
    echo "$page: $(printf '%s\n' "$text" | wc -l) lines, no warnings"
  fi
done
[ "$failures" = 0 ]
