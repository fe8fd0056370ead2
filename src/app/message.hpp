#pragma once
// Builds a toast or label from pieces of text and integers.
// (Appending in place also keeps GCC 12 from a false -Wrestrict warning that
// `"literal" + std::string` chains raise at -O2.)

#include <concepts>
#include <string>
#include <string_view>

namespace orvel {

template <class... Parts>
std::string message(const Parts&... parts) {
    std::string text;
    const auto append = [&text](const auto& part) {
        if constexpr (std::integral<std::remove_cvref_t<decltype(part)>>) {
            text += std::to_string(part);
        } else {
            text += std::string_view(part);
        }
    };
    (append(parts), ...);
    return text;
}

}  // namespace orvel
