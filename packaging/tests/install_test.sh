#!/bin/sh
# Installs the build into a staging directory (DESTDIR), checks that every
# part landed, and runs the installed launcher with a stand-in for the program
# to see what it answers itself, and where and with which number format it
# starts the program.
#
# Usage: install_test.sh CMAKE BUILD_DIR WORK_DIR SOURCE_DIR WITH_PROGRAM VERSION
#                        PREFIX BINDIR DATADIR LIBEXECDIR MANDIR DOCDIR
# PREFIX is the absolute install prefix, the directories after it are relative
# to it; WITH_PROGRAM is 1 when the build has the program to install.
set -eu
cmake=$1 build=$2 work=$3 source=$4 with_program=$5 version=$6
prefix=$7 bindir=$8 datadir=$9 libexecdir=${10} mandir=${11} docdir=${12}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# has OUTPUT LINE: OUTPUT holds LINE as a whole line.
has() { printf '%s\n' "$1" | grep -Fqx -- "$2"; }
. "$source/packaging/tests/tree.sh"

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

root=$stage$prefix
check_tree "$root" "$bindir" "$datadir" "$libexecdir" "$mandir" "$docdir" "$with_program"
for file in $catalogue_files; do
  cmp -s "$source/data/$file" "$root/$datadir/vitogram/comma/$file" ||
    fail "$datadir/vitogram/comma/$file differs from data/$file"
  cmp -s "$source/data/point/$file" "$root/$datadir/vitogram/point/$file" ||
    fail "$datadir/vitogram/point/$file differs from data/point/$file"
done
[ "$failures" = 0 ] || exit 1

launcher=$root/$bindir/vitogram
program=$root/$libexecdir/vitogram/vitogram
comma=$(cd "$root/$datadir/vitogram/comma" && pwd -P)
point=$(cd "$root/$datadir/vitogram/point" && pwd -P)

# The stand-in reports where and how it was started.
mkdir -p "$(dirname "$program")"
cat >"$program" <<'STAND_IN'
#!/bin/sh
echo "started in $(pwd -P)"
echo "LC_NUMERIC=${LC_NUMERIC-unset}"
echo "LC_ALL=${LC_ALL-unset}"
echo "LC_TIME=${LC_TIME-unset}"
STAND_IN
chmod +x "$program"

# A stand-in for `locale`, answering as the C library does for the locale
# that LC_ALL, LC_NUMERIC or LANG chooses: de_DE writes a comma, en_US and C
# a full stop, ar_EG the Arabic decimal separator, and any other locale is not
# installed (a warning, then the C locale's full stop).
mkdir -p "$work/stub"
cat >"$work/stub/locale" <<'STUB'
#!/bin/sh
case ${LC_ALL:-${LC_NUMERIC:-${LANG:-C}}} in
  de_DE*) echo , ;;
  ar_EG*) echo '٫' ;;
  C | C.* | POSIX | en_US*) echo . ;;
  *)
    echo "locale: Cannot set LC_ALL to default locale: No such file or directory" >&2
    echo .
    ;;
esac
STUB
chmod +x "$work/stub/locale"

# try [NAME=VALUE...] COMMAND [ARGUMENTS...]: runs COMMAND with PATH and the
# given variables as its whole environment; sets out, err and status.
path=$PATH
try() {
  status=0
  out=$(env -i PATH="$path" "$@" 2>"$work/stderr") || status=$?
  err=$(cat "$work/stderr")
}

# The launcher's own answers, with no display needed.
try "$launcher" --version
[ "$status" = 0 ] && [ "$out" = "vitogram $version" ] && [ -z "$err" ] ||
  fail "--version: status $status, out '$out', err '$err'"
try "$launcher" --help
[ "$status" = 0 ] && [ -z "$err" ] || fail "--help: status $status, err '$err'"
has "$out" "Usage: vitogram [--help | --version]" || fail "--help: no usage line: $out"
has "$out" "  $comma (decimal commas)" || fail "--help: does not name $comma: $out"
has "$out" "  $point (decimal full stops)" || fail "--help: does not name $point: $out"
try "$launcher" -h
[ "$status" = 0 ] && has "$out" "Usage: vitogram [--help | --version]" || fail "-h: status $status: $out"
try DISPLAY=:0 "$launcher" --frobnicate
[ "$status" = 2 ] && [ -z "$out" ] || fail "unknown argument: status $status, out '$out'"
case $err in *"unknown argument '--frobnicate'"*) ;; *) fail "unknown argument: unclear message '$err'" ;; esac

# Without a display the program is not started, and the user learns why.
try LANG=C.UTF-8 "$launcher"
[ "$status" = 1 ] && [ -z "$out" ] || fail "no display: status $status, out '$out'"
case $err in *"no display"*DISPLAY*WAYLAND_DISPLAY*) ;; *) fail "no display: unclear message '$err'" ;; esac

# The launcher's own texts in the language of the locale for messages, as
# the C library chooses it (LC_ALL, then LC_MESSAGES, then LANG). Columns:
# environment | arguments | status | a whole line of what it printed, or a
# part of what it said on stderr.
while IFS='|' read -r environment arguments expected_status expected; do
  expected=$(printf '%s\n' "$expected" | sed "s/@VERSION@/$version/")
  # shellcheck disable=SC2086 # both columns are split into their words
  try $environment "$launcher" $arguments
  where="with $environment and '$arguments'"
  [ "$status" = "$expected_status" ] || fail "$where: status $status, not $expected_status"
  has "$out" "$expected" || case $err in
    *"$expected"*) ;;
    *) fail "$where: neither printed nor said '$expected': $out $err" ;;
  esac
