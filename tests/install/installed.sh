#!/usr/bin/env bash
# installed.sh BUILD_DIR SOURCE_DIR VERSION: `cmake --install` of the build into a temporary
# prefix, checked by check-layout.sh.
set -euo pipefail
build=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi
# The installed programs find their libraries beside them, never in the build folder.
for program in tappograph tappograph-convert tappograph-regsvr Help/7html libIni.so; do
  if readelf -d "$prefix/lib/tappograph/$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    echo "FAULT: the installed $program looks for libraries in the build folder"
    exit 1
  fi
done
bash "$(dirname "$0")/check-layout.sh" "$prefix" "$build" "$source" "$version"
