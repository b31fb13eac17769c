#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh NAME [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/instalar-dependencias.sh
objetivo=${1:?nombre del objetivo, p. ej. FuzzDatosMemoria}
segundos=${2:-60}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVESINO_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "$objetivo"
corpus=build/fuzz/corpus/$objetivo
mkdir -p "$corpus"
# Undefined behaviour ends the run and the input is kept, like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "build/fuzz/fuzz/$objetivo" -max_total_time="$segundos" "$corpus" "fuzz/semillas/$objetivo"
