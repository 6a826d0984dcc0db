/*
 * Reading here goes through DecodeAt, which reports one character, the bytes it took and whether
 * they were well formed. Callers advance by that byte count, which is at least 1, so their loops
 * end on malformed input too. Decoding, counting and cutting therefore agree on where characters
 * begin. AppendUtf8 is the matching encoder, and upper-casing joins the two by decoding, mapping
 * and encoding one character at a time.
 */
#include "engine/text/utf8.h"

namespace eng {
namespace {

// valid tells a U+FFFD that stands for a bad byte from one really written in the text; ToUpperUtf8
// depends on the difference.
struct Decoded {
  char32_t c;
  std::size_t bytes;
  bool valid;
};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// One character at text[pos]; overlong forms, surrogates and values past
// U+10FFFF are malformed and consume a single byte.
Decoded DecodeAt(std::string_view text, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t n;
  char32_t c;
  char32_t min;
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they fall to
  // the last branch, as do stray continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  if (pos + n > text.size()) return {kReplacementCharacter, 1, false};
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(b)) return {kReplacementCharacter, 1, false};
    // Each continuation byte adds six low bits: D0 96 starts as 0x10 and becomes 0x10 << 6 | 0x16
    // = 0x416, Ж.
    c = (c << 6) | (b & 0x3F);
  }
  // E0 80 80 has the right shape but yields 0, below its min of 0x800, so it is refused here.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacementCharacter, 1, false};
  return {c, n, true};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // A character takes at least one byte, so this is enough room without regrowing.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeAt(text, pos);
    out.push_back(d.c);
    pos += d.bytes;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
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

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += DecodeAt(text, pos).bytes;
  return count;
}

std::string Utf8Prefix(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < text.size(); ++i) pos += DecodeAt(text, pos).bytes;
  // pos lies on a character boundary and within the text, because DecodeAt refuses a sequence that
  // the end cuts short.
  return std::string(text.substr(0, pos));
}

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1: à..þ map 0x20 down, except the division sign in their midst.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;                    // ÿ -> Ÿ
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ, ё among them
  // The rest of the Cyrillic block pairs upper and lower case side by side:
  // upper on even code points, except in U+04C1..U+04CE where it is odd.
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
    return (c & 1) ? c - 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
  if (c == 0x4CF) return 0x4C0;  // palochka
  return c;
}

std::string ToUpperUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeAt(text, pos);
    if (d.valid) {
      AppendUtf8(out, ToUpper(d.c));
    } else {
      // Copied raw, since AppendUtf8 would turn the one bad byte into the three bytes of U+FFFD.
      out.append(text.substr(pos, d.bytes));
    }
    pos += d.bytes;
  }
  return out;
}

}  // namespace eng
