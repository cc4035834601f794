#!/bin/sh
# Runs lintian on the package that deb_test.sh made, as a Debian reviewer
# would: every tag shown, the pedantic ones and the overridden ones included,
# and any error or warning fails. The tags that depend on the compiler's
# flags (hardening-*) speak of the build being tested, which is not the one
# ./dev package makes with Debian's flags.
#
# Usage: lintian_test.sh PACKAGE; skipped (77) where lintian is not installed.
if ! command -v lintian >/dev/null; then
  echo "lintian not installed; skipped"
  exit 77
fi
if [ ! -f "$1" ]; then
  echo "FAIL: no package $1 to look at" >&2
  exit 1
fi
lintian -EvIL +pedantic --fail-on error,warning "$1"
