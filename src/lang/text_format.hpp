#pragma once
// Texts with values in them, translated whole: the catalogue's entry
// "Wave {}부터 해금" becomes "Unlocks at wave {}", so each language puts the
// values where its own word order wants them.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lang/language.hpp"

namespace orvel {

// `pattern` with each "{}" replaced by the next of `values` and each "{N}" by
// the Nth (from 0); "{{" and "}}" stand for single braces. A placeholder with
// no value is left as written, so a faulty translation shows, never crashes.
std::string fill_in(std::string_view pattern, const std::vector<std::string>& values);

namespace detail {
template <class Value>
std::string format_value(const Value& value) {
    if constexpr (std::integral<std::remove_cvref_t<Value>>) {
        return std::to_string(value);
    } else {
        return std::string(std::string_view(value));
    }
}
}  // namespace detail

// The translation of `text` with `values` put in its placeholders. The
// catalogue checks that a translation keeps its text's placeholders
// (python-brace-format, po/update).
template <class... Values>
std::string trf(std::string_view text, const Values&... values) {
    return fill_in(tr(text), {detail::format_value(values)...});
}

}  // namespace orvel
