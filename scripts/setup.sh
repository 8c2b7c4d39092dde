#!/bin/sh
# Installs the Debian packages that a task needs, when they are missing:
#   setup.sh run     building and running the program
#   setup.sh test    and the whole test suite (sanitizers, fuzzing, terminal tests)
#   setup.sh bench   and the benchmarks
set -e
build="cmake g++ make pkg-config zlib1g-dev libpng-dev console-data libgtest-dev libgmock-dev"
case "${1:-run}" in
  run) packages="$build" ;;
  test) packages="$build clang-16 libclang-rt-16-dev tmux xvfb xterm x11-apps xdotool xfonts-base" ;;
  bench) packages="$build libbenchmark-dev" ;;
  *) echo "usage: setup.sh [run|test|bench]" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
