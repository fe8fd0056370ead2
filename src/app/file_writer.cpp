#include "app/file_writer.hpp"

#include <utility>

namespace orvel {

FileWriter::~FileWriter() {
    // Its thread drains the queue before it ends: a quit never drops a save.
    std::thread last;
    {
        std::lock_guard lock(mutex_);
        last = std::move(thread_);
    }
    if (last.joinable()) last.join();
}

void FileWriter::write(Work work, Done done) {
    std::thread ended;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(Job{std::move(work), std::move(done)});
        if (working_) return;
        // A thread for each run of writes, started by the thread that gives
        // them: it writes with that thread's rights, as a write in place would.
        ended = std::move(thread_);
        working_ = true;
        thread_ = std::thread([this] { run(); });
    }
    if (ended.joinable()) ended.join();  // it has left its loop already
}

void FileWriter::collect() {
    std::vector<Job> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // Outside the lock: a `done` may queue the next write.
    for (Job& job : finished)
        if (job.done) job.done(job.written);
}

void FileWriter::finish() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !working_; });
    }
    collect();
}

bool FileWriter::busy() const {
    std::lock_guard lock(mutex_);
    return working_;
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        try {
            job.work();
            job.written = true;
        } catch (...) {
            job.written = false;
        }
        lock.lock();
        finished_.push_back(std::move(job));
    }
    working_ = false;
    idle_.notify_all();
}

}  // namespace orvel
