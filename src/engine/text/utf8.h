// UTF-8 text as the game handles it: decoding for layout, and letter-wise
// length, prefix and upper case, since the texts are Russian as well as
// English and a byte count would cut a Cyrillic letter in half.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Malformed bytes decode to U+FFFD, one per byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

// Characters (code points), a malformed byte counting as one.
std::size_t Utf8Length(std::string_view text);
// The first n characters, whole; all of text when it has fewer.
std::string Utf8Prefix(std::string_view text, std::size_t n);

// Upper case for Basic Latin, Latin-1 and Cyrillic, as Unicode has it for
// single characters. Every other character stays as it is, and so do ß (no
// single upper-case letter) and µ (its upper case is Greek).
char32_t ToUpper(char32_t c);
// Malformed bytes pass through unchanged.
std::string ToUpperUtf8(std::string_view text);

}  // namespace eng
