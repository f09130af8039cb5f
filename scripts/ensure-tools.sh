#!/usr/bin/env bash
# Checks that the build tools and libraries are present and installs the
# missing ones from Debian's packages when it can.
set -euo pipefail

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || need+=(libncurses-dev)
if [ "${1:-}" = "--with-tmux" ]; then
  command -v tmux >/dev/null 2>&1 || need+=(tmux)
fi
if [ "${1:-}" = "--with-fuzz" ]; then
  # clang with its libFuzzer and sanitizer runtimes: a fuzzer of nothing must link.
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
  if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
    need+=(clang libclang-rt-dev)
  fi
  rm -rf "$probe"
fi

[ ${#need[@]} -eq 0 ] && exit 0

echo "Missing build prerequisites: ${need[*]}"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing them with apt-get..."
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
else
  echo "Please install them (Debian/Ubuntu: sudo apt-get install ${need[*]}) and run the command again." >&2
  exit 1
fi
