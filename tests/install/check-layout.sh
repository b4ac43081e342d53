#!/usr/bin/env bash
# check-layout.sh PREFIX BUILD_DIR SOURCE_DIR VERSION
# Checks an installed Tappograph under PREFIX (a `cmake --install` prefix, or the usr/ of an
# unpacked package): the program folder, the commands in bin/ and that they work through their
# links, the desktop files, the icon, the manual pages. Prints every fault found; fails when
# there is one.
set -u
prefix=$1 build=$2 source=$3 version=$4
program_dir=$prefix/lib/tappograph
app_id=io.github.tappograph.Tappograph

faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs read and write settings and the component registry of a user: a fresh one.
export XDG_CONFIG_HOME=$work/config HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program folder holds the data files of the source and what the build makes for the
# program folder (programs, libraries, help archives), nothing more or less.
expected_program_files() {
  (cd "$source/data" && find . -type f ! -path ./CMakeLists.txt)
  (cd "$build/bin" && find . -type f | while read -r f; do
     if [[ $f == *.7z ]] || file -b "$f" | grep -q '^ELF'; then echo "$f"; fi
   done)
}
if ! diff <(expected_program_files | LC_ALL=C sort) <(cd "$program_dir" && find . ! -type d | LC_ALL=C sort) >"$work/diff"; then
  fault "the program folder does not hold what it should (< missing, > not expected):"
  cat "$work/diff"
fi

# The test doubles of the seams (namespaces ui::test, print::test, sound::test, keyer::test)
# live in the tests alone: no installed program holds one of their symbols.
for program in tappograph tappograph-convert tappograph-regsvr; do
  doubles=$(nm -C "$program_dir/$program" 2>/dev/null | grep -cE '[a-z]+::test::')
  [ "$doubles" = 0 ] || fault "$program holds $doubles symbols of the test doubles"
done

# The commands: relative links into the program folder.
for command in tappograph tappograph-convert tappograph-regsvr; do
  link=$prefix/bin/$command
  if [ ! -L "$link" ]; then
    fault "$link is not a link"
  elif [ "$(readlink "$link")" != "../lib/tappograph/$command" ]; then
    fault "$link points to $(readlink "$link"), not into the program folder"
  elif [ ! -x "$link" ]; then
    fault "$link does not lead to a program"
  fi
done

# Started through the links they find the program folder: its pros.dic and International.dic, the Ini
# library, the language files.
"$prefix/bin/tappograph-convert" --help >"$work/help" 2>&1 || fault "tappograph-convert --help failed: $(cat "$work/help")"
grep -q '^Usage: tappograph-convert' "$work/help" || fault "tappograph-convert --help gives no usage"
morse=$(echo sos | "$prefix/bin/tappograph-convert" 2>&1)
[ "$morse" = ". . .   - - -   . . .   " ] || fault "tappograph-convert turns sos into '$morse'"

"$prefix/bin/tappograph-regsvr" "$program_dir/libIni.so" >"$work/regsvr" 2>&1 ||
  fault "tappograph-regsvr failed: $(cat "$work/regsvr")"
tr -d '\r' <"$XDG_CONFIG_HOME/Tappograph/components.ini" 2>/dev/null | grep -qxF "InprocServer32=$program_dir/libIni.so" ||
  fault "the Ini library is not registered with its path in the program folder"
# In a terminal without a display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tappograph" /fixdic >"$work/fixdic" 2>&1 ||
  fault "tappograph /fixdic failed: $(cat "$work/fixdic")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tappograph" --help >"$work/tappograph-help" 2>&1 ||
  fault "tappograph --help failed: $(cat "$work/tappograph-help")"
grep -q '^Usage: tappograph' "$work/tappograph-help" || fault "tappograph --help gives no usage"
real_program_dir=$(realpath "$program_dir")
grep -qixF "d1file=$real_program_dir/International.dic" "$XDG_CONFIG_HOME/Tappograph/Tappograph.conf" 2>/dev/null ||
  fault "tappograph /fixdic did not store the program folder's International.dic: $(cat "$XDG_CONFIG_HOME/Tappograph/Tappograph.conf" 2>/dev/null)"
