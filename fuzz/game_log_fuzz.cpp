// Any bytes as a game log: as the file, and as the numbers inside one of
// either format (packed and framed here, so the fuzzer reaches the reader past the
// checksum). Reading never crashes, and whatever is read is written back as a
// file that reads again to the same log.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <zlib.h>

#include "app/game_log_file.hpp"

namespace {

std::string framed(std::string_view payload, std::uint8_t format) {
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
                  static_cast<uLong>(payload.size()), 1) != Z_OK) {
        __builtin_trap();
    }
    packed.resize(size);
    std::string file = "ORVELLOG";
    file.push_back(static_cast<char>(format));
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((payload.size() >> (8 * i)) & 0xff));
    return file + packed;
}

void check(std::string_view bytes) {
    const orvel::GameLogRead read = orvel::parse_game_log(bytes);
    if (!read.log) {
        if (read.error.empty() || read.error.find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    const orvel::GameLogRead again = orvel::parse_game_log(orvel::game_log_bytes(*read.log));
    if (!again.log || !again.log->same_play(*read.log) || again.log->start_date != read.log->start_date) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    // As a log of the campus-only first format and as one naming its map.
    check(framed(bytes, orvel::FIRST_GAME_LOG_FORMAT));
    check(framed(bytes, orvel::GAME_LOG_FORMAT));
    return 0;
}
