// CrashGuard: a crash on any thread of the process ends the process, after a
// report. An exception that no handler takes calls the system's last filter
// on the thread that crashed; a stack overflow leaves that thread too little
// stack for it (under Wine the thread is then ended without a word, and a
// process whose other threads sleep stays alive). The guard's own thread,
// started beforehand, makes the report instead: the crashed thread only
// records the crash and hands it over; a report that hangs (on a lock the
// crashed thread holds) is given ten seconds.
#pragma once

#include <cstddef>

// A crash as the thread that met it recorded it.
struct TCrash {
    unsigned long Code = 0;
    const void* Address = nullptr;
    unsigned long ThreadId = 0;
};

// Installs the guard (once; a later call changes nothing): from then on a
// crash on any thread has Report called on the guard's thread, and the process
// then ends with the crash's code as its status. Report should neither take
// locks the crashed thread may hold nor wait for it.
void InstallCrashGuard(void (*Report)(const TCrash& Crash));

// The crash in one line, into Buffer (always ended by a zero):
// "exception 0xc00000fd (stack overflow) at 0x... on thread 12". Takes no
// lock and allocates nothing.
void DescribeCrash(const TCrash& Crash, char* Buffer, std::size_t Size);
