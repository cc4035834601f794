#!/bin/sh
# Makes the Debian package from a build with cpack, checks its control data
# and files, unpacks it with dpkg-deb -x and starts the unpacked program
# through its launcher on its catalogue: under the offscreen platform, and,
# where Xvfb and the X utilities are installed, on an X server of its own,
# where its windows can be seen.
#
# Usage: deb_test.sh CPACK BUILD_DIR WORK_DIR SOURCE_DIR VERSION
#                    BINDIR DATADIR LIBEXECDIR MANDIR DOCDIR
# The directories are relative to the package's prefix, /usr. Skipped (77)
# without dpkg-deb, dpkg-shlibdeps (dpkg-dev) or file, which cpack needs to
# find the package's library dependencies.
set -eu
cpack=$1 build=$2 work=$3 source=$4 version=$5
bindir=$6 datadir=$7 libexecdir=$8 mandir=$9 docdir=${10}

for tool in dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not installed; skipped"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
. "$source/packaging/tests/tree.sh"
. "$source/packaging/tests/process.sh"

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
architecture=$(dpkg --print-architecture)
deb=$work/out/vitogram_${version}_$architecture.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; cpack made:" "$work"/out/*.deb >&2
  exit 1
fi

# Control data: the libraries the program links come from dpkg-shlibdeps,
# the rest from the package's own list.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vitogram ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libstemmer0d \
  qt6-qpa-plugins fonts-dejavu-extra hicolor-icon-theme qt6-translations-l10n; do
  printf '%s\n' "$depends" | tr ',' '\n' | awk '{print $1}' | grep -Fqx "$package" ||
    fail "Depends lacks $package: $depends"
done

# Files: every part under /usr, owned by root, the manual pages compressed.
dpkg-deb -c "$deb" >"$work/contents"
owners=$(awk '{print $2}' "$work/contents" | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
if awk '{print $6}' "$work/contents" | grep -v '^\./usr/'; then fail "files outside /usr"; fi
root=$work/root
dpkg-deb -x "$deb" "$root"
check_tree "$root/usr" "$bindir" "$datadir" "$libexecdir" "$mandir" "$docdir" 1
for page in man1/vitogram.1.gz ru/man1/vitogram.1.gz; do
  gzip -t "$root/usr/$mandir/$page" || fail "$mandir/$page is not gzip-compressed"
done
changelog=$(gzip -dc "$root/usr/$docdir/changelog.gz" | head -n 1) || true
case $changelog in
  "vitogram ($version) "*) ;;
  *) fail "$docdir/changelog.gz does not begin with an entry for $version: '$changelog'" ;;
esac
copyright=$root/usr/$docdir/copyright
head -n 1 "$copyright" | grep -Fqx \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright is not in the machine-readable format"
for line in "License: Expat" "License: public-domain" \
  " Permission is hereby granted, free of charge, to any person obtaining a copy"; do
  grep -Fqx -- "$line" "$copyright" || fail "copyright lacks '$line'"
done
[ "$failures" = 0 ] || exit 1

# Started offscreen, the program shows its window and says nothing. The
# environment is the least a desktop session gives, with the C locale, so the
# full-stop copy is used. The offscreen platform cannot pass size hints to a
# window manager, and says so once a window is made: that line, and only it,
# tells that the program is past loading and showing a window.
size_hints='This plugin does not support propagateSizeHints()'
launcher=$root/usr/$bindir/vitogram
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" QT_QPA_PLATFORM=offscreen \
  "$launcher" >"$work/offscreen.out" 2>"$work/offscreen.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# A signal ends the script through its exit trap, which leaves nothing running.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM
deadline=$(($(date +%s) + 120))
while ! grep -Fqx "$size_hints" "$work/offscreen.err" && kill -0 "$pid" 2>/dev/null &&
  [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.2
done
shown=no
! grep -Fqx "$size_hints" "$work/offscreen.err" || shown=yes
stop_program
said=$(printed "$work/offscreen.out" "$work/offscreen.err")
if [ "$shown" = no ] && [ "$status" = 143 ]; then
  fail "offscreen: no window within two minutes; the program printed: $said"
elif [ "$shown" = no ]; then
  fail "offscreen: the program ended ($(ended "$status")) before showing a window; it printed: $said"
elif [ "$status" != 143 ]; then
  fail "offscreen: the program ended by itself ($(ended "$status")); it printed: $said"
elif grep -Fvx "$size_hints" "$work/offscreen.out" "$work/offscreen.err" >/dev/null; then
  fail "offscreen: the program printed: $said"
fi
trap - EXIT

# On a virtual X display of the test's own the windows show what the user
# would see.
if command -v Xvfb >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null; then
  sh "$source/packaging/tests/x11_windows.sh" "$root" "$work" "$bindir" "$datadir" "$source" ||
    failures=$((failures + 1))
else
  echo "Xvfb or the X utilities (x11-utils) not installed: the windows were not looked at"
fi

[ "$failures" = 0 ] || exit 1
echo "$deb: control data, files and the unpacked program are right"
