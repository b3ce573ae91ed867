#!/usr/bin/env bash
# Installs the Debian 12 packages Kelmo needs when they are missing.
#   scripts/setup.sh          what building and running needs
#   scripts/setup.sh --test   also what the tests need (virtual X server, xdotool, tmux, pgrep, clang,
#                             clang-format for the layout check,
#                             and the SVG and PDF renderers the figure tests read back with)
# The figures draw their text in DejaVu Sans, so its font is in the first set.
# As root it installs them with apt-get; otherwise it prints the apt-get line and stops.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev libboost-dev libx11-dev libcairo2-dev
          libceres-dev fonts-dejavu-core)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xdotool x11-apps tmux procps clang clang-format libclang-rt-14-dev
            librsvg2-bin poppler-utils)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Kelmo needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line -qq
