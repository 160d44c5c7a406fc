// Worker threads, the calls they hand to the main thread, and the critical section.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/runtime/SyncObjs.h"
#include "framework/runtime/Threads.h"

namespace {

// Pumps the waiting calls until Done holds (at most about five seconds).
template <class F>
bool PumpUntil(F Done)
{
    // The steady clock is not moved by changes to the system time. Done is tested before the clock
    // on each pass, so a condition met by the last pump still counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        CheckSynchronize(10);
    }
    return true;
}

// Runs a given function as the thread body and hands it the thread object. The using lines make
// the inherited members callable from lambdas outside the class.
class TLambdaThread : public TThread {
public:
    // The base class is constructed before FBody, so a thread running from within the base
    // constructor could call a function that does not exist yet.
    explicit TLambdaThread(std::function<void(TLambdaThread*)> Body, bool CreateSuspended = true)
        : TThread(CreateSuspended), FBody(std::move(Body))
    {
    }
    using TThread::SetReturnValue;
    using TThread::Synchronize;
    using TThread::Queue;

protected:
    void Execute() override { FBody(this); }

private:
    std::function<void(TLambdaThread*)> FBody;
};

TEST(Threads, RunsOnlyAfterStartAndAnswersItsReturnValue)
{
    std::atomic<int> runs{0};
    TLambdaThread t([&](TLambdaThread* self) {
        ++runs;
        self->SetReturnValue(42);
    });
    // No thread of its own exists before Start, so nothing can run the body yet.
    EXPECT_EQ(t.ThreadID(), std::thread::id());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(t.Started());
    // Waiting for a thread that was not started must throw, since nothing would end the wait.
    EXPECT_THROW(t.WaitFor(), EThread);

    t.Start();
    EXPECT_EQ(t.WaitFor(), 42);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(t.Finished());
    // A finished thread cannot be started a second time.
    EXPECT_THROW(t.Start(), EThread);
}

TEST(Threads, NewThreadStartsOneThatIsNotSuspended)
{
    std::atomic<bool> ran{false};
    // The false argument asks for a thread that is not suspended. NewThread starts it once the
    // object is complete, so there is no call to Start here.
    std::unique_ptr<TLambdaThread> t(NewThread<TLambdaThread>([&](TLambdaThread*) { ran = true; }, false));
    t->WaitFor();
    EXPECT_TRUE(ran);
}

TEST(Threads, TerminateIsSeenByExecute)
{
    std::atomic<bool> running{false};
    TLambdaThread t([&](TLambdaThread* self) {
        running = true;
        while (!self->Terminated()) TThread::Sleep(1);
        self->SetReturnValue(7);
    });
    t.Start();
    while (!running) TThread::Sleep(1);
    // The body is known to be in its loop by now. Terminate only sets a flag: Execute leaves by
    // itself and still gets to set its return value.
    t.Terminate();
    EXPECT_EQ(t.WaitFor(), 7);
}

TEST(Threads, SynchronizeRunsOnTheMainThreadWhileWaitForWaits)
{
    // These vectors need no lock: the calls that fill them run on the main thread, inside WaitFor,
    // and the test reads them afterwards.
    std::vector<bool> onMain;
    std::vector<int> order;
    TLambdaThread t([&](TLambdaThread* self) {
        for (int i = 0; i < 5; ++i)
            self->Synchronize([&, i] {
                onMain.push_back(IsMainThread());
                order.push_back(i);
            });
    });
    std::atomic<bool> terminatedOnMain{false};
    // Set before Start, so the thread cannot end before the handler is in place.
    t.OnTerminate = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &t);
        terminatedOnMain = IsMainThread();
    };
    t.Start();
    t.WaitFor();  // would dead-lock if the waiting calls did not run meanwhile
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(onMain, std::vector<bool>(5, true));
    EXPECT_TRUE(terminatedOnMain);
}

