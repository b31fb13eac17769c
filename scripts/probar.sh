#!/usr/bin/env bash
# Sets up, builds every test under AddressSanitizer and UBSan, and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/instalar-dependencias.sh
echo "== Configurando la compilación de las pruebas (cmake, build/pruebas)"
cmake -S . -B build/pruebas -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVESINO_SANITIZAR=ON >/dev/null
echo "== Compilando todo con AddressSanitizer y UBSan; la primera vez tarda bastante"
cmake --build build/pruebas
echo "== Corriendo todas las pruebas (ctest)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/pruebas --output-on-failure -j "$(nproc)"
