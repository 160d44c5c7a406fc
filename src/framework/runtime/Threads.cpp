/*
 * Runs worker threads and carries their calls to the main thread through one shared list. A
 * worker's call becomes an item in SyncList; CheckSynchronize, on the main thread, takes the list
 * and runs it, and a synchronised caller sleeps on SyncDone until its item is marked done.
 * SyncMutex guards the list, the Done marks and the setting of FFinished, so waiters on either
 * condition variable miss no change. Start leads to ThreadProc, which runs Execute, then
 * DoTerminate, then announces the end. Waiting for a thread on the main thread has to keep running
 * the list, or both would block.
 */
#include "framework/runtime/Threads.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Taken during static initialisation, so the main thread is the one that runs this module's
// initialisers.
const std::thread::id TheMainThreadID = std::this_thread::get_id();

struct TSyncItem {
    // Only a tag by which RemoveQueuedEvents finds the item; it may be null.
    TThread* Thread = nullptr;
    TThreadMethod Method;
    bool Synchronous = false;
    // Written and read under SyncMutex. Error is stored before it is set, so whoever sees Done
    // also sees Error.
    bool Done = false;
    std::exception_ptr Error;
};

// One list for every thread: calls run in the order they were made.
std::mutex SyncMutex;
std::condition_variable SyncPending;  // a call was added, or a thread ended
std::condition_variable SyncDone;     // a synchronised call ran
std::deque<std::shared_ptr<TSyncItem>> SyncList;

// On the main thread runs Method at once and gives null; elsewhere adds it to
// the list for the main thread and gives its item.
std::shared_ptr<TSyncItem> RunOrAddSyncItem(TThread* Thread, TThreadMethod& Method, bool Synchronous)
{
    if (IsMainThread()) {
        Method();
        return nullptr;
    }
    auto Item = std::make_shared<TSyncItem>();
    Item->Thread = Thread;
    Item->Method = std::move(Method);
    Item->Synchronous = Synchronous;
    {
        std::lock_guard<std::mutex> lock(SyncMutex);
        SyncList.push_back(Item);
    }
    // Wakes all waiters, because the main thread and threads inside WaitForEnd share this
    // condition variable and a single wake could reach the wrong one.
    SyncPending.notify_all();
    // Comes after the item is in the list and the lock is released, so a woken main thread finds
    // the call and can take it.
    if (WakeMainThread) WakeMainThread();
    return Item;
}

} // namespace

std::function<void()> WakeMainThread;

std::thread::id MainThreadID()
{
    return TheMainThreadID;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == TheMainThreadID;
}

