#include "app/stop_signal.hpp"

#include <csignal>

namespace orvel {

namespace {

volatile std::sig_atomic_t stop_flag = 0;

// Nothing else is safe inside a signal handler.
void note_stop(int) { stop_flag = 1; }

}  // namespace

void install_stop_handlers() {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stop_requested() { return stop_flag != 0; }

void clear_stop_request() { stop_flag = 0; }

}  // namespace orvel
