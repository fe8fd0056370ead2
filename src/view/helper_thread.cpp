/*
 * Runs jobs one by one on a second thread that sleeps on a condition variable in between. One
 * mutex guards the job and both flags, and the same condition variable wakes the thread for work
 * and the waiting caller afterwards.
 */
#include "view/helper_thread.hpp"

#include <utility>

namespace orvel {

HelperThread::HelperThread() : thread_([this] { _serve(); }) {}

HelperThread::~HelperThread() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool HelperThread::worth_having() {
    static const bool two_at_once = std::thread::hardware_concurrency() >= 2;  // asked once: glibc reads /sys
    return two_at_once;
}

void HelperThread::start(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void HelperThread::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
}

void HelperThread::_serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || (busy_ && job_); });
        if (closing_) return;
        // Taken out under the lock, then run without it; busy_ stays true until the job has
        // returned, which is what wait looks at.
        std::function<void()> job = std::move(job_);
        job_ = nullptr;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace orvel
