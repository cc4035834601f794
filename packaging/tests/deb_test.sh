#!/bin/sh
# Makes the Debian package from a build with cpack, checks its control data
# and files, unpacks it with dpkg-deb -x and starts the unpacked program
# through its launcher on its catalogue: under the offscreen platform, and,
# where Xvfb and the X utilities are installed, on a virtual X display, where
# its windows can be seen.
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
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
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
copyright=$root/usr/$docdir/copyright
head -n 1 "$copyright" | grep -Fqx \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright is not in the machine-readable format"
for line in "License: Expat" "License: public-domain" \
  " Permission is hereby granted, free of charge, to any person obtaining a copy"; do
  grep -Fqx -- "$line" "$copyright" || fail "copyright lacks '$line'"
done
[ "$failures" = 0 ] || exit 1

# Started offscreen, the program keeps running and says nothing. The
# environment is the least a desktop session gives, with the C locale, so the
# full-stop copy is used.
launcher=$root/usr/$bindir/vitogram
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" QT_QPA_PLATFORM=offscreen \
  "$launcher" >"$work/offscreen.out" 2>"$work/offscreen.err" &
pid=$!
sleep 5
if kill "$pid" 2>/dev/null; then
  wait "$pid" || true
else
  wait "$pid" && status=0 || status=$?
  fail "the program ended within 5 seconds, status $status"
fi
# The offscreen platform cannot pass size hints to a window manager, and
# says so; nothing else may be said.
if grep -v '^This plugin does not support propagateSizeHints()$' \
  "$work/offscreen.out" "$work/offscreen.err"; then
  fail "the program said the above offscreen"
fi

# On a virtual X display the windows show what the user would see.
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    sh "$source/packaging/tests/x11_windows.sh" "$root" "$work" "$bindir" "$datadir" ||
    failures=$((failures + 1))
else
  echo "Xvfb or the X utilities (x11-utils) not installed: the windows were not looked at"
fi

[ "$failures" = 0 ] || exit 1
echo "$deb: control data, files and the unpacked program are right"
