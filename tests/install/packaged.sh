#!/usr/bin/env bash
# packaged.sh BUILD_DIR SOURCE_DIR VERSION: the Debian package that scripts/package makes from
# the build (which lintian has passed there), its control fields and files, its unpacked files
# checked by check-layout.sh, and the unpacked program started the first time by first-start.sh.
set -u
build=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

if ! TAPPOGRAPH_BUILD_DIR=$build "$source/scripts/package" --prebuilt "$work/out" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAULT: scripts/package failed"
  exit 1
fi
architecture=$(dpkg --print-architecture)
deb=$work/out/tappograph_${version}-1_${architecture}.deb
if [ ! -f "$deb" ]; then
  echo "FAULT: scripts/package made no $(basename "$deb"): $(ls "$work/out")"
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tappograph ] || fault "Package is $(field Package)"
[ "$(field Version)" = "$version-1" ] || fault "Version is $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fault "Architecture is $(field Architecture)"
[ -n "$(field Section)" ] || fault "no Section"
[ -n "$(field Maintainer)" ] || fault "no Maintainer"
if [[ $(field Maintainer) =~ @[^\>]*\.(example|invalid|test|localhost)\>$ ]]; then
  fault "the Maintainer's address is a placeholder: $(field Maintainer)"
fi
[ -n "$(field Description)" ] || fault "no Description"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6printsupport6 libarchive13 libc6 qt6-qpa-plugins; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fault "Depends lacks $needed: $depends"
done

# Everything goes under /usr, belongs to root, and no file is another package's.
dpkg-deb -c "$deb" >"$work/contents"
if awk '{ print $2 }' "$work/contents" | grep -vqx 'root/root'; then fault "files not owned by root"; fi
if awk '{ print $6 }' "$work/contents" | grep -vqE '^\./(usr/.*)?$'; then fault "files outside /usr"; fi
dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . ! -type d | sed 's/^\.//') >"$work/files"
dpkg -S $(cat "$work/files") 2>/dev/null | grep -v '^tappograph: ' >"$work/owned"
if [ -s "$work/owned" ]; then
  fault "files of other packages:"
  cat "$work/owned"
fi
if ! file "$work/root/usr/lib/tappograph/tappograph" | grep -q ', stripped'; then
  fault "the program in the package is not stripped"
fi
# apt takes it with what this machine has installed.
if ! apt-get -s -q install "$deb" >"$work/apt.log" 2>&1; then
  fault "apt would not install the package:"
  cat "$work/apt.log"
fi

bash "$(dirname "$0")/check-layout.sh" "$work/root/usr" "$build" "$source" "$version" || faults=$((faults + 1))
bash "$(dirname "$0")/first-start.sh" "$work/root/usr" "$build/tests/install/plugins" || faults=$((faults + 1))
[ "$faults" -eq 0 ]
