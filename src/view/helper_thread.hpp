#pragma once
// A second thread for work the frame can split: the caller hands it one job,
// does its own share meanwhile, and waits for the job before going on. The
// thread sleeps between jobs and is joined when the helper goes.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvel {

class HelperThread {
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `job` on the helper thread; `job` and what it touches must stay
    // valid until `wait` returns. One job at a time: start, then wait.
    void start(std::function<void()> job);
    // Returns once the started job has finished (at once when none was started).
    void wait();

    // Whether a helper thread pays off here: the machine runs two threads at once.
    static bool worth_having();

private:
    void _serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool closing_ = false;
    std::thread thread_;  // last: started once the members above exist
};

}  // namespace orvel
