// Text helpers shared by every subsystem. Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A copy in which only the letters a to z become A to Z.
std::string upperCase(std::string_view text);

// `count` copies of `ch`; a count below 0 gives the empty text, above 255 is
// taken as 255.
std::string replicate(char ch, int count);

// The `count` characters of `text` from 1-based position `first`, shortened
// where the text ends earlier (a position past the end gives the empty text).
// Inline: the log readers take several pieces of every line.
inline std::string_view piece(std::string_view text, int first, int count) {
  if (first < 1) first = 1;
  if (count <= 0 || static_cast<std::size_t>(first) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
}

// A number field: leading blanks skipped, then an optional sign and decimal
// digits, or "$" and hexadecimal digits. Empty, or anything else (a trailing
// blank included), reads as 0.
std::int32_t readNumber(std::string_view field);

// Round half away from zero.
std::int64_t roundHalfAway(double value);

// `value` in decimal, right-aligned in a field of `width` (wider if needed).
std::string rightAligned(std::int64_t value, int width);
// `text` right-aligned in a field of `width`.
std::string rightAligned(std::string_view text, int width);

// `text` without the blanks and tabs it ends in: no DOS or Windows path ends
// in either, so a path typed with them after it means the path without.
std::string_view trimTrailingBlanks(std::string_view text);
