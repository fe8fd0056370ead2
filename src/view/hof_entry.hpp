#pragma once
// One record of the hall of fame, as the panel and the end screen show it.
// Plain data without any platform or file-format dependency, so both the
// file code and the drawing code can share it.

#include <string>

namespace orvel {

struct HofEntry {
    std::string name;     // 1 to 16 characters, whitespace collapsed
    int score = 0;        // the game's final score
    int wave = 0;         // the wave manager's `current` when the game ended
    bool victory = false; // whether the game ended in victory
    std::string date;     // local date of recording, YYYY-MM-DD
};

}  // namespace orvel