bool CheckSynchronize(Integer Timeout)
{
    if (!IsMainThread()) return false;
    std::deque<std::shared_ptr<TSyncItem>> batch;
    {
        std::unique_lock<std::mutex> lock(SyncMutex);
        // The wait tests only the list, so the notice of a thread's end does not cut it short.
        if (SyncList.empty() && Timeout > 0)
            SyncPending.wait_for(lock, std::chrono::milliseconds(Timeout), [] { return !SyncList.empty(); });
        // Taking the whole list lets the methods run without the lock, so other threads can go on
        // adding calls; those wait for the next CheckSynchronize.
        batch.swap(SyncList);
    }
    if (batch.empty()) return false;
    while (!batch.empty()) {
        std::shared_ptr<TSyncItem> item = batch.front();
        batch.pop_front();
        if (item->Synchronous) {
            try {
                item->Method();
            } catch (...) {
                item->Error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(SyncMutex);
                // Set under the lock so that the caller cannot test Done, find it false and fall
                // asleep after the notice has already gone out.
                item->Done = true;
            }
            SyncDone.notify_all();
        } else {
            // If the call fails, the rest keeps its place, before anything added meanwhile.
            auto Requeue = ScopeExit([&] {
                std::lock_guard<std::mutex> lock(SyncMutex);
                SyncList.insert(SyncList.begin(), batch.begin(), batch.end());
            });
            item->Method();
            Requeue.Dismiss();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// TThread

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}

TThread::~TThread()
{
    // Queued calls may refer to this object, so they must leave the list before it goes.
    RemoveQueuedEvents(this);
    if (FThread.joinable()) {
        if (std::this_thread::get_id() == FThread.get_id()) {
            // A std::thread destroyed while joinable ends the program, and a thread cannot join
            // itself.
            FThread.detach();  // the thread frees itself at its end
        } else {
            Terminate();
            // Joining straight away on the main thread would hang if the worker were inside
            // Synchronize; WaitForEnd runs its calls first.
            WaitForEnd();
            FThread.join();
        }
    }
    // Execute may have queued more calls between the first sweep and its end.
    RemoveQueuedEvents(this);
#ifdef _WIN32
    if (FHandle) CloseHandle(static_cast<HANDLE>(FHandle));
#endif
}

void TThread::BeforeDestruction()
{
    // Execute may still be using the subclass's members: it ends before any destructor runs.
    if (FThread.joinable() && std::this_thread::get_id() != FThread.get_id()) {
        RemoveQueuedEvents(this);  // a deleted thread's queued calls are dropped, not run while waiting
        Terminate();
        WaitForEnd();
    }
    TObject::BeforeDestruction();
}

void TThread::AfterConstruction()
{
    // A constructor may already have called Start; a second call would raise EThread.
    if (!FCreateSuspended && !FStarted) Start();
}

void TThread::Start()
{
    // The exchange lets just one of several simultaneous callers through, and the flag stays set
    // after the end, so a thread object runs once.
    if (FStarted.exchange(true)) throw EThread(u"Cannot call Start on a running or finished thread");
    FThread = std::thread([this] { ThreadProc(); });
    FThreadID = FThread.get_id();
}

void TThread::ThreadProc()
{
#ifdef _WIN32
    {
        // This block must close before ApplyPriority, which takes the same non-recursive lock.
        std::lock_guard<std::mutex> lock(FHandleLock);
        HANDLE h = nullptr;
        // GetCurrentThread gives a pseudo handle that means whichever thread uses it; other
        // threads need this real duplicate to change the priority.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &h, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        FHandle = h;
    }
#endif
    // A priority set before the handle existed was only stored; it takes effect here.
    ApplyPriority();
    try {
        // Terminate called before this point skips Execute, but OnTerminate still runs.
        if (!FTerminated) Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    bool freeSelf = FFreeOnTerminate;
    try {
        DoTerminate();
    } catch (...) {
        // OnTerminate's exception has nowhere to go from here.
    }
    {
        std::lock_guard<std::mutex> lock(SyncMutex);
        FFinished = true;
    }
    SyncPending.notify_all();
    if (freeSelf) delete this;
}

void TThread::DoTerminate()
{
    // The worker blocks here until the handler has run, so Finished is still false inside
    // OnTerminate.
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::WaitForEnd()
{
    if (IsMainThread()) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(SyncMutex);
                // Wakes for the thread's end or for any thread's call, since the list is shared.
                SyncPending.wait(lock, [this] { return FFinished || !SyncList.empty(); });
                if (FFinished && SyncList.empty()) return;
            }
            CheckSynchronize();
            // Calls added after the end was seen are left for a later CheckSynchronize.
            if (FFinished) return;
        }
    }
    std::unique_lock<std::mutex> lock(SyncMutex);
    SyncPending.wait(lock, [this] { return bool(FFinished); });
}

Integer TThread::WaitFor()
{
    if (FFreeOnTerminate) throw EThread(u"Cannot wait for a thread that frees itself");
    if (!FStarted) throw EThread(u"Cannot wait for a thread that was never started");
    if (std::this_thread::get_id() == FThreadID) throw EThread(u"A thread cannot wait for itself");
    WaitForEnd();
    // A repeated WaitFor finds the thread already joined and just answers the value again.
    if (FThread.joinable()) FThread.join();
    return FReturnValue;
}

void TThread::SetPriority(TThreadPriority Value)
{
    FPriority = Value;
    ApplyPriority();
}

void TThread::ApplyPriority()
{
#ifdef _WIN32
    // Indexed by TThreadPriority, so the order must match the enumeration: tpNormal is 3 and picks
    // THREAD_PRIORITY_NORMAL.
    static const int Levels[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,
                                 THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                 THREAD_PRIORITY_TIME_CRITICAL};
    std::lock_guard<std::mutex> lock(FHandleLock);
    if (FHandle && !FFinished) SetThreadPriority(static_cast<HANDLE>(FHandle), Levels[FPriority.load()]);
#else
    // The host build keeps the value only: it runs no user interface.
#endif
}

void TThread::Synchronize(TThread* Thread, TThreadMethod Method)
{
    auto item = RunOrAddSyncItem(Thread, Method, true);
    // Null means the method already ran here, and any exception went straight to the caller.
    if (!item) return;
    {
        std::unique_lock<std::mutex> lock(SyncMutex);
        SyncDone.wait(lock, [&] { return item->Done; });
    }
    if (item->Error) std::rethrow_exception(item->Error);
}

void TThread::Queue(TThread* Thread, TThreadMethod Method)
{
    RunOrAddSyncItem(Thread, Method, false);
}

void TThread::RemoveQueuedEvents(TThread* Thread)
{
    std::lock_guard<std::mutex> lock(SyncMutex);
    for (auto it = SyncList.begin(); it != SyncList.end();) {
        // Synchronised items stay, because their callers sleep until Done is set and would never
        // wake if the item vanished.
        if ((*it)->Thread == Thread && !(*it)->Synchronous) it = SyncList.erase(it);
        else ++it;
    }
}

void TThread::Sleep(Integer Milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds > 0 ? Milliseconds : 0));
}