done <<'CASES'
LANG=ru_RU.UTF-8|--help|0|Использование: vitogram [--help | --version]
LANG=ru_RU.UTF-8|-h|0|  -h, --help     показать эту справку и выйти
LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8|--help|0|Использование: vitogram [--help | --version]
LANG=ru_RU.UTF-8 LC_MESSAGES=C|--help|0|Usage: vitogram [--help | --version]
LANG=ru_RU.UTF-8 LC_ALL=C.UTF-8|--help|0|Usage: vitogram [--help | --version]
LC_ALL=ru_RU.UTF-8|--version|0|vitogram (Витограм), версия @VERSION@
LANG=ru_RU.UTF-8 DISPLAY=:0|--frobnicate|2|vitogram: неизвестный параметр '--frobnicate'; справка: 'vitogram --help'
LANG=ru_RU.UTF-8||1|vitogram: нет дисплея, чтобы показать окно (не задан ни DISPLAY, ни WAYLAND_DISPLAY)
CASES
for display in WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=offscreen; do
  try "$display" "$launcher"
  [ "$status" = 0 ] && has "$out" "started in $point" || fail "$display: not started: $status, $out, $err"
done

# The catalogue copy and the number format for the user's locale. Columns:
# environment | copy started in | LC_NUMERIC, LC_ALL and LC_TIME the program
# gets | what the launcher says on stderr (nothing when empty).
path=$work/stub:$PATH
while IFS='|' read -r environment copy numeric all time said; do
  # shellcheck disable=SC2086 # the environment column is split into its words
  try DISPLAY=:0 $environment "$launcher"
  where="with $environment"
  [ "$status" = 0 ] || fail "$where: status $status, err '$err'"
  if [ "$copy" = comma ]; then directory=$comma; else directory=$point; fi
  has "$out" "started in $directory" || fail "$where: not started in the $copy copy: $out"
  has "$out" "LC_NUMERIC=$numeric" || fail "$where: not LC_NUMERIC=$numeric: $out"
  has "$out" "LC_ALL=$all" || fail "$where: not LC_ALL=$all: $out"
  has "$out" "LC_TIME=$time" || fail "$where: not LC_TIME=$time: $out"
  if [ -z "$said" ]; then
    [ -z "$err" ] || fail "$where: said '$err'"
  else
    case $err in
      *"$said"*"starting with the comma copy and LC_NUMERIC=ru_RU.UTF-8") ;;
      *"$said"*"запуск с копией с запятой и LC_NUMERIC=ru_RU.UTF-8") ;;
      *) fail "$where: said '$err', not '$said'" ;;
    esac
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "$where: more than one line said: $err"
  fi
done <<'CASES'
LANG=de_DE.UTF-8|comma|unset|unset|unset|
LANG=en_US.UTF-8|point|unset|unset|unset|
LC_ALL=C|point|unset|C|unset|
LANG=de_DE.UTF-8 LC_NUMERIC=en_US.UTF-8|point|en_US.UTF-8|unset|unset|
LANG=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8|comma|de_DE.UTF-8|unset|unset|
LC_ALL=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8|point|de_DE.UTF-8|en_US.UTF-8|unset|
LANG=ar_EG.UTF-8|comma|ru_RU.UTF-8|unset|unset|the decimal separator here is '٫'
LANG=ru_RU.UTF-8|comma|ru_RU.UTF-8|unset|unset|десятичный разделитель локали 'ru_RU.UTF-8' неизвестен
LANG=ru_RU.UTF-8 LC_MESSAGES=en_US.UTF-8|comma|ru_RU.UTF-8|unset|unset|the decimal separator of the locale 'ru_RU.UTF-8' is unknown
LANG=ar_EG.UTF-8 LC_MESSAGES=ru_RU.UTF-8|comma|ru_RU.UTF-8|unset|unset|десятичный разделитель здесь '٫'
LC_ALL=ar_EG.UTF-8 LC_TIME=C|comma|ru_RU.UTF-8|unset|ar_EG.UTF-8|the decimal separator here is '٫'
CASES

# The C library's own answer for the C locale, without the stand-in.
path=$PATH
try DISPLAY=:0 LC_ALL=C "$launcher"
has "$out" "started in $point" && [ -z "$err" ] || fail "C locale: not the full-stop copy: $out, $err"

# Through a symbolic link elsewhere, as a package might put it on the PATH.
mkdir -p "$work/elsewhere"
ln -s "$launcher" "$work/elsewhere/vitogram"
try DISPLAY=:0 LC_ALL=C "$work/elsewhere/vitogram"
has "$out" "started in $point" || fail "not started in the catalogue through a link: $out, $err"

# A missing catalogue is reported in one line, and the program still starts,
# where no composition file is, to show its own message.
mv "$point" "$point.away"
try DISPLAY=:0 LC_ALL=C "$launcher"
[ "$status" = 0 ] && has "$out" "started in /" || fail "not started without a catalogue: $out, $err"
case $err in
  "vitogram: cannot enter the food catalogue directory $point; starting without the catalogue") ;;
  *) fail "missing catalogue: unclear message '$err'" ;;
esac
try DISPLAY=:0 LANG=ru_RU.UTF-8 LC_NUMERIC=C "$launcher"
case $err in
  "vitogram: не удается войти в каталог продуктов $point; запуск без каталога") ;;
  *) fail "missing catalogue, in Russian: unclear message '$err'" ;;
esac
mv "$point.away" "$point"

[ "$failures" = 0 ] || exit 1
echo "installed tree in $stage is complete and its launcher works"
