#pragma once
// A worker thread as the class library has it: made suspended, started by
// Resume, asked to end by Terminate (Execute watches Terminated) and joined
// by WaitFor. It runs at a priority relative to the thread that made it.
//
// A derived class terminates and waits in its own destructor: by the time
// this base's destructor runs, the derived part Execute uses is gone.

#include "platform/ThreadPriority.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cf {

class TThread {
public:
    explicit TThread(TThreadPriority Priority = TThreadPriority::tpNormal);
    // Terminates and waits: a thread never outlives its object.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    // Asks the thread to end; a Pause in progress ends at once.
    void Terminate();
    void WaitFor();
    bool Terminated() const { return terminated_; }
    // True once Execute began.
    bool Running() const { return running_; }
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    TThreadPriority Priority() const { return priority_; }

protected:
    // The thread's work, on the thread itself.
    virtual void Execute() = 0;
    // Waits Ms milliseconds or until terminated.
    void Pause(int Ms);

private:
    void Run();

    TThreadPriority priority_;
    int baseNice_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> running_{false};
    bool resumed_ = false;  // guarded by waitLock_
    std::mutex waitLock_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace cf
