#include "collect/binkd_line.h"

#include <cstring>

namespace {

// Compared eight bytes at a time in place: the library's memcmp is a call
// for texts this long, made for nearly every start and end.
template <std::size_t N>
bool startsWith(std::string_view text, const char (&prefix)[N]) {
  constexpr std::size_t kLength = N - 1;
  if (text.size() < kLength) return false;
  std::size_t at = 0;
  for (; at + 8 <= kLength; at += 8) {
    std::uint64_t have;
    std::uint64_t want;
    std::memcpy(&have, text.data() + at, 8);
    std::memcpy(&want, prefix + at, 8);
    if (have != want) return false;
  }
  for (; at < kLength; ++at) {
    if (text[at] != prefix[at]) return false;
  }
  return true;
}

// The number of 1 to 10 digits at the start of `text`, and what follows it.
bool readNumber(std::string_view text, std::uint64_t& number, std::string_view& rest) {
  std::size_t at = 0;
  number = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at == kBinkdMaxWidth) return false;
    number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
    ++at;
  }
  rest = text.substr(at);
  return at != 0;
}

// "process N exited by signal " and "rc(N)=": the manager reports the end
// of its child N.
template <std::size_t B, std::size_t A>
bool childEnd(std::string_view text, const char (&before)[B], const char (&after)[A], std::uint64_t& child) {
  if (!startsWith(text, before)) return false;
  std::string_view rest;
  return readNumber(text.substr(B - 1), child, rest) && startsWith(rest, after);
}

}  // namespace

bool readBinkdLine(std::string_view line, BinkdLine& out) {
  if (line.size() <= kBinkdNumberAt || line[kBinkdNumberAt] != '[') return false;
  std::uint64_t number = 0;
  std::string_view rest;
  if (!readNumber(line.substr(kBinkdNumberAt + 1), number, rest)) return false;
  if (rest.size() < 2 || rest[0] != ']' || rest[1] != ' ') return false;
  const std::string_view text = rest.substr(2);
  out.number = number;
  out.numberWidth = line.size() - kBinkdNumberAt - 1 - rest.size();
  out.session = number;
  // Told apart by the first character: most texts are compared no further.
  out.event = BinkdEvent::Other;
  bool is = false;
  switch (text.empty() ? '\0' : text[0]) {
    case 'i':
      is = startsWith(text, "incoming session with ");
      out.event = BinkdEvent::Start;
      break;
    case 'o':
      is = startsWith(text, "outgoing session with ");
      out.event = BinkdEvent::Start;
      break;
    case 's':
      is = startsWith(text, "session with ");
      out.event = BinkdEvent::Start;
      break;
    case 'd':
      is = startsWith(text, "done (");
      out.event = BinkdEvent::End;
      break;
    case 'g':
      is = startsWith(text, "got signal #");
      out.event = BinkdEvent::End;
      break;
    case 'p':
      is = childEnd(text, "process ", " exited by signal ", out.session);
      out.event = BinkdEvent::End;
      break;
    case 'r':
      is = childEnd(text, "rc(", ")=", out.session);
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
