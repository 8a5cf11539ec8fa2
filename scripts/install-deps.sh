#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need.
# Does nothing when they are all present; runs `apt-get update` only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache lld
  # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-qpa-plugins
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libqscintilla2-qt6-dev
  # Qt's own dialogs in the Russian interface.
  qt6-translations-l10n
  libphp-embed php-dev php8.2-mbstring
  libhunspell-dev hunspell-ru hunspell-en-us libaspell-dev aspell-en aspell-ru
  nettle-dev zlib1g-dev libjpeg-dev
  mdbtools mdbtools-dev libxlsxwriter-dev libfreexl-dev libshp-dev libgsf-1-dev libffi-dev
  libgtest-dev libgmock-dev libbenchmark-dev unrtf
  xvfb xauth x11-apps imagemagick fonts-dejavu-core fonts-liberation2 xclip
  # Tests only: write the .xls fixtures and read exported workbooks back (xlrd, and a
  # spreadsheet program that converts and re-saves them headless); read printed PDF pages back
  # as pictures.
  python3-xlwt python3-xlrd libreoffice-calc-nogui poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# node and npm run the tests' second reader of Access files (the npm package mdb-reader);
# a node installed from elsewhere brings its own npm, so only a missing command counts.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
