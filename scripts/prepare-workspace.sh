#!/usr/bin/env bash
# Prepares the workspace folder in which the system runs: drive C is the
# folder C inside it, and a first configuration is written when none exists.
set -euo pipefail

workspace=${1:?workspace folder}
shipped=${2:-}
mkdir -p "$workspace/C"
if [ -n "$shipped" ] && [ -d "$shipped" ]; then
  cp -f "$shipped"/* "$workspace/C/" 2>/dev/null || true
fi
if [ ! -f "$workspace/LRCONF12.CON" ]; then
  blanks=$(printf '%60s' '')
  printf '"C:","C:",2,10,66,0,0,0,0,0,0,0,0,0,0,"%s","%s","%s","%s","%s"\r\n' \
    "$blanks" "$blanks" "$blanks" "$blanks" "$blanks" > "$workspace/LRCONF12.CON"
fi