morse=$(echo sos | "$prefix/bin/tappograph-convert" 2>&1)
[ "$morse" = ". . .   - - -   . . .   " ] || fault "with the stored list, tappograph-convert turns sos into '$morse'"

# The menu entry, the AppStream description and the document types.
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" >"$work/desktop" 2>&1 || fault "desktop-file-validate fails"
  if grep -qE 'error|warning' "$work/desktop"; then fault "desktop-file-validate complains"; fi
  cat "$work/desktop"
  grep -qx 'Exec=tappograph %f' "$desktop" || fault "the menu entry does not start tappograph with a document"
  grep -q '^Comment\[ru\]=' "$desktop" || fault "the menu entry has no Russian comment"
else
  fault "$desktop is missing"
fi
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/metainfo" 2>&1 || fault "appstreamcli validate fails"
  cat "$work/metainfo"
  grep -q "<release version=\"$version\"" "$metainfo" || fault "the AppStream description has no release entry for $version"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fault "the AppStream description names no licence"
else
  fault "$metainfo is missing"
fi
mime=$prefix/share/mime/packages/$app_id.xml
if [ -f "$mime" ]; then
  mkdir -p "$work/mime/packages"
  cp "$mime" "$work/mime/packages/"
  update-mime-database "$work/mime" >/dev/null 2>&1 || fault "update-mime-database refuses the document types"
  for type in "text/x-tappograph-morse:*.mrs" "text/x-tappograph-onoff:*.mrc" "text/x-tappograph-onoff:*.mrb"; do
    cut -d: -f2,3 "$work/mime/globs2" 2>/dev/null | grep -qxF "$type" || fault "the document types lack $type"
    grep -q "^MimeType=.*${type%%:*};" "$desktop" 2>/dev/null || fault "the menu entry does not open ${type%%:*}"
  done
else
  fault "$mime is missing"
fi

# The icon: the drawing and a PNG of each size.
icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$app_id.svg" ] || fault "the scalable icon is missing"
grep -qx "Icon=$app_id" "$desktop" 2>/dev/null || fault "the menu entry does not name the icon $app_id"
for size in 16 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$app_id.png
  if [ ! -f "$png" ]; then
    fault "the ${size}x${size} icon is missing"
  elif ! file "$png" | grep -q "PNG image data, $size x $size,"; then
    fault "$png is not a $size by $size PNG: $(file -b "$png")"
  fi
done

# The manual pages read without warnings, and tell every option and switch there is.
man_text() {
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=200 man --warnings -E UTF-8 --nh --nj -l "$1" 2>"$work/man-warnings"
}
for page in tappograph tappograph-convert tappograph-regsvr; do
  file=$prefix/share/man/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fault "the manual page $page(1) is missing"
    continue
  fi
  man_text "$file" >"$work/$page.txt"
  if [ -s "$work/man-warnings" ]; then fault "$page(1) has warnings: $(cat "$work/man-warnings")"; fi
done
# The words of a page's OPTIONS section, one a line.
option_words() {
  awk '/^OPTIONS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' "$work/$1.txt" 2>/dev/null | tr -s ' ,\t' '\n\n\n'
}
for option in $(grep -oE '^ +(-[a-z?], )?--[a-z-]+' "$work/help" | grep -oE -- '--[a-z-]+'); do
  option_words tappograph-convert | grep -qxF -- "$option" || fault "tappograph-convert(1) does not tell $option"
done
for switch in $(grep -oE 'QStringLiteral\("[-/][^"]*"\)' "$source/src/mainwin/CommandLineSwitches.h" | cut -d'"' -f2); do
  option_words tappograph | grep -qxF -- "$switch" || fault "tappograph(1) does not tell the switch $switch"
done

[ -f "$prefix/share/doc/tappograph/copyright" ] || fault "the copyright file is missing"
[ -f "$prefix/share/doc/tappograph/changelog.Debian.gz" ] || fault "the changelog is missing"

if [ "$faults" -ne 0 ]; then
  echo "$faults fault(s) in the installed files under $prefix"
  exit 1
fi
echo "The installed files under $prefix are in order"
