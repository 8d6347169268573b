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

#include "collect/line_layout.h"

enum class BinkdEvent : std::uint8_t {
  Other,  // neither start nor end: changes nothing
  Start,  // "incoming session with ", "outgoing session with ", or binkd 0.9's "session with "
  // The session of `session` is over: its own "done (" or "got signal #",
  // or its manager's "process N exited by signal " or "rc(N)=".
  End,
};

struct BinkdLine {
  std::uint64_t number = 0;     // the process or thread that wrote the line
  std::size_t numberWidth = 0;  // its digits: the text begins at 21 + width (from 0)
  BinkdEvent event = BinkdEvent::Other;
  std::uint64_t session = 0;  // the number of the session started or ended
};

// The parts of a line that do not move stand in `line_layout.h`.

// Reads the number and the event of a line whose head has the shape above
// ('[', 1 to 10 digits, ']', a blank); false for any other line. The date
// and the time are the caller's to read and check.
bool readBinkdLine(std::string_view line, BinkdLine& out);
