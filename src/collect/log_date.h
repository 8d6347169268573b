// Dates and times of log texts as ordered keys, and session lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using DateKey = std::int32_t;  // two-digit year * 10000 + month * 100 + day
using TimeKey = std::int32_t;  // hour * 10000 + minute * 100 + second

// 1 to 12 for an English month name, 0 for anything else.
[[nodiscard]] int monthNumber(std::string_view text);
// 'dd mmm yy'
[[nodiscard]] DateKey dateKeyOf(std::string_view text);
// 'hh:mm:ss'
[[nodiscard]] TimeKey timeKeyOfFields(std::string_view text);
[[nodiscard]] inline TimeKey timeKeyOf(std::string_view text) {
  // Every line of a log has its time read, nearly always six digits in
  // place, which need none of the rules for blanks and signs.
  if (text.size() >= 8) {
    const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
    if (digit(0) < 10 && digit(1) < 10 && digit(3) < 10 && digit(4) < 10 && digit(6) < 10 && digit(7) < 10) {
      return static_cast<TimeKey>((digit(0) * 10 + digit(1)) * 10000 + (digit(3) * 10 + digit(4)) * 100 +
                                  digit(6) * 10 + digit(7));
    }
  }
  return timeKeyOfFields(text);
}
// Whole minutes from `start` to `end` ('hh:mm:ss'), counted the way the
// statistics count them; never negative.
[[nodiscard]] std::int16_t sessionMinutes(std::string_view start, std::string_view end);
