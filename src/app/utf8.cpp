/*
 * Text is turned into a row of code points, counted or cut there, and turned back into bytes.
 * utf8_length, utf8_prefix and utf8_drop_last all go through utf8_decode, so they agree on what
 * one character is, damaged bytes included. The two classifiers at the end judge single code
 * points and need no decoding. Bad input raises no error: what is not valid becomes a replacement
 * character in both directions.
 */
#include "app/utf8.hpp"

#include <array>
#include <utility>

namespace orvel {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Inclusive ranges of Unicode format characters (category Cf).
constexpr std::array<std::pair<char32_t, char32_t>, 19> FORMAT_RANGES{{
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
    {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
}};

bool in_ranges(char32_t c, const auto& ranges) {
    for (const auto& [lo, hi] : ranges) {
        if (c >= lo && c <= hi) return true;
    }
    return false;
}

}  // namespace

// A failure uses up one byte only, so the bytes after it are judged afresh: E2 82 41 gives two
// replacement characters and then 'A', because 82 cannot start a sequence.
std::u32string utf8_decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; it exposes overlong forms, such as
        // C0 80 for 0.
        char32_t min = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // i + extra is the last byte the sequence needs, so the loop below never reads past the
        // end.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut short
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: EA B0 80 grows from 0xA to 0x2B0 to 0xAC00.
            cp = (cp << 6) | (byte & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Surrogates and values above 0x10FFFF are replaced before the length is chosen, so each goes out
// as EF BF BD and the result decodes without a failure.
std::string utf8_encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::size_t utf8_length(std::string_view text) { return utf8_decode(text).size(); }

// Text that is short enough comes back byte for byte, while cut text is encoded anew, so damaged
// bytes in the kept part come out as U+FFFD, three bytes each.
std::string utf8_prefix(std::string_view text, std::size_t count) {
    const std::u32string chars = utf8_decode(text);
    if (chars.size() <= count) return std::string(text);
    return utf8_encode(std::u32string_view(chars).substr(0, count));
}

std::string utf8_drop_last(std::string_view text) {
    std::u32string chars = utf8_decode(text);
    if (!chars.empty()) chars.pop_back();
    return utf8_encode(chars);
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_printable(char32_t c) {
    // Must come first: is_unicode_space below also matches the plain space.
    if (c == U' ') return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;         // control
    if (is_unicode_space(c)) return false;                            // separators
    if (in_ranges(c, FORMAT_RANGES)) return false;                    // format
    if (c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F)) return false;  // tag characters
    if (c >= 0xD800 && c <= 0xDFFF) return false;                     // surrogates
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;   // private use
    // The mask drops the lowest bit and the plane number, so one comparison catches 0xFFFE,
    // 0xFFFF, 0x1FFFE, 0x1FFFF and so on.
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return false;  // non-characters
    return true;
}

}  // namespace orvel
