// What one line of a binkd log says, as far as the busy periods go.
//
// binkd writes 'L dd Mmm hh:mm:ss [n] text': a level character, the day, the
// month, the time, the number of the process (or thread) that wrote it, and
// the text. The date and the time stand where Binkley has them; the text
// moves with the width of the number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class BinkdEvent : std::uint8_t {
  other,    // neither start, end nor restart: changes nothing
  start,    // "incoming session with " or "outgoing session with "
  end,      // "done (": the end of the session of the same number
  restart,  // "BEGIN,": binkd started again, every open session is lost
};

struct BinkdLine {
  std::uint64_t number = 0;  // the process or thread number
  std::size_t numberWidth = 0;  // its digits: the text begins at 21 + width (from 0)
  BinkdEvent event = BinkdEvent::other;
};

// Positions (from 0) of the parts of a line that do not move.
inline constexpr std::size_t kBinkdTimeAt = 9;     // hh:mm:ss
inline constexpr std::size_t kBinkdNumberAt = 18;  // '[' before the number
inline constexpr std::size_t kBinkdMaxWidth = 10;  // digits a number may have

// Reads the number and the event of a line whose head has the shape above
// ('[', 1 to 10 digits, ']', a blank); false for any other line. The date
// and the time are the caller's to read and check.
bool readBinkdLine(std::string_view line, BinkdLine& out);
