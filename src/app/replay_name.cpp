/*
 * Accepts a replay name by length, dots and extension, then byte by byte, so a slash or space
 * anywhere refuses it.
 */
#include "app/replay_name.hpp"

#include <algorithm>

namespace orvel {

namespace {

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

bool is_replay_file_name(std::string_view name) {
    // The bare extension, with nothing before it, is refused.
    if (name.size() <= REPLAY_EXTENSION.size() || name.size() > MAX_REPLAY_NAME_BYTES) return false;
    if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
    if (!name.ends_with(REPLAY_EXTENSION)) return false;
    return std::all_of(name.begin(), name.end(), is_name_char);
}

}  // namespace orvel
