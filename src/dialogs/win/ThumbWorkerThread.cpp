#include "dialogs/win/ThumbWorkerThread.h"

#include <windows.h>

#include <chrono>

#include "Component/Raster32/Ras32.h"

TThumbWorkerThread::TThumbWorkerThread() : TThread(true) { SetPriority(tpLower); }

TThumbWorkerThread::~TThumbWorkerThread() = default;

void TThumbWorkerThread::Wake()
{
    {
        std::lock_guard<std::mutex> Lock(FWakeLock);
        FWork = true;
        ++FWakes;
    }
    FWoken.notify_one();
}

void TThumbWorkerThread::Execute()
{
    while (!Terminated()) {
        if (!FWork) {
            // Woken by Wake or Stop; the time out bounds a Terminate made without Stop.
            std::unique_lock<std::mutex> Lock(FWakeLock);
            FWoken.wait_for(Lock, std::chrono::milliseconds(50), [this] { return FWork || Terminated(); });
            continue;
        }
        bool OK = FWork;
        // The flag is cleared on the owner's thread, where the owner's own
        // wakes run, and only when no wake came while the owner was asked: a
        // job the owner has another thread prepare wakes the worker from
        // there, possibly before the ask has returned.
        Synchronize([&] {
            unsigned Asked;
            {
                std::lock_guard<std::mutex> Lock(FWakeLock);
                Asked = FWakes;
            }
            if (!Terminated()) TakeJob(OK);
            else OK = false;
            std::lock_guard<std::mutex> Lock(FWakeLock);
            if (OK || FWakes == Asked) FWork = OK;
        });
        if (!OK) continue;
        Render();
        Synchronize([&] {
            if (!Terminated()) Deliver();
        });
        // What the owner did not take (stopped meanwhile, or no one to take it) is dropped.
        FResult.reset();
    }
}

void TThumbWorkerThread::Stop()
{
    {
        std::lock_guard<std::mutex> Lock(FWakeLock);
        Terminate();
    }
    FWoken.notify_one();
    if (!Started()) return;
    // The hand-overs it waits for run here; a message another thread sends
    // to this one is answered too.
    while (!Finished()) {
        CheckSynchronize(5);
        MSG Msg;
        PeekMessageW(&Msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    WaitFor();
}
