#!/usr/bin/env bash
# installed.sh BUILD_DIR SOURCE_DIR VERSION [first-start]: `cmake --install` of the build into a
# temporary prefix, checked by check-layout.sh, or with `first-start` started the first time by
# first-start.sh.
set -euo pipefail
build=$1 source=$2 version=$3 check=${4:-layout}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi
if [ "$check" = first-start ]; then
  bash "$(dirname "$0")/first-start.sh" "$prefix" "$build/tests/install/plugins"
  exit
fi
# The installed programs find their libraries beside them, never in the build folder.
for program in tappograph tappograph-convert tappograph-regsvr Help/7html libIni.so; do
  if readelf -d "$prefix/lib/tappograph/$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    echo "FAULT: the installed $program looks for libraries in the build folder"
    exit 1
  fi
done
bash "$(dirname "$0")/check-layout.sh" "$prefix" "$build" "$source" "$version"
