#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are missing.
set -e
packages="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev pkg-config zlib1g-dev console-data clang-16 libclang-rt-16-dev libpng-dev tmux xvfb xterm x11-apps xdotool xfonts-base"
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
