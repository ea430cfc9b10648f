#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# Does nothing (not even an index update) when all of them are present.
set -euo pipefail

packages=(
  cmake make gcc g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6svg6
  libsqlite3-dev sqlite3
  libxlsxwriter-dev zlib1g-dev
  libgtest-dev
  libsodium-dev
  libzint-dev zbar-tools
  libxcb1-dev
  xvfb xauth xdotool
  fonts-liberation fonts-dejavu-core fonts-texgyre fontconfig
  poppler-utils unzip
  imagemagick
)

# One query for all of them: the check runs before every start of the program.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)"
missing=()
for p in "${packages[@]}"; do
  if ! grep -qx -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
