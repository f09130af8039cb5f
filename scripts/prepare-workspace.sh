#!/usr/bin/env bash
# Prepares the workspace folder in which the system runs: drive C is the
# folder C inside it, and the files that ship with the system are copied onto
# the system drive.
set -euo pipefail

workspace=${1:?workspace folder}
shipped=${2:-}
mkdir -p "$workspace/C"
if [ -n "$shipped" ] && [ -d "$shipped" ]; then
  cp -f "$shipped"/* "$workspace/C/" 2>/dev/null || true
fi
