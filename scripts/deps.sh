#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libegl1 libgles2 libgl1-mesa-dri
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  googletest libgtest-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core libmp3lame-dev libpng-dev libjpeg-dev
  fonts-noto-color-emoji espeak-ng fonts-dosis
  clang libclang-rt-14-dev
  libwebkit2gtk-4.1-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
# Root installs directly; anyone else through sudo.
run=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  run=(sudo "${run[@]}")
fi
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
