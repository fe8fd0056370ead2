/*
 * Fills a pattern's placeholders in one pass from left to right. What a value puts in is not
 * scanned again, so braces inside a value come out unchanged.
 */
#include "lang/text_format.hpp"

#include <charconv>
#include <cstddef>

namespace orvel {

std::string fill_in(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    text.reserve(pattern.size() + 16);
    std::size_t next = 0;  // the value the next "{}" takes
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and takes no value.
        const bool doubled = at + 1 < pattern.size() && pattern[at + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            text += c;
            ++at;
            continue;
        }
        const std::size_t close = c == '{' ? pattern.find('}', at) : std::string_view::npos;
        if (close == std::string_view::npos) {
            text += c;
            continue;
        }
        const std::string_view inside = pattern.substr(at + 1, close - at - 1);
        std::size_t index = next;
        bool placeholder = inside.empty();
        if (!placeholder) {
            // The whole inside must be a number: "{1x}" stays as written.
            const auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
            placeholder = error == std::errc() && end == inside.data() + inside.size();
        } else {
            // Only "{}" moves the counter: in "{1} {}" the second placeholder still takes value 0.
            ++next;
        }
        if (!placeholder || index >= values.size()) {
            text += pattern.substr(at, close - at + 1);
        } else {
            text += values[index];
        }
        at = close;
    }
    return text;
}

}  // namespace orvel
