// Every benchmark measures on the heap the program itself runs on: before the bench's own
// main (and its QApplication), the process starts again with glibc's heap on huge pages, and
// the context printed above the figures says whether it is.
#include "UPaginasGrandes.h"

#include <benchmark/benchmark.h>

namespace {

// glibc calls the executable's constructors with main's arguments, before any main.
__attribute__((constructor)) void ArrancarBench(int, char** Argv, char**)
{
    ReejecutarConPaginasGrandes(Argv);
    benchmark::AddCustomContext("heap_en_paginas_grandes", HeapEnPaginasGrandes() ? "si" : "no");
}

} // namespace
