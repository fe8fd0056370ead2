#pragma once
// Works the coming wave's forecast out on a thread of its own, from a copy of
// the game's log, so that no frame waits for it. A newer request stops the
// one under way; the frame loop collects what is finished.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "game/forecast.hpp"
#include "game/game_log.hpp"

namespace orvel {

class Forecaster {
public:
    // What a request came to: none when its game was not in a countdown.
    struct Answer {
        std::uint64_t asked = 0;  // the number the request was given
        std::optional<WaveForecast> forecast;
    };

    Forecaster();
    // Stops the work under way and waits for the thread.
    ~Forecaster();
    Forecaster(const Forecaster&) = delete;
    Forecaster& operator=(const Forecaster&) = delete;

    // Asks for the forecast of the game `log` describes, under the number
    // `asked`; a request not yet answered is dropped.
    void request(GameLog log, std::uint64_t asked);
    // Drops every request not yet answered, and an answer not yet taken.
    void cancel();
    // The answer finished since the last call, if any.
    std::optional<Answer> take();

private:
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;      // a request came, or the worker must stop
    std::optional<std::pair<GameLog, std::uint64_t>> pending_;
    std::optional<std::uint64_t> newest_;   // the last request's number
    std::stop_source working_;              // of the request being worked out
    std::optional<Answer> done_;
    std::jthread worker_;                   // last: stopped and joined before the rest goes
};

}  // namespace orvel
