/*
 * Appends one timed line per mark to the file that an environment variable names, or shrinks to
 * empty bodies when the switch is off. A single log, made on first use and guarded by its mutex,
 * serves every thread.
 */
#include "framework/runtime/StepTimes.h"

#ifdef LM_STEP_TIMES

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {
struct TStepLog {
    std::mutex Lock;
    std::FILE* File = nullptr;
    std::chrono::steady_clock::time_point First;
    bool Opened = false;
};
TStepLog& Log()
{
    static TStepLog* L = new TStepLog;  // never freed: marks may come from any static destructor
    return *L;
}
}  // namespace

void MarkStep(const char* Name)
{
    TStepLog& L = Log();
    const auto Now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> Lock(L.Lock);
    // The first mark sets time zero and makes the one attempt to open the file; if that gives
    // none, later marks just return.
    if (!L.Opened) {
        L.Opened = true;
        L.First = Now;
        if (const char* Path = std::getenv("LM_STEP_TIMES")) L.File = std::fopen(Path, "a");
    }
    if (!L.File) return;
    const double Ms = std::chrono::duration<double, std::milli>(Now - L.First).count();
    std::fprintf(L.File, "%9.1f %5zu %s\n", Ms, std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000,
                 Name);
    std::fflush(L.File);
}

TTimedStep::~TTimedStep() { MarkStep((std::string(FName) + " done").c_str()); }

#else

void MarkStep(const char*) {}
TTimedStep::~TTimedStep() { static_cast<void>(FName); }

#endif
