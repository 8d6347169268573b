// Where the parts of each log format's lines stand, counted from 0: the one
// place that a reader's rules and the filters it gives collect/scan/ both
// take their columns from.
#pragma once

#include <cstddef>
#include <string_view>

// FrontDoor: '~ hh:mm:ss  text', the marker first; a date line begins with a
// rule of ten '-' and gives its date from 16 on
// ('----------  Fri 15 Mar 96, FrontDoor 2.02').
inline constexpr std::size_t kFrontDoorMarkerAt = 0;
inline constexpr std::size_t kFrontDoorTimeAt = 2;  // hh:mm:ss
inline constexpr std::size_t kFrontDoorRuleLength = 10;
inline constexpr std::size_t kFrontDoorDateAt = 16;

// Binkley and OPUS: 'M dd Mmm hh:mm:ss text', a marker character, the day and
// the month without a year, the time and the text that starts or ends a
// session.
inline constexpr std::size_t kYearlessMarkerAt = 0;
inline constexpr std::size_t kYearlessDayMonthAt = 2;  // dd Mmm
inline constexpr std::size_t kYearlessTimeAt = 9;      // hh:mm:ss
inline constexpr std::size_t kYearlessTextAt = 18;
// Only this much of an end line's text is its end word (Binkley's traced
// end lines, OPUS's end lines).
inline constexpr std::size_t kYearlessEndWordLength = 4;

// binkd: 'L dd Mmm hh:mm:ss [n] text', the date and the time where Binkley
// has them; the text moves with the width of the number.
inline constexpr std::size_t kBinkdTimeAt = kYearlessTimeAt;  // hh:mm:ss
inline constexpr std::size_t kBinkdNumberAt = 18;             // '[' before the number
inline constexpr std::size_t kBinkdMaxWidth = 10;             // digits a number may have

inline constexpr std::size_t kTimeLength = 8;  // hh:mm:ss

// The `count` characters of `line` from `at` on, shortened where the line ends
// earlier.
[[nodiscard]] inline std::string_view column(std::string_view line, std::size_t at, std::size_t count) {
  return at < line.size() ? line.substr(at, count) : std::string_view();
}

// True when the characters of `line` from `at` on, as many as `text` has,
// equal `text` once upper-cased (a to z only). `text` is upper case already.
// Inline: the readers test every line they read.
[[nodiscard]] inline bool upperTextAt(std::string_view line, std::size_t at, std::string_view text) {
  const std::string_view field = column(line, at, text.size());
  if (field.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = field[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != text[i]) return false;
  }
  return true;
}
