#!/bin/sh
# Installs the build into a staging directory (DESTDIR), checks that every
# part landed, and runs the installed launcher with a stand-in for the program
# to see it start the program in the catalogue's directory with a comma as
# decimal separator.
#
# Usage: install_test.sh CMAKE BUILD_DIR WORK_DIR SOURCE_DIR WITH_PROGRAM
#                        BINDIR DATADIR LIBEXECDIR
# The directories are the absolute install directories; WITH_PROGRAM is 1
# when the build has the program to install.
set -eu
cmake=$1 build=$2 work=$3 source=$4 with_program=$5 bindir=$6 datadir=$7 libexecdir=$8

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# has OUTPUT LINE: OUTPUT holds LINE as a whole line.
has() { printf '%s\n' "$1" | grep -Fqx -- "$2"; }

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

launcher=$stage$bindir/vitogram
catalogue=$stage$datadir/vitogram
program=$stage$libexecdir/vitogram/vitogram

[ -x "$launcher" ] || fail "no executable launcher at $launcher"
for file in cmilk.txt cegg.txt cmeat.txt cfish.txt cgrain.txt cnut.txt \
  cmashrums.txt cberry.txt coil.txt cbread.txt cdrink.txt cketchup.txt; do
  cmp -s "$source/data/$file" "$catalogue/$file" || fail "$catalogue/$file differs from data/$file"
done
for file in applications/ru.vitogram.Vitogram.desktop metainfo/ru.vitogram.Vitogram.metainfo.xml \
  icons/hicolor/scalable/apps/ru.vitogram.Vitogram.svg; do
  [ -s "$stage$datadir/$file" ] || fail "no $datadir/$file"
done
if [ "$with_program" = 1 ]; then
  [ -x "$program" ] || fail "no program at $program"
fi
[ "$failures" = 0 ] || exit 1

# The stand-in reports where and how it was started.
mkdir -p "$(dirname "$program")"
cat >"$program" <<'STAND_IN'
#!/bin/sh
echo "cwd=$(pwd -P)"
echo "LC_NUMERIC=${LC_NUMERIC-unset}"
echo "LC_ALL=${LC_ALL-unset}"
echo "LC_TIME=${LC_TIME-unset}"
echo "args=$*"
STAND_IN
chmod +x "$program"
here=$(cd "$catalogue" && pwd -P)
unset LC_ALL LC_NUMERIC LC_TIME

# A full stop as separator (the C locale): the Russian number format is set,
# LC_ALL gives way to it and keeps every other category, and the user is told.
out=$(LC_ALL=C "$launcher" one 'two words' 2>"$work/stderr") || fail "launcher failed: $out"
has "$out" "cwd=$here" || fail "not started in the catalogue directory: $out"
has "$out" "LC_NUMERIC=ru_RU.UTF-8" || fail "LC_NUMERIC not set: $out"
has "$out" "LC_ALL=unset" || fail "LC_ALL still set: $out"
has "$out" "LC_TIME=C" || fail "LC_ALL's choice lost for the other categories: $out"
has "$out" "args=one two words" || fail "arguments not passed on: $out"
grep -q 'LC_NUMERIC=ru_RU.UTF-8' "$work/stderr" || fail "nothing said on stderr: $(cat "$work/stderr")"

# A comma already: the environment is left alone and nothing is said.
mkdir -p "$work/comma"
printf '#!/bin/sh\necho ,\n' >"$work/comma/locale"
chmod +x "$work/comma/locale"
out=$(PATH="$work/comma:$PATH" LC_ALL=C "$launcher" 2>"$work/stderr") || fail "launcher failed: $out"
has "$out" "cwd=$here" || fail "not started in the catalogue directory: $out"
has "$out" "LC_NUMERIC=unset" || fail "LC_NUMERIC set with a comma locale: $out"
has "$out" "LC_ALL=C" || fail "LC_ALL changed with a comma locale: $out"
[ ! -s "$work/stderr" ] || fail "stderr with a comma locale: $(cat "$work/stderr")"

# Through a symbolic link elsewhere, as a package might put it on the PATH.
mkdir -p "$work/elsewhere"
ln -s "$launcher" "$work/elsewhere/vitogram"
out=$(cd / && "$work/elsewhere/vitogram" 2>/dev/null) || fail "launcher failed through a link: $out"
has "$out" "cwd=$here" || fail "not started in the catalogue directory through a link: $out"

# A catalogue that is not there is reported, not ignored.
mv "$catalogue" "$catalogue.away"
if out=$("$launcher" 2>&1); then fail "started without a catalogue: $out"; fi
case $out in *"cannot enter the food catalogue directory"*) ;; *) fail "unclear message: $out" ;; esac
mv "$catalogue.away" "$catalogue"

[ "$failures" = 0 ] || exit 1
echo "installed tree in $stage is complete and its launcher works"
