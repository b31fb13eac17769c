#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are not touched. Says what it does at each step and
# shows the package manager's own progress, as an install can take minutes.
set -euo pipefail

paquetes=(
    cmake ninja-build g++ clang ccache pkg-config
    qt6-base-dev libgl-dev
    qt6-tools-dev qt6-tools-dev-tools
    qt6-translations-l10n
    libzip-dev zlib1g-dev libpcre2-dev unzip zip
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libclang-rt-14-dev
    fonts-dejavu-core
    locales-all
)

echo "== Comprobando los paquetes de Debian necesarios"
faltan=()
for p in "${paquetes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -eq 0 ]; then
    echo "== Todos los paquetes ya están instalados"
    exit 0
fi
echo "== Faltan ${#faltan[@]} paquetes: ${faltan[*]}"

if [ "$(id -u)" -eq 0 ]; then
    como=()
elif command -v sudo >/dev/null 2>&1; then
    como=(sudo)
else
    echo "Faltan paquetes (${faltan[*]}) y no hay permisos de root para instalarlos." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# On a fresh machine another package manager (an automatic update) may hold the locks for its
# first minutes: wait for it rather than fail. apt-get install waits by itself with this option;
# apt-get update ignores it for the package lists' lock, so it is tried again here.
espera=600
bloqueo=(-o "DPkg::Lock::Timeout=$espera")
echo "== Actualizando la lista de paquetes (apt-get update)"
registro=$(mktemp)
trap 'rm -f "$registro"' EXIT
desde=$SECONDS
until "${como[@]}" apt-get update "${bloqueo[@]}" 2>&1 | tee "$registro"; [ "${PIPESTATUS[0]}" -eq 0 ]; do
    if ! grep -q -i -E 'could not get lock|unable to lock|unable to acquire' "$registro" \
        || [ $((SECONDS - desde)) -ge "$espera" ]; then
        exit 1
    fi
    [ -n "${avisado:-}" ] || echo "== Otro gestor de paquetes tiene el bloqueo; esperando a que termine (hasta $((espera / 60)) minutos)"
    avisado=1
    sleep 5
done
echo "== Descargando e instalando los paquetes (apt-get install); puede tardar varios minutos"
echo "== Si otro gestor de paquetes tiene el bloqueo, se espera a que termine (hasta $((espera / 60)) minutos)"
"${como[@]}" apt-get install -y --no-install-recommends "${bloqueo[@]}" "${faltan[@]}"
echo "== Paquetes instalados"
