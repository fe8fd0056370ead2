/*
 * One worker thread waits for the pending request, works it out with the mutex released and leaves
 * the answer for take(). A newer request replaces a waiting one, so there is never a queue. The
 * request, its number, the answer and the running work's stop source are touched only under
 * mutex_.
 */
#include "app/forecaster.hpp"

#include <exception>

namespace orvel {

Forecaster::Forecaster() : worker_([this](std::stop_token stop) { run(stop); }) {}

Forecaster::~Forecaster() {
    worker_.request_stop();
    {
        const std::lock_guard lock(mutex_);
        working_.request_stop();
    }
    wake_.notify_all();
}

void Forecaster::request(GameLog log, std::uint64_t asked) {
    {
        const std::lock_guard lock(mutex_);
        pending_.emplace(std::move(log), asked);
        newest_ = asked;
        done_.reset();
        working_.request_stop();
    }
    wake_.notify_one();
}

void Forecaster::cancel() {
    const std::lock_guard lock(mutex_);
    pending_.reset();
    newest_.reset();
    done_.reset();
    working_.request_stop();
}

std::optional<Forecaster::Answer> Forecaster::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(done_, std::nullopt);
}

void Forecaster::run(std::stop_token stop) {
    while (true) {
        std::unique_lock lock(mutex_);
        if (!wake_.wait(lock, stop, [&] { return pending_.has_value(); })) return;
        auto [log, asked] = std::move(*pending_);
        pending_.reset();
        // A stop source cannot be used again once stopped, so each request gets a fresh one under
        // the lock that took it.
        working_ = std::stop_source();
        const std::stop_token token = working_.get_token();
        lock.unlock();

        std::optional<WaveForecast> forecast;
        try {
            forecast = forecast_next_wave(log, FORECAST_RUNS, token);
        } catch (const std::exception&) {
            // A log the game itself wrote always plays back; should one not,
            // the strip shows no forecast rather than the program ending.
        }

        lock.lock();
        // The work may end before it notices a stop; an answer that was replaced or cancelled
        // meanwhile is dropped here.
        if (token.stop_requested() || newest_ != asked) continue;
        done_ = Answer{asked, forecast};
    }
}

}  // namespace orvel
