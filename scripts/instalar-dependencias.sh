#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent and quiet: packages already present are not touched.
set -euo pipefail

paquetes=(
    cmake ninja-build g++ clang ccache pkg-config
    qt6-base-dev libgl-dev
    libzip-dev libpcre2-dev unzip zip
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libclang-rt-14-dev
    fonts-dejavu-core
    locales-all
)

faltan=()
for p in "${paquetes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    como=()
elif command -v sudo >/dev/null 2>&1; then
    como=(sudo)
else
    echo "Faltan paquetes (${faltan[*]}) y no hay permisos de root para instalarlos." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${como[@]}" apt-get update -qq >/dev/null
"${como[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null
