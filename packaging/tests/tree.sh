# Sourced by the install and package tests: checks that an installed tree
# holds every part. Needs fail() from the sourcing script.

catalogue_files="cmilk.txt cegg.txt cmeat.txt cfish.txt cgrain.txt cnut.txt
  cmashrums.txt cberry.txt coil.txt cbread.txt cdrink.txt cketchup.txt portions.txt"
#
# check_tree PREFIX BINDIR DATADIR LIBEXECDIR MANDIR DOCDIR WITH_PROGRAM
# PREFIX is where the tree's prefix landed (a staging or unpacking directory
# with the prefix appended); the others are relative to it, as GNUInstallDirs
# gives them. WITH_PROGRAM is 1 when the tree should hold the program.
check_tree() {
  prefix=$1 bindir=$2 datadir=$3 libexecdir=$4 mandir=$5 docdir=$6 with_program=$7
  [ -x "$prefix/$bindir/vitogram" ] || fail "no executable launcher $bindir/vitogram"
  if [ "$with_program" = 1 ]; then
    [ -x "$prefix/$libexecdir/vitogram/vitogram" ] || fail "no program $libexecdir/vitogram/vitogram"
  fi
  for copy in comma point; do
    for file in $catalogue_files; do
      [ -s "$prefix/$datadir/vitogram/$copy/$file" ] || fail "no $datadir/vitogram/$copy/$file"
    done
  done
  for file in applications/ru.vitogram.Vitogram.desktop metainfo/ru.vitogram.Vitogram.metainfo.xml \
    icons/hicolor/scalable/apps/ru.vitogram.Vitogram.svg; do
    [ -s "$prefix/$datadir/$file" ] || fail "no $datadir/$file"
  done
  for size in 16 24 32 48 64 128 256; do
    [ -s "$prefix/$datadir/icons/hicolor/${size}x$size/apps/ru.vitogram.Vitogram.png" ] ||
      fail "no $datadir/icons/hicolor/${size}x$size/apps/ru.vitogram.Vitogram.png"
  done
  for page in man1/vitogram.1 ru/man1/vitogram.1; do
    [ -s "$prefix/$mandir/$page.gz" ] || [ -s "$prefix/$mandir/$page" ] || fail "no $mandir/$page(.gz)"
  done
  for file in copyright catalogue.md; do
    [ -s "$prefix/$docdir/$file" ] || fail "no $docdir/$file"
  done
  [ -s "$prefix/$docdir/changelog.gz" ] || [ -s "$prefix/$docdir/changelog" ] ||
    fail "no $docdir/changelog(.gz)"
  [ -s "$prefix/$datadir/lintian/overrides/vitogram" ] || fail "no $datadir/lintian/overrides/vitogram"
  if grep -q '@[A-Z_]*@' "$prefix/$docdir/copyright"; then fail "copyright still holds placeholders"; fi
}
