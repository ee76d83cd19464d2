#!/usr/bin/env bash
# FreeCAD reads the program's STEP, IGES and STL exports with the bodies' volume, and the program
# imports a STEP file that FreeCAD wrote with its volume. Skipped (exit 77) when freecadcmd, from
# Debian's freecad-python3, is not installed.
#   freecad_readback.sh <exchange_freecad_files program> <freecad_readback.py>
set -euo pipefail
program=$1
script=$2
freecad=$(command -v freecadcmd || command -v freecadcmd-python3 || true)
if [ -z "$freecad" ]; then
  echo "skipped: freecadcmd is not installed (Debian package freecad-python3, installed by scripts/install-deps)"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
volume=$("$program" write "$folder")
echo "exported bodies: volume $volume"
output=$(PLOVEX_FC_DIR=$folder PLOVEX_VOLUME=$volume "$freecad" "$script" 2>&1) || true
grep -v "%)" <<<"$output" || true
grep -q "FreeCAD read-back ok" <<<"$output"
"$program" import "$folder/freecad.step" "$(cat "$folder/freecad.volume")"
