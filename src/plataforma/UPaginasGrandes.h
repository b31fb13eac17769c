#pragma once

#include <optional>
#include <string>

/// The GLIBC_TUNABLES value that puts glibc's heap on transparent huge pages, given the
/// environment the process started with (nullptr: no such variable): Tunables, that value with
/// the hugetlb tunable added. Nothing when the process must run on as it is: its tunables
/// already set hugetlb, whatever to (so a process re-executed with the new value never does it
/// again), or it runs under valgrind (LD_PRELOAD, Precargas, names valgrind's library), whose
/// malloc reads no tunable and which a re-executed program would leave.
std::optional<std::string> TunablesConPaginasGrandes(const char* Tunables, const char* Precargas);

/// Whether a GLIBC_TUNABLES value (nullptr: none) asks glibc's heap for huge pages: the hugetlb
/// tunable set to 1 (transparent huge pages) or 2 (reserved huge pages).
bool TunablesPidenPaginasGrandes(const char* Valor);

/// Re-executes the running program with its heap on transparent huge pages unless its
/// environment already says how the heap uses them: glibc reads its tunables only at process
/// start. Call first thing in main, with main's argv, before anything allocates much. Returns
/// only when the program runs on as it is: nothing to do, a build whose malloc is not glibc's
/// (sanitizers), or the re-execution failed (the environment is then as it was).
void ReejecutarConPaginasGrandes(char** Argv);

/// Whether this process's heap runs on huge pages: its tunables ask for them and its malloc is
/// glibc's.
bool HeapEnPaginasGrandes();
