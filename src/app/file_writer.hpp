#pragma once
// The game's files are written on a thread of their own, so a save never costs
// the frame it happens in. Writes run one at a time in the order given; what
// the player is told of each (its toast) waits until the frame loop collects it,
// once the write is known to have succeeded or failed.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvel {

class FileWriter {
public:
    // Runs on the writer's thread; it must own copies of all it writes (never
    // the game's state) and report a failure by throwing.
    using Work = std::function<void()>;
    // Runs on the thread that collects it, told whether the work went through;
    // only inside collect() and finish(), so it may use what its owner holds.
    using Done = std::function<void(bool written)>;

    FileWriter() = default;
    // Finishes every write still waiting (nothing is lost by quitting); their
    // `done` is not run.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues `work` after every write given before it.
    void write(Work work, Done done = {});
    // Runs the `done` of the writes finished so far, in their order.
    void collect();
    // Waits until every write given so far is finished, then collects them.
    void finish();
    // Whether a write is waiting or running.
    bool busy() const;

private:
    struct Job {
        Work work;
        Done done;
        bool written = false;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable idle_;  // the queue ran empty
    std::deque<Job> waiting_;
    std::vector<Job> finished_;
    // A thread is writing; it ends once the queue is empty.
    bool working_ = false;
    // The thread of the latest run of writes, running or ended.
    std::thread thread_;
};

}  // namespace orvel
