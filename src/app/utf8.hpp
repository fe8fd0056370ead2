#pragma once
// Just enough UTF-8 for player names: names are limited and edited by code
// point (a Hangul syllable is one character), never by byte.

#include <string>
#include <string_view>

namespace orvel {

// Decodes UTF-8; a malformed byte becomes U+FFFD so nothing is lost silently.
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);

// The number of code points in a UTF-8 text.
std::size_t utf8_length(std::string_view text);

// The first `count` code points of `text` (all of it when shorter).
std::string utf8_prefix(std::string_view text, std::size_t count);

// `text` without its last code point (empty stays empty).
std::string utf8_drop_last(std::string_view text);

// Unicode white space, the set that splits words in a name.
bool is_unicode_space(char32_t c);

// A character a name may hold: no control, format, separator (the plain space
// excepted), surrogate, private-use or non-character code point.
bool is_printable(char32_t c);

}  // namespace orvel
