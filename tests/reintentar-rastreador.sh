#!/usr/bin/env bash
# Runs a sanitized test program; runs it again (at most twice more) when every test passed but
# LeakSanitizer's own tracer crashed at exit. That crash comes from the sanitizer runtime reading
# the dynamic TLS of a library loaded at run time (a stale, huge range: "DTLS ... Tracer caught
# signal 11"), now and then, whatever the tests did; a real leak or failure still fails.
salida=$(mktemp)
trap 'rm -f "$salida"' EXIT
for intento in 1 2 3; do
    "$@" >"$salida" 2>&1
    rc=$?
    if [ "$rc" -ne 0 ] && [ "$intento" -lt 3 ] \
        && grep -q "^Tracer caught signal" "$salida" \
        && grep -q "^\[  PASSED  \]" "$salida" \
        && ! grep -q "^\[  FAILED  \]" "$salida" \
        && ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$salida"; then
        echo "(LeakSanitizer's tracer crashed at exit after the tests passed: run again)"
        continue
    fi
    break
done
cat "$salida"
exit "$rc"
