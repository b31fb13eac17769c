#!/usr/bin/env bash
# Sets up, builds the program and starts it; arguments are project files to open.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/instalar-dependencias.sh
cmake -S . -B build/programa -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/programa --target tarvesino
exec build/programa/tarvesino "$@"
