#!/usr/bin/env bash
# Sets up, builds the program and starts it; arguments are project files to open.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/instalar-dependencias.sh
echo "== Configurando la compilación del programa (cmake, build/programa)"
cmake -S . -B build/programa -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== Compilando el programa y su manual; la primera vez tarda varios minutos"
cmake --build build/programa --target tarvesino
echo "== Arrancando build/programa/tarvesino"
exec build/programa/tarvesino "$@"
