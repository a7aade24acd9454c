#include "platform/Thread.h"

#include <chrono>

namespace cf {

TThread::TThread(TThreadPriority Priority) : priority_(Priority), baseNice_(CurrentThreadNice()) {}

TThread::~TThread()
{
    Terminate();
    WaitFor();
}

void TThread::Resume()
{
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { Run(); });
    {
        std::lock_guard<std::mutex> g(waitLock_);
        resumed_ = true;
    }
    wake_.notify_all();
}

void TThread::Terminate()
{
    {
        std::lock_guard<std::mutex> g(waitLock_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TThread::WaitFor()
{
    if (thread_.joinable() && !IsWorkerThread())
        thread_.join();
}

void TThread::Pause(int Ms)
{
    std::unique_lock<std::mutex> g(waitLock_);
    wake_.wait_for(g, std::chrono::milliseconds(Ms), [this] { return terminated_.load(); });
}

void TThread::Run()
{
    {
        // The thread knows itself (IsWorkerThread) only once its std::thread
        // object stands.
        std::unique_lock<std::mutex> g(waitLock_);
        wake_.wait(g, [this] { return resumed_; });
    }
    running_ = true;
    // A new thread starts at its creator's priority, so only other ones are
    // asked for; a refused raise leaves it at normal and is no error.
    if (priority_ != TThreadPriority::tpNormal)
        SetCurrentThreadPriority(priority_, baseNice_);
    Execute();
}

}  // namespace cf
