// What one line of a binkd log says, as far as the busy periods go.
//
// binkd writes 'L dd Mmm hh:mm:ss [n] text': a level character, the day, the
// month, the time, the number of the process (or thread) that wrote it, and
// the text. The date and the time stand where Binkley has them; the text
// moves with the width of the number.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The pieces of `readBinkdLine`, which is made part of the step that calls
// it (the compiler would not inline a function this long by itself): it
// reads every line a run takes in, and a call, with the number and the event
// handed back through memory, would cost about as much as its compares.
namespace binkd_detail {

// What follows the first `count` characters of `text`, which has them: the
// library's substr checks again and throws, and is left a call.
[[gnu::always_inline]] inline std::string_view after(std::string_view text, std::size_t count) {
  return {text.data() + count, text.size() - count};
}

// Eight bytes of `text` from `at` as one load of them gives them (the first
// the low one on the machines the program is built for), zeros beyond its
// end: a constant once inlined, where a copy into a variable would be made
// in memory for each line and read back.
template <std::size_t N>
constexpr std::uint64_t eightAt(const char (&text)[N], std::size_t at) {
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < 8 && at + i < N - 1; ++i) {
    bytes |= std::uint64_t{static_cast<unsigned char>(text[at + i])} << (8 * i);
  }
  return bytes;
}

// Compared eight bytes at a time in place: the library's memcmp is a call
// for texts this long, made for nearly every start and end. A text shorter
// than eight is compared in one load too where the line has the bytes.
template <std::size_t N>
[[gnu::always_inline]] inline bool startsWith(std::string_view text, const char (&prefix)[N]) {
  constexpr std::size_t kLength = N - 1;
  if (text.size() < kLength) return false;
  if constexpr (std::endian::native == std::endian::little && kLength < 8) {
    if (text.size() >= 8) {
      constexpr std::uint64_t kMask = (std::uint64_t{1} << (8 * kLength)) - 1;
      std::uint64_t have;
      std::memcpy(&have, text.data(), 8);
      return ((have ^ eightAt(prefix, 0)) & kMask) == 0;
    }
  } else if constexpr (std::endian::native == std::endian::little) {
    // The last eight bytes overlap those before them: no byte loop.
    std::uint64_t have;
    for (std::size_t at = 0; at + 8 < kLength; at += 8) {
      std::memcpy(&have, text.data() + at, 8);
      if (have != eightAt(prefix, at)) return false;
    }
    std::memcpy(&have, text.data() + kLength - 8, 8);
    return have == eightAt(prefix, kLength - 8);
  }
  for (std::size_t at = 0; at < kLength; ++at) {
    if (text[at] != prefix[at]) return false;
  }
  return true;
}

// The number of 1 to 10 digits at the start of `text`, and what follows it.
[[gnu::always_inline]] inline bool readNumber(std::string_view text, std::uint64_t& number, std::string_view& rest) {
  // Nearly every number has fewer than eight digits and a line goes on
  // after it: one load finds where its digits end and gives their value.
  if (std::endian::native == std::endian::little && text.size() >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data(), 8);
    // Each byte less '0': a digit is 0 to 9; adding 0x76 sets the top bit
    // of any other (or it is set already). A borrow or a carry only reaches
    // the bytes after the first such one.
    const std::uint64_t values = bytes - 0x3030303030303030u;
    const std::uint64_t others = ((values + 0x7676767676767676u) | values) & 0x8080808080808080u;
    const int width = std::countr_zero(others) / 8;
    if (width == 0) return false;
    if (width < 8) {
      // The digits moved to the top, zeros before them, are read as eight:
      // pairs, then fours, then the whole.
      std::uint64_t digits = values << (8 * (8 - width));
      digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
      digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
      number = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
      rest = after(text, static_cast<std::size_t>(width));
      return true;
    }
  }
  std::size_t at = 0;
  number = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at == kBinkdMaxWidth) return false;
    number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
    ++at;
  }
  rest = after(text, at);
  return at != 0;
}

// "process N exited by signal " and "rc(N)=": the manager reports the end
// of its child N.
template <std::size_t B, std::size_t A>
[[gnu::always_inline]] inline bool childEnd(std::string_view text, const char (&before)[B], const char (&after)[A],
                                            std::uint64_t& child) {
  if (!startsWith(text, before)) return false;
  std::string_view rest;
  return readNumber(binkd_detail::after(text, B - 1), child, rest) && startsWith(rest, after);
}

}  // namespace binkd_detail

// Reads the number and the event of a line whose head has the shape above
// ('[', 1 to 10 digits, ']', a blank); false for any other line. The date
// and the time are the caller's to read and check.
[[gnu::always_inline]] inline bool readBinkdLine(std::string_view line, BinkdLine& out) {
  if (line.size() <= kBinkdNumberAt || line[kBinkdNumberAt] != '[') return false;
  std::uint64_t number = 0;
  std::string_view rest;
  if (!binkd_detail::readNumber(binkd_detail::after(line, kBinkdNumberAt + 1), number, rest)) return false;
  if (rest.size() < 2 || rest[0] != ']' || rest[1] != ' ') return false;
  const std::string_view text = binkd_detail::after(rest, 2);
  out.number = number;
  out.numberWidth = line.size() - kBinkdNumberAt - 1 - rest.size();
  out.session = number;
  // Told apart by the first character: most texts are compared no further.
  out.event = BinkdEvent::Other;
  bool is = false;
  switch (text.empty() ? '\0' : text[0]) {
    case 'i':
      is = binkd_detail::startsWith(text, "incoming session with ");
      out.event = BinkdEvent::Start;
      break;
    case 'o':
      is = binkd_detail::startsWith(text, "outgoing session with ");
      out.event = BinkdEvent::Start;
      break;
    case 's':
      is = binkd_detail::startsWith(text, "session with ");
      out.event = BinkdEvent::Start;
      break;
    case 'd':
      is = binkd_detail::startsWith(text, "done (");
      out.event = BinkdEvent::End;
      break;
    case 'g':
      is = binkd_detail::startsWith(text, "got signal #");
      out.event = BinkdEvent::End;
      break;
    case 'p':
      is = binkd_detail::childEnd(text, "process ", " exited by signal ", out.session);
      out.event = BinkdEvent::End;
      break;
    case 'r':
      is = binkd_detail::childEnd(text, "rc(", ")=", out.session);
      out.event = BinkdEvent::End;
      break;
    default:
      break;
  }
  if (!is) {
    out.event = BinkdEvent::Other;
    out.session = number;
  }
  return true;
}
