#!/usr/bin/env bash
# Installs the Debian packages that building and testing busyhour need, and
# those named as arguments, when they are missing. Safe to run again.
set -euo pipefail
# One package a line, so that additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  googletest
  libgtest-dev
  libgmock-dev
  libvterm-dev
  faketime
  util-linux
  tmux
  clang
  libclang-rt-dev
  strace
  man-db
  groff-base
  dpkg-dev
  time
  binkd
  lintian
  chromium
  fonts-dejavu-core
  python3
  systemd
  zlib1g-dev
  clang-format
)
# Further packages a script needs for itself come as arguments.
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
