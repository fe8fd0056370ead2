// Any bytes as the hall-of-fame file: reading never crashes, and whatever is
// read is written back as a file that reads again to the same entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/hall_of_fame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = orvel::parse_hof(text);
    if (!entries) return 0;

    orvel::HofEntry played;
    played.name = "fuzz";
    played.score = 10;
    played.wave = 2;
    played.date = "2024-05-01";
    played.replay = "20240501-120000-00000000000000ff-1.orvlog";
    const auto list = orvel::add_entry(*entries, played);

    const std::string written = orvel::hof_file_text(list);
    const auto again = orvel::parse_hof(written);
    if (!again || again->size() != list.size()) __builtin_trap();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const orvel::HofEntry& a = list[i].entry;
        const orvel::HofEntry& b = (*again)[i].entry;
        if (a.name != b.name || a.score != b.score || a.wave != b.wave || a.victory != b.victory || a.date != b.date ||
            a.difficulty != b.difficulty || a.replay != b.replay) {
            __builtin_trap();
        }
    }
    return 0;
}
