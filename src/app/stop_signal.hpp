#pragma once
// SIGTERM and SIGINT during play: the handler only notes the request, and the
// frame loop ends at the end of its frame, saving the game as a closed window
// does.

namespace orvel {

// Replaces any earlier handlers of SIGTERM and SIGINT.
void install_stop_handlers();

// Whether a stop was requested since the last clear.
bool stop_requested();

// Forgets an earlier request: a new frame loop starts without one.
void clear_stop_request();

}  // namespace orvel