TEST(Threads, SynchronizePassesTheExceptionBackToTheThread)
{
    std::atomic<bool> caught{false};
    TLambdaThread t([&](TLambdaThread* self) {
        try {
            self->Synchronize([] { throw EConvertError(u"bad"); });
        } catch (EConvertError& E) {
            caught = E.Message() == u"bad";
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(caught);
    // The body caught the exception itself, so nothing is kept as fatal.
    EXPECT_FALSE(t.FatalException());
}

TEST(Threads, QueueDoesNotWaitAndRunsInOrderOnTheMainThread)
{
    // Filled and read on the main thread only, so it needs no lock; queued is set by the worker
    // and has to be atomic.
    std::vector<int> seen;
    std::atomic<bool> queued{false};
    TLambdaThread t([&](TLambdaThread* self) {
        // i is captured by value because the call may run after the loop has ended.
        for (int i = 0; i < 3; ++i) self->Queue([&, i] { seen.push_back(i); });
        queued = true;  // reached without the main thread running anything
    });
    t.Start();
    ASSERT_TRUE(PumpUntil([&] { return queued.load(); }));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    t.WaitFor();
}

TEST(Threads, QueuedCallsOfADeletedThreadAreDropped)
{
    bool ran = false;
    auto* t = new TLambdaThread([&](TLambdaThread* self) { self->Queue([&] { ran = true; }); });
    t->Start();
    // Wait for the end without running the queued call.
    while (!t->Finished()) TThread::Sleep(1);
    // The call is still waiting at this point. Deleting the thread has to remove it, or the pump
    // on the next line would run it on behalf of an object that is gone.
    delete t;
    CheckSynchronize();
    EXPECT_FALSE(ran);
}

TEST(Threads, AnExceptionInExecuteEndsTheThreadAndIsKept)
{
    TLambdaThread t([](TLambdaThread*) { throw EListError(u"broken"); });
    bool terminated = false;
    t.OnTerminate = [&](TObject*) { terminated = true; };
    t.Start();
    t.WaitFor();
    // OnTerminate is called even when Execute ended with an exception.
    EXPECT_TRUE(terminated);
    ASSERT_TRUE(t.FatalException());
    // Rethrowing shows that the stored exception kept its own type.
    EXPECT_THROW(std::rethrow_exception(t.FatalException()), EListError);
}

// Deletes itself after running. FFreed refers to a flag outside the object, so it can still be
// read once the object is gone.
struct TSelfFreeing : TThread {
    explicit TSelfFreeing(std::atomic<bool>& Freed) : TThread(true), FFreed(Freed) { SetFreeOnTerminate(true); }
    ~TSelfFreeing() override { FFreed = true; }
    // The empty call needs the main thread, so the object cannot finish until the test pumps.
    void Execute() override { Synchronize([] {}); }
    std::atomic<bool>& FFreed;
};

TEST(Threads, FreeOnTerminateDeletesTheObjectAfterOnTerminate)
{
    std::atomic<bool> freed{false};
    bool terminated = false;
    auto* t = new TSelfFreeing(freed);
    t->OnTerminate = [&](TObject*) { terminated = true; };
    EXPECT_THROW(t->WaitFor(), EThread);
    t->Start();
    // From Start on, t may be deleted at any moment, so the test watches the outside flag and does
    // not touch the pointer.
    ASSERT_TRUE(PumpUntil([&] { return freed.load(); }));
    EXPECT_TRUE(terminated);
}

TEST(Threads, DeletingARunningThreadTerminatesAndWaits)
{
    std::atomic<bool> entered{false}, left{false};
    auto* t = new TLambdaThread([&](TLambdaThread* self) {
        // The body keeps asking for the main thread, which is the one deleting it. The delete must
        // go on serving these calls while it waits, or both sides would block.
        entered = true;
        while (!self->Terminated()) self->Synchronize([] {});
        left = true;
    });
    t->Start();
    // On a loaded machine the thread may not have begun yet after a fixed pause.
    ASSERT_TRUE(PumpUntil([&] { return entered.load(); }));
    delete t;
    EXPECT_TRUE(left);
}

// A member that says when it is gone.
struct TGoneFlag {
    // Refers to a flag outside the object, so the test can read it after the member is destroyed.
    std::atomic<bool>& Gone;
    ~TGoneFlag() { Gone = true; }
};

// Uses a member of its own after it saw Terminated, as a thread that finishes
// its work does; its destructor notes whether the thread had ended by then.
class TFinishingThread : public TThread {
public:
    TFinishingThread(std::atomic<bool>& Gone, std::atomic<bool>& SawGone, std::atomic<bool>& EndedFirst)
        : TThread(false), FMember{Gone}, FSawGone(SawGone), FEndedFirst(EndedFirst)
    {
    }
    // A destructor's body runs before the members are destroyed. Finished being true here means
    // that the delete waited for the thread before entering the subclass.
    ~TFinishingThread() override { FEndedFirst = Finished(); }

protected:
    void Execute() override
    {
        while (!Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Reads the flag through the member, as late as the thread can; true would mean the member
        // was destroyed under the running thread.
        FSawGone = FMember.Gone.load();
    }

private:
    TGoneFlag FMember;
    std::atomic<bool>& FSawGone;
    std::atomic<bool>& FEndedFirst;
};

TEST(Threads, DeletingARunningThreadWaitsBeforeTheSubclasssMembersGo)
{
    std::atomic<bool> gone{false}, sawGone{false}, endedFirst{false};
    TThread* t = NewThread<TFinishingThread>(gone, sawGone, endedFirst);
    delete t;  // no Terminate or WaitFor in the subclass's destructor
    EXPECT_TRUE(gone);
    EXPECT_TRUE(endedFirst) << "the subclass's destructor ran while the thread was still running";
    EXPECT_FALSE(sawGone);
}

TEST(Threads, PriorityIsKept)
{
    TLambdaThread t([](TLambdaThread*) {});
    t.SetPriority(tpLower);
    t.Start();
    // The priority may be set before Start and again afterwards, when the thread may be running or
    // already done; the last value is the one reported.
    t.SetPriority(tpIdle);
    t.WaitFor();
    EXPECT_EQ(t.Priority(), tpIdle);
}

TEST(Threads, CallsFromTheMainThreadRunAtOnce)
{
    int n = 0;
    // With no thread object and on the main thread, even Queue runs its call before returning, so
    // nothing is left for CheckSynchronize, which then returns false.
    TThread::Synchronize(nullptr, [&] { ++n; });
    TThread::Queue(nullptr, [&] { ++n; });
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(CheckSynchronize());
}

TEST(SyncObjs, CriticalSectionNestsAndExcludes)
{
    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());  // the holder may take it again
    // Two successful entries need two leaves; with one missing, the worker threads below would
    // block for good.
    cs.Leave();
    cs.Leave();

    // A plain long on purpose: four threads add 10000 each, and without mutual exclusion some
    // increments would be lost and the sum fall short of 40000.
    long counter = 0;
    std::vector<std::unique_ptr<TLambdaThread>> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back(new TLambdaThread([&](TLambdaThread*) {
            for (int k = 0; k < 10000; ++k) {
                std::lock_guard<TCriticalSection> lock(cs);
                ++counter;
            }
        }));
        threads.back()->Start();
    }
    // The threads use cs and counter by reference, so they must have ended before the total is
    // read and the locals go.
    for (auto& t : threads) t->WaitFor();
    EXPECT_EQ(counter, 40000);
}

} // namespace
