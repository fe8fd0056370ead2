// Any bytes as a map file: reading never crashes and refuses with one line;
// a map it accepts is one the game can build and route on, and is written
// back as a file that reads again to the same map.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/map_file.hpp"
#include "game/campus_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvel::MapRead read = orvel::parse_map(text);
    if (!read.layout) {
        if (read.error.empty() || read.error.find('\n') != std::string_view::npos) __builtin_trap();
        return 0;
    }
    const orvel::CampusMap map(*read.layout);  // throws (and so fails) on tables the reader let through
    if (!map.is_path_possible()) __builtin_trap();
    const orvel::MapRead again = orvel::parse_map(orvel::map_file_text(*read.layout));
    if (!again.layout || !(*again.layout == *read.layout)) __builtin_trap();
    return 0;
}
